/*
 * Checks a diskette set by reading it much as an install would, and prints a line for each
 * problem. SetFolders maps diskette numbers to folders. SetCheck::Run checks the profile's lines,
 * loads its tables, then goes through destinations, source files, targets and space. Source files
 * are found by Locate and read by CheckPlainFile or CheckArchive, which report to Installs the
 * names that CheckTargets needs later. CheckReader calls back into SetCheck for progress and
 * further parts. Problem counts what it prints, and Run returns that count; the warning in
 * Installs is not counted.
 */
#include "disktool/set_check.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "archive/header_digest.h"
#include "archive/multi_file_reader.h"
#include "disktool/ascii_case.h"
#include "disktool/error_text.h"
#include "disktool/scratch_folder.h"
#include "errors/setup_exceptions.h"

namespace fs = std::filesystem;

namespace {

std::string TwoDigits(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

// The last component of a name that may carry a directory (either slash).
std::string LastComponent(const std::string& name) {
    std::size_t slash = name.find_last_of("\\/");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// False when the name holds a byte no Windows file name may hold (a control character or one of
// < > " | ? *): the install could not create the file.
bool FitsWindowsFileName(const std::string& name) {
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || std::strchr("<>\"|?*", c)) return false;
    return true;
}

std::string FileNotFoundText() {
    // Takes the wording from the exception itself, so a missing file reads the same here as when a
    // reader throws.
    return DescribeAndDelete(new CFileException(CFileException::fileNotFound));
}

}  // namespace

// Walks `name` one backslash component at a time, so "SUB\X.TXT" is looked up as SUB and then
// X.TXT inside it. An exact match wins; otherwise the folder is searched without regard to ASCII
// case, because a host file system may tell "setup.ini" from "SETUP.INI". The result is empty when
// a component is missing or empty, as with a doubled backslash.
fs::path FindEntry(const fs::path& folder, const std::string& name) {
    fs::path at = folder;
    std::size_t from = 0;
    for (;;) {
        std::size_t slash = name.find('\\', from);
        std::string part = name.substr(from, slash == std::string::npos ? slash : slash - from);
        std::error_code failed;
        fs::path exact = at / part;
        fs::path found;
        // An empty component would make `exact` the folder itself, which exists, so it has to be
        // ruled out first.
        if (!part.empty() && fs::exists(exact, failed)) {
            found = exact;
        } else {
            // A folder that cannot be opened gives no entries here, and the component counts as
            // not found.
            for (const fs::directory_entry& item : fs::directory_iterator(at, failed))
                if (AsciiLower(item.path().filename().string()) == AsciiLower(part)) {
                    found = item.path();
                    break;
                }
        }
        if (found.empty() || part.empty()) return fs::path();
        if (slash == std::string::npos) return found;
        at = found;
        from = slash + 1;
    }
}

// Settles which of two shapes the set has: the profile directly in `root`, or in a subfolder whose
// name ends in "01".
bool SetFolders::Find(const fs::path& root, const std::string& profileName, std::string* error) {
    root_ = root;
    oneFolder_ = false;
    std::error_code failed;
    if (!fs::is_directory(root, failed)) {
        *error = root.string() + " is not a folder";
        return false;
    }
    fs::path direct = FindEntry(root, profileName);
    if (!direct.empty() && fs::is_regular_file(direct, failed)) {
        oneFolder_ = true;
        profile_ = direct;
        return true;
    }
    std::vector<fs::path> candidates;
    for (const fs::directory_entry& item : fs::directory_iterator(root, failed)) {
        std::string name = item.path().filename().string();
        // More than two characters are needed, so that something is left as the prefix: "DISK01"
        // leaves "DISK".
        if (item.is_directory(failed) && name.size() > 2 &&
            name.compare(name.size() - 2, 2, "01") == 0)
            candidates.push_back(item.path());
    }
    // Directory order is not defined; sorting makes the choice the same on every run when several
    // folders qualify.
    std::sort(candidates.begin(), candidates.end());
    for (const fs::path& folder : candidates) {
        fs::path profile = FindEntry(folder, profileName);
        if (profile.empty() || !fs::is_regular_file(profile, failed)) continue;
        std::string name = folder.filename().string();
        prefix_ = name.substr(0, name.size() - 2);
        profile_ = profile;
        return true;
    }
    *error = "no " + profileName + " in " + root.string() + " or in its first diskette's folder";
    return false;
}

// In a one-folder set every number leads to the root. Otherwise the result is empty when the
// diskette's folder is missing.
fs::path SetFolders::Folder(int number) const {
    if (oneFolder_) return root_;
    fs::path folder = FindEntry(root_, prefix_ + TwoDigits(number));
    std::error_code failed;
    return !folder.empty() && fs::is_directory(folder, failed) ? folder : fs::path();
}

std::map<int, fs::path> SetFolders::Existing() const {
    std::map<int, fs::path> folders;
    if (oneFolder_) {
        folders[1] = root_;
        return folders;
    }
    std::error_code failed;
    for (const fs::directory_entry& item : fs::directory_iterator(root_, failed)) {
        std::string name = item.path().filename().string();
        if (!item.is_directory(failed) || name.size() < prefix_.size() + 2 ||
            AsciiLower(name.substr(0, prefix_.size())) != AsciiLower(prefix_))
            continue;
        // The length test above leaves at least two characters here.
        std::string digits = name.substr(prefix_.size());
        bool numeric = true;
        for (char c : digits)
            numeric = numeric && std::isdigit(static_cast<unsigned char>(c));
        // Four digits at most keep std::stoi from overflowing. A name such as DISKETTE, with the
        // prefix but no number, becomes 0 and is skipped.
        int number = numeric && digits.size() <= 4 ? std::stoi(digits) : 0;
        // Keeps just the folder a lookup by number would find: DISK001 also reads as 1, but
        // Folder(1) looks for DISK01.
        if (number > 0 && Folder(number) == item.path()) folders[number] = item.path();
    }
    return folders;
}

std::string SetFolders::Name(int number) const {
    if (oneFolder_) return root_.filename().string();
    fs::path folder = Folder(number);
    // A missing folder still gets the name it would have, so that messages can speak of it.
    return folder.empty() ? prefix_ + TwoDigits(number) : folder.filename().string();
}

// Reads an archive of the set, following its parts from diskette to diskette as the part rule
// names them (the next part file on the next diskette) and reporting a part that is elsewhere or
// missing.
class CheckReader : public MultiFileReader {
  public:
    CheckReader(SetCheck& check, int diskette, const std::string& name)
        : diskette(diskette), partName(name), check_(check) {}

