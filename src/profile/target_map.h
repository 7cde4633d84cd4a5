// Targets: the Program Manager items of the product, keyed by the lower-cased file name of the
// program each one starts. When the copy engine has dealt with a file of that name, the target
// learns the file's path; only targets with a path get an item and are written back.
//
// The table keeps the targets in the order of the profile's keys. Adding a target whose key is
// already present overwrites that target's values in its place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "paths/install_path.h"
#include "profile/profile_section.h"
#include "toolkit/runtime_class.h"

// The longest title of a program item, and name of a program group: the shell makes a file of the
// title, in a folder of the group's name, below its own folder of programs.
constexpr std::size_t kMaxItemNameLength = 64;

// False for a title or group name that cannot safely name a file or folder of the shell: one
// holding '\\', '/', ':' or a control character, one of dots and blanks only (such as ".."), a
// device name (IsDeviceName), or one longer than kMaxItemNameLength. An empty name is left to the
// Program Manager.
bool IsUsableItemName(const std::string& name);

class Target : public CObject {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    std::string name;  // file name with extension, as read
    std::int16_t iconIndex = 0;
    std::string itemTitle;
    std::string arguments;
    std::int16_t hotKey = -1;  // -1: no hot key
    std::int32_t minimized = 0;
    std::string iconFile;     // in destination 0's directory; empty for the program's own icon
    InstallPath programPath;  // empty until the program is installed
};

class TargetMap {
  public:
    static constexpr const char* kSection = "targets";

    // Reads section targets: "icon index|hot key|minimized|title|arguments|icon file|program
    // path". Missing fields: icon index 0, hot key -1, minimized 0, texts empty. A title that
    // IsUsableItemName refuses throws CInstallProfileException cause badName naming the target,
    // a number beyond its field's range cause badNumber.
    void Load(const ProfileSource& profile);
    // Writes each target with a program path under its table key as "%d|%d|%d|%s|%s|%s|%s"; true
    // when every write succeeded.
    bool Save(const InstallPath& file) const;

    // Stores the target under its lower-cased name.
    Target& Add(std::unique_ptr<Target> target);
    // The target of that file name (any letter case), or null.
    Target* Find(const std::string& fileName) const;

    std::size_t GetCount() const { return entries_.size(); }
    struct Entry {
        std::string key;  // the lower-cased name
        std::unique_ptr<Target> target;
    };
    using Entries = std::vector<Entry>;
    Entries::const_iterator begin() const { return entries_.begin(); }
    Entries::const_iterator end() const { return entries_.end(); }

  private:
    Entries entries_;
};
