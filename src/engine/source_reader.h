// SourceReader: the reader the copy engine makes for one source file. It reads the plain file or
// the archive's part files, starting on the record's diskette, and hands its two hooks to the
// engine: every block of stored bytes (progress, messages and the cancel answer) and the next
// part file of an archive that goes on on the next diskette.
#pragma once

#include <string>

#include "archive/multi_file_reader.h"
#include "engine/install_entry.h"

class SourceReader : public MultiFileReader {
  public:
    class Host {
      public:
        // After every block of the reader's bytes: true to go on, false to stop the read.
        virtual bool OnSourceBlock(SourceReader& reader) = 0;
        // Makes the part file `name` on diskette `disketteNumber` reachable and gives its path;
        // false when it cannot be reached.
        virtual bool FindNextPart(const std::string& name, int disketteNumber,
                                  InstallPath* path) = 0;

      protected:
        ~Host() = default;
    };

    // A reader whose (first part) file is on diskette `disketteNumber`.
    SourceReader(int disketteNumber, Host& host) : host_(host), disketteNumber_(disketteNumber) {}

    // The member being installed, or null between members.
    const InstallEntry* Member() const {
        const ArchiveEntry* entry = CurrentEntry();
        return entry != nullptr && entry->IsKindOf(RuntimeClassOf<InstallEntry>())
                   ? static_cast<const InstallEntry*>(entry)
                   : nullptr;
    }

  protected:
    bool OnBlockBoundary() override { return host_.OnSourceBlock(*this); }
    // The next part is on the next diskette.
    bool FindNextPart(const std::string& name, InstallPath* path) override {
        return host_.FindNextPart(name, ++disketteNumber_, path);
    }
    int PartDiskette() const override { return disketteNumber_; }

  private:
    Host& host_;
    int disketteNumber_;  // of the part file being read
};