    int diskette;          // of the part being read, as the part rule counts
    int onDiskette = 0;    // where that part was found
    std::string partName;  // of the part being read
    int parts = 1;
    bool partMissing = false;

  protected:
    bool OnBlockBoundary() override {
        const ArchiveEntry* entry = CurrentEntry();
        // Cast to 32 unsigned bits before it is widened; a negative count would otherwise become a
        // huge 64-bit one.
        check_.ShowProgress(entry ? static_cast<std::uint32_t>(entry->GetWriteCount()) : 0);
        return true;
    }
    bool FindNextPart(const std::string& name, InstallPath* path) override {
        // Number and name move on before the search, so later messages name the part that was
        // wanted. The expected diskette rises by one per part, even when the part before was found
        // elsewhere: an archive that starts on 2 has its third part on 4.
        ++diskette;
        ++parts;
        partName = name;
        fs::path found = check_.Locate(name, diskette, &onDiskette);
        if (found.empty()) {
            partMissing = true;
            return false;
        }
        *path = InstallPath(found.string());
        return true;
    }

  private:
    SetCheck& check_;
};

void SetCheck::Problem(const std::string& where, int diskette, const std::string& what) {
    // CheckArchive compares this counter before and after its work, so every reported problem has
    // to pass through here.
    ++problems_;
    // Names from the profile and the archives may be damaged: the line is made fit to print.
    if (diskette > 0)
        PrintLine(stdout, "%s, diskette %d (%s): %s\n", PrintableName(where).c_str(), diskette,
                  PrintableName(Shown(diskette)).c_str(), PrintableName(what).c_str());
    else
        PrintLine(stdout, "%s: %s\n", PrintableName(where).c_str(), PrintableName(what).c_str());
}

std::string SetCheck::Shown(int diskette) const {
    auto named = shownNames.find(diskette);
    return named != shownNames.end() ? named->second : folders_.Name(diskette);
}

void SetCheck::ShowProgress(std::uint64_t current) {
    // There is no bar until Run makes one. `bytes_` holds finished work and `current` the part of
    // the member now being expanded.
    if (progress_) progress_->Show(bytes_ + current);
}

int SetCheck::Run() {
    profilePath_ = ProfilePathFor(folders_.Profile().string());
    // Must come before LoadProfile, which reads `emptyKeys_` to avoid reporting the same line
    // twice.
    CheckProfileLines();
    if (!LoadProfile()) return problems_;
    CheckDestinations();
    std::uint64_t total = 0;
    for (const auto& file : tables_.sourceFiles)
        total += static_cast<std::uint32_t>(file->size);
    progress_ = std::make_unique<ProgressBar>(total);
    for (const auto& file : tables_.sourceFiles) {
        CheckSourceFile(*file);
        // The file's bytes are in `bytes_` by now, so nothing is added for a current member.
        ShowProgress(0);
    }
    progress_->Finish();
    // Needs the names that the loop above collected through Installs.
    CheckTargets();
    CheckCapacity();
    return problems_;
}

// The setup refuses a section that holds a line whose key is empty (the platform lists no key
// after it), so a sound profile has none.
void SetCheck::CheckProfileLines() {
    std::ifstream in(folders_.Profile(), std::ios::binary);
    std::string line, section;
    std::string where = folders_.Profile().filename().string();
    for (int number = 1; std::getline(in, line); ++number) {
        // The file is read in binary, so a line may still end in '\r'; a line with nothing else
        // counts as blank.
        std::size_t begin = line.find_first_not_of(" \t\r");
        if (begin == std::string::npos) continue;
        if (line[begin] == '[') {
            std::size_t end = line.find(']', begin);
            // Without a closing bracket, the rest of the line is taken as the section name.
            section = line.substr(begin + 1, end == std::string::npos ? end : end - begin - 1);
        } else if (line[begin] == '=') {
            emptyKeys_ = true;
            Problem(where, 0,
                    "line " + std::to_string(number) + " in [" + section +
                        "] has an empty key (it begins with '=')");
        }
    }
}

// False means that the tables could not be read and the check ends. A missing destination 0 or
// destinations that do not resolve are problems too, but give true with `resolved_` left unset, so
// the files are still checked.
bool SetCheck::LoadProfile() {
    std::string where = folders_.Profile().filename().string();
    try {
        tables_.Load(profilePath_);
    } catch (CException* e) {
        // The setup's readers refuse a section with an empty key: its line is reported already.
        bool reported = emptyKeys_ && e->IsKindOf(RuntimeClassOf<CInstallProfileException>()) &&
                        static_cast<CInstallProfileException*>(e)->m_cause ==
                            CInstallProfileException::emptyKey;
        // Both branches free the exception; the second does it inside DescribeAndDelete.
        if (reported)
            e->Delete();
        else
            Problem(where, folders_.OneFolder() ? 0 : 1, DescribeAndDelete(e));
        return false;
    }
    if (!tables_.destinations.Lookup(0)) {
        Problem(where, 0, "no destination 0 (the main folder the user chooses)");
        return true;
    }
    try {
        // Null puts destination 0 at its own relative directory on drive C, which is enough to
        // compare paths.
        tables_.Resolve(nullptr);
        resolved_ = true;
    } catch (CException* e) {
        std::string unresolved;
        for (const auto& d : tables_.destinations)
            if (!d->IsResolved() && d->HasParent())
                unresolved += (unresolved.empty() ? "" : ", ") + std::to_string(d->GetId());
        Problem(where, 0,
                DescribeAndDelete(e) + " (destinations that do not resolve: " + unresolved + ")");
    }
    return true;
}

// Every destination of the profile lies below the main folder or a folder of the system, with no
// component that climbs out of it.
void SetCheck::CheckDestinations() {
    if (!resolved_) return;
    for (const auto& d : tables_.destinations) {
        // Ids of 0 and below are the roots that the others are measured against.
        if (d->GetId() <= 0) continue;
        const Destination* root = d.get();
        // The step limit ends the climb even if the parents form a loop.
        for (std::size_t steps = 0; root->HasParent() && steps <= tables_.destinations.GetCount();
             ++steps) {
            const Destination* parent = tables_.destinations.Lookup(root->GetParentId());
            if (!parent) break;
            root = parent;
        }
        std::string id = "destination " + std::to_string(d->GetId());
        // The climb has to end at an id of 0 or below; a destination without a known parent ends
        // at itself.
        if (root->GetId() > 0 || root == d.get()) {
            Problem(id, 0, "hangs below neither destination 0 nor a folder of the system");
            continue;
        }
        std::string path = d->GetPath(), base = root->GetPath();
        // The path must be longer than the base, so the same folder does not count as below it.
        // Case is ignored, as Windows does.
        bool below = path.size() > base.size() &&
                     AsciiUpper(path.substr(0, base.size())) == AsciiUpper(base);
        std::size_t from = base.size();
        while (below && from < path.size()) {
            std::size_t slash = path.find('\\', from);
            std::string part = path.substr(from, slash == std::string::npos ? slash : slash - from);
            below =
                !part.empty() && part != "." && part != ".." && part.find(':') == std::string::npos;
            from = slash == std::string::npos ? path.size() : slash + 1;
        }
        if (!below)
            Problem(id, 0,
                    std::string("resolves to ") + path + ", which is not below " + base +
                        " (destination " + std::to_string(root->GetId()) + ")");
    }
}

// Reports by itself when the file is on another diskette or nowhere, so callers need no message of
// their own. A file found elsewhere is still returned, so that its contents get checked; an empty
// path means it is nowhere, and `onDiskette` is then left alone.
fs::path SetCheck::Locate(const std::string& name, int number, int* onDiskette) {
    fs::path folder = folders_.Folder(number);
    fs::path found = folder.empty() ? fs::path() : FindEntry(folder, name);
    if (!found.empty()) {
        *onDiskette = number;
        return found;
    }
    // The map is ordered by number, so the lowest other diskette that holds the file is the one
    // named.
    for (const auto& [other, otherFolder] : folders_.Existing()) {
        found = FindEntry(otherFolder, name);
        if (found.empty()) continue;
        Problem(name, number,
                "not on this diskette but on diskette " + std::to_string(other) + " (" +
                    Shown(other) + "), where the setup does not look for it");
        *onDiskette = other;
        return found;
    }
    Problem(name, number, FileNotFoundText());
    return fs::path();
}

void SetCheck::CheckSourceFile(const SourceFile& file) {
    ++files_;
    // Kept for Installs, which looks for equal file names within one group.
    currentGroup_ = file.group != nullptr ? file.group->name : std::string();
    if (file.disketteNumber <= 0) {
        Problem(file.name, 0, "its record names no diskette (field 3 is 0)");
        return;
    }
    int on = 0;
    fs::path path = Locate(file.name, file.disketteNumber, &on);
    if (path.empty()) return;
    if (file.kind == SourceFile::kPlainFile) CheckPlainFile(file, path);
    if (file.kind == SourceFile::kArchive) CheckArchive(file, path);
}

void SetCheck::CheckPlainFile(const SourceFile& file, const fs::path& path) {
    std::error_code failed;
    std::uintmax_t size = fs::file_size(path, failed);
    bytes_ += size;
    // The record's size is compared as an unsigned 32-bit number.
    if (failed || size != static_cast<std::uint32_t>(file.size))
        Problem(file.name, file.disketteNumber,
                std::to_string(size) + " bytes, but its record says " +
                    std::to_string(static_cast<std::uint32_t>(file.size)));
    // The source name may carry a folder; the installed file gets the last component.
    Installs(file.name, file.disketteNumber, file.destinationId, LastComponent(file.name));
}

// Goes through the members like an install, but expands each into one scratch file. Errors of a
// single member are caught inside the loop, while a failure to open the archive or read a header
// reaches the outer catch and ends the reading. Afterwards the sums are compared with the file's
// record, provided that the end was reached.
void SetCheck::CheckArchive(const SourceFile& file, const fs::path& path) {
    CheckReader reader(*this, file.disketteNumber, file.name);
    ArchiveEntry entry;
    ScratchFolder scratch;
    std::uint64_t expanded = 0;
    int members = 0;
    bool complete = false;
    HeaderDigest digest;
    // Taken before reading, so the digest test at the end can tell whether this archive already
    // had a problem.
    const int problemsBefore = problems_;
    auto memberProblem = [&](const std::string& what) {
        // Uses the reader's current part, so a bad member in the second part is reported under
        // that part and its diskette.
        Problem(reader.partName, reader.diskette, entry.Header().Name() + ": " + what);
    };
    try {
        reader.OpenArchive(InstallPath(path.string()));
        for (;;) {
            if (!reader.ReadNextEntry(entry)) {
                complete = true;
                break;
            }
            const EntryHeader& header = entry.Header();
            ++members;
            expanded += header.expandedSize;
            digest.Add(header);
            std::string fileName;
            try {
                // Throws for a name that cannot be used. `fileName` then stays empty, which skips
                // Installs, but the member is still expanded and its data checked.
                fileName = entry.GetMemberFileName();
            } catch (CException* e) {
                memberProblem("the name cannot be installed safely: " + DescribeAndDelete(e));
            }
            if (!fileName.empty() && !FitsWindowsFileName(fileName)) {
                memberProblem(
                    "the name cannot be a Windows file name (it holds a control "
                    "character or one of < > \" | ? *)");
                fileName.clear();
            }
            if (!fileName.empty())
                Installs(reader.partName, reader.diskette, header.destinationId, fileName,
                         header.Name());
            // The same path serves every member, so the file is cleared after each one, expanded
            // or failed.
            entry.SetOutputPath(scratch.File().c_str());
            try {
                reader.Extract(entry);
                // Counted once the member is complete; until then ShowProgress adds the bytes
                // written so far.
                bytes_ += header.expandedSize;
            } catch (CException* e) {
                bool crcOnly = e->IsKindOf(RuntimeClassOf<CMultiFileException>()) &&
                               static_cast<CMultiFileException*>(e)->m_cause ==
                                   CMultiFileException::crcMismatch;
                // A missing part has been reported; the member it cuts short is its consequence.
                if (reader.partMissing)
                    e->Delete();
                else
                    memberProblem(DescribeAndDelete(e));
                entry.Abort();
                scratch.Clear();
                // After a CRC mismatch the reader stands at the next header; after anything else
                // where it stands is unknown.
                if (!crcOnly) break;
                continue;
            }
            scratch.Clear();
        }
    } catch (CException* e) {
        Problem(reader.partName, reader.diskette, DescribeAndDelete(e));
    }
    members_ += members;
    if (reader.parts > 1 && !file.continues)
        Problem(file.name, file.disketteNumber,
                "continues on diskette " + std::to_string(file.disketteNumber + 1) +
                    ", but its record does not say so (the diskette number is not negative)");
    // Sums over half an archive would differ for certain and tell nothing new. The flag keeps
    // CheckTargets from missing names that were not reached.
    if (!complete) {
        unreadArchive_ = true;
        return;
    }
    if (expanded != static_cast<std::uint32_t>(file.size))
        Problem(file.name, file.disketteNumber,
                "its members expand to " + std::to_string(expanded) +
                    " bytes, but its record says " +
                    std::to_string(static_cast<std::uint32_t>(file.size)));
    if (members != file.memberCount)
        Problem(file.name, file.disketteNumber,
                "holds " + std::to_string(members) + " members, but its record says " +
                    std::to_string(file.memberCount));
    // A header already reported as damaged explains a digest that differs.
    std::uint32_t recorded = 0;
    // A size or member count reported just above also skips this test. Parse comes before the
    // comparison because it fills `recorded`; a text that is no digest is passed over.
    if (problems_ == problemsBefore && HeaderDigest::Parse(file.text, &recorded) &&
        digest.Value() != recorded)
        Problem(file.name, file.disketteNumber,
                "its member headers give the digest " + digest.Text() + ", but its record says " +
                    file.text + ": a member's name, size, method, CRC or destination was changed");
}

// Notes one installed file in three places: its name for CheckTargets, folder and name to find two
// files in one place, and group and name for the uninstall warning. A member that is not installed
// leaves no trace in them.
void SetCheck::Installs(const std::string& where, int diskette, int id, const std::string& fileName,
                        const std::string& member) {
    if (id == DestinationMap::kNotInstalledId) return;
    std::string prefix = member.empty() ? "" : member + ": ";
    // Entered before the destination is looked up, so an unknown destination does not also make a
    // target seem to lack its file.
    installedNames_.insert(AsciiLower(fileName));
    const Destination* destination = tables_.destinations.Lookup(static_cast<std::int16_t>(id));
    if (!destination) {
        Problem(where, diskette,
                prefix + "goes to destination " + std::to_string(id) +
                    ", which the profile does not have");
        return;
    }
    // With resolved paths, two ids that lead to one folder clash as well. Otherwise a text like
    // "#5" stands for the folder, and files clash within the same id.
    std::string directory =
        resolved_ ? AsciiUpper(destination->GetPath()) : "#" + std::to_string(id);
    std::string key = directory + "|" + AsciiUpper(fileName);
    // emplace keeps the earlier entry, so `at->second` names the file that took the place first.
    auto [at, fresh] = placed_.emplace(key, member.empty() ? where : where + " (" + member + ")");
    if (!fresh) {
        Problem(where, diskette,
                prefix + "installs " + fileName + " into destination " + std::to_string(id) +
                    ", where " + at->second + " puts a file of that name too");
        return;
    }
    // A group's section of the uninstall log keys its files by name: a setup that knows no other
    // record keeps one of the two, and its removal leaves the other behind.
    auto [other, first] =
        groupNames_.emplace(AsciiLower(currentGroup_) + "|" + AsciiLower(fileName), id);
    if (!first && other->second != id)
        PrintLine(stdout,
                  "warning: %s: group %s installs %s into destinations %d and %d; an uninstall "
                  "log of an older setup keeps one, and its removal leaves the other behind\n",
                  PrintableName(where).c_str(), PrintableName(currentGroup_).c_str(),
                  PrintableName(fileName).c_str(), other->second, id);
}

void SetCheck::CheckTargets() {
    // What an archive read only in part installs is not known.
    if (unreadArchive_) return;
    for (const auto& entry : tables_.targets)
        if (!installedNames_.count(AsciiLower(entry.key)))
            Problem("target " + entry.target->name, 0,
                    "no group installs a file called " + entry.target->name);
}

void SetCheck::CheckCapacity() {
    // A single folder holds the whole set, so the limit of one diskette says nothing about it.
    if (folders_.OneFolder()) return;
    for (const auto& [number, folder] : folders_.Existing()) {
        std::uint64_t used = 0;
        std::error_code failed;
        // Files in subfolders count too, each with the space SpaceFor gives for it and not its
        // bare size.
        for (const fs::directory_entry& item : fs::recursive_directory_iterator(folder, failed))
            if (item.is_regular_file(failed)) used += SpaceFor(item.file_size(failed), space_);
        // Files that fill a diskette exactly still fit.
        if (used > space_.capacity)
            Problem(Shown(number), number,
                    "its files take " + std::to_string(used) + " bytes, more than the " +
                        std::to_string(space_.capacity) + " a diskette holds");
    }
}
