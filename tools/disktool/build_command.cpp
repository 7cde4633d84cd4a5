// disktool build MANIFEST OUTDIR: writes a diskette set (DISK01 ... DISKnn).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "disktool/archive_writer.h"
#include "disktool/ascii_case.h"
#include "disktool/build_images.h"
#include "disktool/commands.h"
#include "disktool/manifest.h"
#include "disktool/part_finder.h"
#include "disktool/profile_writer.h"
#include "disktool/progress.h"
#include "disktool/set_layout.h"
#include "paths/path_text.h"
#include "resources/string_table.h"
#include "toolkit/exceptions.h"
#include "toolkit/file.h"

namespace fs = std::filesystem;

namespace {

const char kProfileName[] = "SETUP.ini";
const char kSetupName[] = "SETUP.EXE";
const unsigned kProductExeText = 21;  // mvktd.exe

// Returns the exit code of a failed build, so that a caller can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "disktool build: %s\n", message.c_str());
    return 1;
}

// Prints through Fail but replaces its 1 with 2, which lets a script tell a bad command line from
// a failed build.
int UsageError(const std::string& message) {
    Fail(message);
    return 2;
}

// Accepts a decimal number only when strtoull consumes the whole text: "1440" passes, "1440k"
// stops at the k and fails. Zero is refused, which leaves 0 free to mean "not given" in RunBuild.
// On failure *value keeps its old content.
bool ParseSize(const char* text, std::uint64_t* value) {
    char* end = nullptr;
    unsigned long long n = std::strtoull(text, &end, 10);
    if (!*text || *end || n == 0) return false;
    *value = n;
    return true;
}

// Pads to at least two digits: 3 gives DISK03 and 12 gives DISK12. WriteSetImages builds the same
// names, so both must change together.
std::string DisketteFolder(const std::string& outDir, int number) {
    char name[16];
    std::snprintf(name, sizeof name, "DISK%02d", number);
    return (fs::path(outDir) / name).string();
}

bool WriteHostFile(const std::string& path, const char* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    // Closing before the test flushes the buffer, so a write that fails only at that point, on a
    // full disk for instance, still counts as a failure.
    out.close();
    return !out.fail();
}

// The units of the set in manifest order: one per plain file, one per archive, and the archive
// members to pack.
bool CollectUnits(const Manifest& manifest, std::vector<SetUnit>* units,
                  std::vector<MemberSource>* members, std::string* error) {
    // Upper-case archive name to index in *units. An index stays valid while the vector grows,
    // where a pointer or reference would not. Given a plain file followed by two files of one
    // archive, both archive files find unit 1 and become its members 0 and 1.
    std::map<std::string, std::size_t> archives;
    for (const ManifestFile& file : manifest.files) {
        std::string source = manifest.SourcePath(file.source);
        std::string where = "line " + std::to_string(file.line) + ": ";
        if (!file.archive.empty()) {
            auto found = archives.find(AsciiUpper(file.archive));
            if (found == archives.end()) {
                SetUnit unit;
                unit.name = file.archive;
                unit.group = file.group;
                unit.archive = true;
                found = archives.emplace(AsciiUpper(file.archive), units->size()).first;
                units->push_back(unit);
            }
            // Taken only after the push_back above, which may move the units to new memory.
            SetUnit& unit = (*units)[found->second];
            MemberSource member;
            member.unit = found->second;
            // The count before the emplace_back below is the index of the new member. That empty
            // entry reserves the place whose range MemberSpool::Pack sets later, so the two steps
            // must stay paired.
            member.member = unit.members.size();
            member.hostPath = source;
            member.destination = file.destination;
            member.method = file.method;
            member.where = where;
            members->push_back(member);
            unit.members.emplace_back();
            continue;
        }
        std::error_code failed;
        // The error_code overload reports a missing file through failed instead of throwing, so
        // the message can carry the manifest line.
        std::uintmax_t size = fs::file_size(source, failed);
        if (failed || !fs::is_regular_file(source)) {
            *error = where + "cannot read " + source;
            return false;
        }
        SetUnit unit;
        unit.name = fs::path(source).filename().string();
        unit.group = file.group;
        unit.destination = file.destination;
        unit.plainSource = source;
        // A plain file's size and member count are final here; an archive gets its own only from
        // MemberSpool::Pack.
        unit.size = size;
        unit.memberCount = 1;
        units->push_back(unit);
    }
    // Seeding the map with the two reserved names makes a unit of either name fail as a duplicate,
    // even when the build adds no setup program. Only units are checked: a SETUP.EXE packed as a
    // member inside an archive passes.
    std::map<std::string, int> names = {{AsciiUpper(kProfileName), 0}, {AsciiUpper(kSetupName), 0}};
    for (const SetUnit& unit : *units) {
        if (IsDeviceName(unit.name)) {
            *error = unit.name + " names a device: the install would refuse it";
            return false;
        }
        // emplace leaves an existing key alone and returns false in second, so one call both tests
        // and records the name, whatever its letter case.
        if (!names.emplace(AsciiUpper(unit.name), 0).second) {
            *error = "two files of the set are called " + unit.name;
            return false;
        }
    }
    return true;
}

