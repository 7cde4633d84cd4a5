// The ordered list of source files the copy works through: diskette numbers ascending; within one
// diskette the files that do not continue on the next diskette first; otherwise reading order
// (groups in table order, keys in file order).
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "paths/install_path.h"
#include "profile/profile_section.h"
#include "profile/file_group.h"
#include "profile/source_file.h"

class SourceFileList {
  public:
    // LoadSection for every group of `groups`, in table order.
    void Load(const ProfileSource& profile, const FileGroupMap& groups);
    // Reads the section: key = file name, value = "size|kind|member count|diskette|destination|
    // text"; a negative diskette number sets the continues flag. Missing fields: size, kind, member
    // count and diskette 0, destination -1 (not copied), text empty. An empty or missing section
    // adds nothing.
    void LoadSection(const ProfileSource& profile, const std::string& section,
                     const FileGroup* group);
    // Inserts before the first file with a greater diskette number, or with the same number and
    // the continues flag while the new file has none; else at the end.
    void Insert(std::unique_ptr<SourceFile> file);
    // The sum of the sizes of the files whose group is selected.
    std::uint32_t GetProgressTotal() const;

    std::size_t GetCount() const { return files_.size(); }
    using Entries = std::list<std::unique_ptr<SourceFile>>;
    Entries::const_iterator begin() const { return files_.begin(); }
    Entries::const_iterator end() const { return files_.end(); }

  private:
    Entries files_;
};
