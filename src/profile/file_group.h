// Groups: the installable parts of the product. Each group has its own section of source files;
// an install type selects groups through their three type flags.
//
// The table keeps the groups in the order of the profile's keys (the order Save writes them and
// the source-file sections are read in). A later key with a name already present overwrites that
// group's values in its place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "paths/install_path.h"
#include "profile/profile_section.h"

struct FileGroup {
    std::string name;
    std::string firstText;   // record field 0, written back unchanged
    std::string secondText;  // record field 1, written back unchanged
    std::int32_t selected = 0;
    std::int32_t type1 = 0;  // member of install type 1
    std::int32_t type2 = 0;  // member of install type 2, the type every install applies
    std::int32_t type3 = 0;  // member of install type 3
};

class FileGroupMap {
  public:
    static constexpr const char* kSection = "groups";

    // Reads section groups: "first text|second text|type1|type2|type3". Missing texts are empty,
    // missing flags 0; every group starts unselected. An empty or missing section gives no group.
    // Throws CInstallProfileException naming the group for a name that IsUsableGroupName refuses
    // (badName), a value as long as the reader takes (longValue, it may have been cut) and a
    // flag beyond 32 bits (badNumber).
    void Load(const ProfileSource& profile);
    // Writes every group, selected or not, as "%s|%s|%d|%d|%d"; true when every write succeeded.
    bool Save(const InstallPath& file) const;

    // Stores the group under its name (exactly as written). A group of that name already present
    // takes the new values in its place (the object stays the same).
    FileGroup& Add(std::unique_ptr<FileGroup> group);
    FileGroup* Find(const std::string& name) const;

    std::size_t GetCount() const { return groups_.size(); }
    using Entries = std::vector<std::unique_ptr<FileGroup>>;
    Entries::const_iterator begin() const { return groups_.begin(); }
    Entries::const_iterator end() const { return groups_.end(); }

  private:
    Entries groups_;
};

// False for a group name that cannot name a section of the profile and of the log: empty, or
// holding a control character (below 0x20, or 0x7F).
bool IsUsableGroupName(const std::string& name);
// Throws CInstallProfileException cause noGroups when the table holds no group: a run would
// install nothing and report success.
void RequireGroups(const FileGroupMap& groups);

// Selects the groups of an install type: type 0 none, types 1 to 3 the groups whose flag of that
// type is set, type 4 all. Any other type selects none.
void SelectGroups(FileGroupMap& groups, int installType);