// No two files of one diskette may share a name (a later part of an archive included).
bool CheckDisketteNames(const std::vector<SetUnit>& units, std::string* error) {
    // Keyed by diskette and upper-case name, so the same name may occur on two different
    // diskettes. It needs the parts that LayOut assigns and therefore runs after the layout,
    // unlike the unit name test in CollectUnits.
    std::map<std::pair<int, std::string>, int> seen;
    for (const SetUnit& unit : units)
        for (const SetPart& part : unit.parts)
            if (!seen.emplace(std::make_pair(part.diskette, AsciiUpper(part.name)), 0).second ||
                (part.diskette == 1 && (AsciiUpper(part.name) == AsciiUpper(kProfileName) ||
                                        AsciiUpper(part.name) == AsciiUpper(kSetupName)))) {
                *error = "two files on diskette " + std::to_string(part.diskette) +
                         " would be called " + part.name;
                return false;
            }
    return true;
}

// The status is read from the source first and applied last, because writing the copy gives it a
// fresh time stamp.
bool CopyPlainFile(const SetUnit& unit, const std::string& target, std::string* error) {
    CFileStatus status;
    if (!CFile::GetStatus(unit.plainSource.c_str(), status)) {
        *error = "cannot read " + unit.plainSource;
        return false;
    }
    if (!CopyHostFile(unit.plainSource, target)) {
        *error = "cannot copy " + unit.plainSource + " to " + target;
        return false;
    }
    // The setup takes a plain file's time stamp and attributes from its copy on the diskette.
    status.m_attribute &= 0x27;
    // SetStatus reports failure by throwing; the handler releases the exception with Delete and
    // turns it into the false-with-message result that the rest of the build uses.
    try {
        CFile::SetStatus(target.c_str(), status);
    } catch (CException* e) {
        e->Delete();
        *error = "cannot set the time stamp of " + target;
        return false;
    }
    return true;
}

// The install writes its App Paths entry only when it has put the product's executable into
// destination 0, and its Uninstall entry only when the setup program is there too.
void WarnAboutEntries(const Manifest& manifest) {
    // Both findings only lead to warnings on stderr; the build goes on and its exit code does not
    // change.
    bool setupProgram = false, productExe = false;
    const std::string exeName = AsciiUpper(LoadResourceString(kProductExeText));
    for (const ManifestFile& file : manifest.files) {
        if (file.destination != 0) continue;
        std::string name = AsciiUpper(fs::path(file.source).filename().string());
        // The direct comparison works because kSetupName is already upper case; the executable's
        // name comes from the string table and is therefore converted above.
        setupProgram = setupProgram || name == kSetupName;
        productExe = productExe || name == exeName;
    }
    if (!setupProgram)
        std::fprintf(stderr,
                     "disktool build: warning: no file installs %s into destination 0: the "
                     "install will not write the Uninstall entry (removal then runs %s /U from "
                     "the diskettes)\n",
                     kSetupName, kSetupName);
    if (!productExe)
        std::fprintf(stderr,
                     "disktool build: warning: no file installs %s into destination 0: the "
                     "install will not write the App Paths entry\n",
                     LoadResourceString(kProductExeText).c_str());
}

}  // namespace

