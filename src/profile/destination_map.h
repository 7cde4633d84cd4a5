// Destinations: where files go, by destination id. The profile describes each destination relative
// to a parent; ResolveAll turns the tree into absolute directories once destination 0 (the
// product's main directory) has been chosen.
//
// The table keeps its destinations in a fixed order: the built-ins -2 (Windows directory), -3
// (System directory) and -4 (temporary-files folder) first, then the others in the order they
// were first set, which for a loaded table is the order of the profile's keys. A later key with an
// id already present overwrites that destination's values in its place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "paths/install_path.h"
#include "profile/profile_section.h"
#include "toolkit/runtime_class.h"

class DestinationMap;

// False for a relative directory that would leave its parent or name another drive or a network
// share: one with a ".." component (or one of dots and blanks only that the system reads as ".."),
// a colon, or two separators at its start.
bool IsSafeRelativeDirectory(const std::string& relative);

class Destination : public CObject {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    Destination(std::int16_t id, DestinationMap& owner) : id_(id), owner_(owner) {}

    void SetRelative(const std::string& relative, std::int16_t parentId);
    void SetPath(const std::string& path) { path_ = path; }

    std::int16_t GetId() const { return id_; }
    std::int16_t GetParentId() const { return parentId_; }
    const std::string& GetRelative() const { return relative_; }
    const char* GetPath() const { return path_; }

    bool HasParent() const { return parentId_ != -1; }
    bool IsResolved() const { return !path_.IsEmpty(); }
    // True when the destination has no parent or a path already, or when its parent is resolved
    // and the path could be computed: the parent's path with the relative directory appended.
    bool Resolve();

  private:
    std::int16_t id_;
    std::string relative_;
    std::int16_t parentId_ = -1;
    DestinationMap& owner_;
    InstallPath path_;
};

class DestinationMap {
  public:
    static constexpr const char* kSection = "destinations";
    static constexpr std::int16_t kWindowsId = -2;
    static constexpr std::int16_t kSystemId = -3;
    static constexpr std::int16_t kTempId = -4;
    // The id of a file or member that is not installed.
    static constexpr std::int16_t kNotInstalledId = -1;

    // An empty table with the three built-ins.
    DestinationMap();
    DestinationMap(const DestinationMap&) = delete;
    DestinationMap& operator=(const DestinationMap&) = delete;

    // Find or create (no parent, empty texts) the destination `id` and set its path / its relative
    // directory and parent.
    void SetPath(std::int16_t id, const std::string& path);
    void SetRelative(std::int16_t id, const std::string& relative, std::int16_t parentId);

    Destination* Lookup(std::int16_t id) const;
    // The path / relative directory of destination `id`; throws CInstallProfileException cause 1
    // when the table has no such destination.
    const char* GetPath(std::int16_t id) const;
    const std::string& GetRelative(std::int16_t id) const;

    // Up to one pass per destination over the whole table, until a pass resolves every
    // destination; throws CInstallProfileException cause 1 when none does, naming the first
    // destination left unresolved (a missing parent, or a path too long).
    void ResolveAll();

    // Throws CFileException badPath naming the directory of the first destination (id 0 or
    // more) whose files could not be installed or removed: a file name of 12 characters (an 8.3
    // name, as the temporary files have) below it would pass kMaxPathLength, or its record in the
    // uninstall log would be as long as the log's reader takes.
    void RequirePathsFit() const;

    // Reads section destinations; throws CInstallProfileException cause 0 when it has no key, and
    // cause 1, naming the destination, for a value as long as the reader takes (it may have been
    // cut) or a relative directory that IsSafeRelativeDirectory refuses.
    void Load(const ProfileSource& profile);
    // Writes every destination with id 0 or more as "relative|parent|path" (the built-ins never);
    // true when every write succeeded.
    bool Save(const InstallPath& file) const;

    std::size_t GetCount() const { return entries_.size(); }
    using Entries = std::vector<std::unique_ptr<Destination>>;
    Entries::const_iterator begin() const { return entries_.begin(); }
    Entries::const_iterator end() const { return entries_.end(); }

  private:
    Destination& FindOrCreate(std::int16_t id);
    Destination& Require(std::int16_t id) const;

    Entries entries_;
};