// Works in a fixed order: options, manifest, packing, layout, then the files. Packing precedes the
// layout because the layout needs the packed sizes, and the profile is written during the layout
// because its own size affects it. Returns 0 on success, 1 for a failed build and 2 for a bad
// command line.
int RunBuild(int argc, char** argv) {
    std::vector<const char*> positional;
    std::uint64_t capacity = 0, cluster = 0;
    std::string setupProgram;
    bool images = false;
    // -1 marks a level not given on the command line; the manifest's level or 6 then applies.
    int level = -1;
    unsigned workers = 0;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        // A value option that comes last has no value and falls through to the "--" branch, so a
        // trailing --jobs is reported as an unknown option.
        bool hasValue = i + 1 < argc;
        if (std::strcmp(arg, "--capacity") == 0 && hasValue) {
            if (!ParseSize(argv[++i], &capacity))
                return UsageError("--capacity needs a positive number");
        } else if (std::strcmp(arg, "--cluster") == 0 && hasValue) {
            if (!ParseSize(argv[++i], &cluster))
                return UsageError("--cluster needs a positive number");
        } else if (std::strcmp(arg, "--level") == 0 && hasValue) {
            std::uint64_t n = 0;
            if (!ParseSize(argv[++i], &n) || n > 9)
                return UsageError("--level needs a number 1 to 9");
            level = static_cast<int>(n);
        } else if (std::strcmp(arg, "--jobs") == 0 && hasValue) {
            std::uint64_t n = 0;
            if (!ParseSize(argv[++i], &n) || n > 256)
                return UsageError("--jobs needs a number 1 to 256");
            workers = static_cast<unsigned>(n);
        } else if (std::strcmp(arg, "--setup") == 0 && hasValue) {
            setupProgram = AbsoluteHostPath(argv[++i]);
        } else if (std::strcmp(arg, "--images") == 0) {
            images = true;
        } else if (arg[0] == '-' && arg[1] == '-') {
            return UsageError(std::string("unknown option ") + arg);
        } else {
            // Only a double dash marks an option, so a word such as -x lands here and counts
            // towards the two positional arguments.
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2)
        return UsageError(
            "usage: disktool build MANIFEST OUTDIR [--capacity BYTES] [--cluster BYTES] "
            "[--setup SETUP.EXE] [--images] [--level 1-9] [--jobs N]");

    Manifest manifest;
    std::string error;
    if (!ReadManifest(positional[0], &manifest, &error))
        return Fail(std::string(positional[0]) + ": " + error);
    // Later assignments win: the defaults of DiskSpace, then the manifest, then the command line.
    // A zero in either source leaves the earlier value in place.
    DiskSpace space;
    if (manifest.capacity) space.capacity = manifest.capacity;
    if (capacity) space.capacity = capacity;
    if (manifest.clusterSize) space.clusterSize = manifest.clusterSize;
    if (cluster) space.clusterSize = cluster;
    // A --setup path was made absolute when parsed; the manifest's path goes through SourcePath
    // instead and is used only when the option is absent.
    if (setupProgram.empty() && !manifest.setupProgram.empty())
        setupProgram = manifest.SourcePath(manifest.setupProgram);

    std::string outDir = AbsoluteHostPath(positional[1]);
    std::error_code failed;
    // An existing empty folder is accepted. A build that failed after creating DISK01 leaves it
    // behind, so a retry into the same folder stops here until it is emptied.
    if (fs::exists(outDir, failed) && !fs::is_empty(outDir, failed))
        return Fail(outDir + " is not empty");

    std::vector<SetUnit> units;
    std::vector<MemberSource> members;
    // Runs before the output folder is created, so an unreadable plain file or a name clash leaves
    // nothing on disk.
    if (!CollectUnits(manifest, &units, &members, &error)) return Fail(error);
    WarnAboutEntries(manifest);
    fs::create_directories(outDir, failed);
    if (failed) return Fail("cannot create " + outDir);
    PackOptions pack;
    pack.zlibLevel = level >= 0 ? level : manifest.zlibLevel ? manifest.zlibLevel : 6;
    pack.workers = workers;
    pack.spoolFolder = outDir;
    // Must live until the last WritePart below, since its destructor removes the spool files. They
    // lie in the output folder itself and are gone once RunBuild returns, on the error paths too.
    MemberSpool spool;
    if (!spool.Pack(members, units, pack, &error)) return Fail(error);
    // Held in memory because its size is needed for the space reserved on diskette 1, long before
    // the file is written.
    std::string setupBytes;
    if (!setupProgram.empty() && !ReadHostFile(setupProgram, &setupBytes))
        return Fail("cannot read " + setupProgram);

    // The profile's size depends on the layout (diskette numbers): lay out with room for it and
    // grow the room until the written profile fits.
    std::string firstFolder = DisketteFolder(outDir, 1);
    std::string profilePath = (fs::path(firstFolder) / kProfileName).string();
    fs::create_directories(firstFolder, failed);
    if (failed) return Fail("cannot create " + firstFolder);
    std::uint64_t profileRoom = space.clusterSize;
    int disketteCount = 0;
    // The room only grows, so the loop cannot swing between two sizes. With 512-byte clusters it
    // starts at 512; if the profile then needs 1024, the second pass lays out with 1024 and ends
    // when the new profile needs no more than that. The ninth pass without a fit gives up.
    for (int attempt = 0;; ++attempt) {
        space.reservedOnFirst =
            (setupProgram.empty() ? 0 : SpaceFor(setupBytes.size(), space)) + profileRoom;
        disketteCount = LayOut(units, space, &error);
        if (disketteCount == 0) return Fail(error);
        // Drops the profile of the previous pass so that none of its entries can survive; on the
        // first pass there is nothing to remove, and the result is ignored.
        fs::remove(profilePath, failed);
        if (!WriteSetupProfile(profilePath, manifest, units, disketteCount))
            return Fail("cannot write " + profilePath);
        std::uint64_t need = SpaceFor(fs::file_size(profilePath, failed), space);
        // A profile smaller than its room is accepted, at the cost of some unused space on
        // diskette 1.
        if (need <= profileRoom) break;
        if (attempt == 8) return Fail("the profile does not settle on a size");
        profileRoom = need;
    }
    // Waits for the loop to end, because each pass may place the parts differently.
    if (!CheckDisketteNames(units, &error)) return Fail(error);

    // DISK01 already exists by now; create_directories does not treat that as an error.
    for (int d = 1; d <= disketteCount; ++d) {
        fs::create_directories(DisketteFolder(outDir, d), failed);
        if (failed) return Fail("cannot create " + DisketteFolder(outDir, d));
    }
    if (!setupProgram.empty() && !WriteHostFile((fs::path(firstFolder) / kSetupName).string(),
                                                setupBytes.data(), setupBytes.size()))
        return Fail("cannot write the setup program");
    // A plain file is copied whole to its part's diskette, while an archive part is cut from the
    // spooled member stream.
    for (const SetUnit& unit : units) {
        for (const SetPart& part : unit.parts) {
            std::string target =
                (fs::path(DisketteFolder(outDir, part.diskette)) / part.name).string();
            if (!unit.archive) {
                if (!CopyPlainFile(unit, target, &error)) return Fail(error);
                continue;
            }
            if (!spool.WritePart(unit, part, target)) return Fail("cannot write " + target);
        }
    }

    std::printf("%d diskette%s of %llu bytes in %s\n", disketteCount, disketteCount == 1 ? "" : "s",
                static_cast<unsigned long long>(space.capacity), outDir.c_str());
    for (const SetUnit& unit : units)
        for (const SetPart& part : unit.parts)
            std::printf(
                "  DISK%02d  %-14s %s\n", part.diskette, part.name.c_str(),
                unit.archive ? (unit.Continues() ? "archive part" : "archive") : "plain file");
    // Comes last because the images are made from the finished diskette folders.
    if (images) {
        if (!WriteSetImages(outDir, disketteCount, manifest, &error)) return Fail(error);
        for (int d = 1; d <= disketteCount; ++d)
            std::printf("  DISK%02d.IMG 1.44 MB diskette image of DISK%02d\n", d, d);
    }
    return 0;
}
