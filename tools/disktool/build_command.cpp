// disktool build MANIFEST OUTDIR: writes a diskette set (DISK01 ... DISKnn).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "disktool/archive_writer.h"
#include "disktool/ascii_case.h"
#include "disktool/build_images.h"
#include "disktool/code_signing.h"
#include "disktool/commands.h"
#include "disktool/manifest.h"
#include "disktool/part_finder.h"
#include "disktool/profile_writer.h"
#include "disktool/progress.h"
#include "disktool/scratch_folder.h"
#include "disktool/set_layout.h"
#include "paths/path_text.h"
#include "resources/string_table.h"
#include "toolkit/exceptions.h"
#include "toolkit/file.h"

namespace fs = std::filesystem;

namespace {

const char kProfileName[] = "SETUP.ini";
// Must stay in capitals: WarnAboutEntries compares it directly with an upper-cased name.
const char kSetupName[] = "SETUP.EXE";

// Prints at once and gives the exit code. Inside SetBuild the member of the same name hides it and
// just records the message, which RunBuild then passes here.
int Fail(const std::string& message) {
    std::fprintf(stderr, "disktool build: %s\n", message.c_str());
    return 1;
}

std::string DisketteFolder(const std::string& outDir, int number) {
    char name[16];
    std::snprintf(name, sizeof name, "DISK%02d", number);
    return (fs::path(outDir) / name).string();
}

bool WriteHostFile(const std::string& path, const char* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    // The close comes before the test so that a failure to write the last buffered bytes counts.
    out.close();
    return !out.fail();
}

// The units of the set in manifest order: one per plain file, one per archive, and the archive
// members to pack.
bool CollectUnits(const Manifest& manifest, std::vector<SetUnit>* units,
                  std::vector<MemberSource>* members, std::string* error) {
    // Upper-cased archive name to index in `units`. An index stays valid when the vector grows,
    // where a pointer would not.
    std::map<std::string, std::size_t> archives;
    for (const ManifestFile& file : manifest.files) {
        std::string source = manifest.SourcePath(file.source);
        std::string where = "line " + std::to_string(file.line) + ": ";
        if (!file.archive.empty()) {
            auto found = archives.find(AsciiUpper(file.archive));
            if (found == archives.end()) {
                // The first file that names an archive settles its spelling and group; later files
                // find it whatever the case of their ASCII letters.
                SetUnit unit;
                unit.name = file.archive;
                unit.group = file.group;
                unit.archive = true;
                found = archives.emplace(AsciiUpper(file.archive), units->size()).first;
                units->push_back(unit);
            }
            // Taken after the push_back above, which may move the units in memory.
            SetUnit& unit = (*units)[found->second];
            MemberSource member;
            member.unit = found->second;
            // The index of the empty range appended below, which Pack later finds by this number
            // and fills.
            member.member = unit.members.size();
            member.hostPath = source;
            member.destination = file.destination;
            member.method = file.method;
            member.where = where;
            members->push_back(member);
            unit.members.emplace_back();
            continue;
        }
        // Plain files are checked here, but an archive member that cannot be read is reported by
        // Pack, with the same line prefix.
        std::error_code failed;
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
        unit.size = size;
        unit.memberCount = 1;
        units->push_back(unit);
    }
    // Seeded with the two names the build itself puts on diskette 1, so a unit with either name is
    // refused as a duplicate.
    std::map<std::string, int> names = {{AsciiUpper(kProfileName), 0}, {AsciiUpper(kSetupName), 0}};
    for (const SetUnit& unit : *units) {
        if (IsDeviceName(unit.name)) {
            *error = unit.name + " names a device: the install would refuse it";
            return false;
        }
        if (!names.emplace(AsciiUpper(unit.name), 0).second) {
            *error = "two files of the set are called " + unit.name;
            return false;
        }
    }
    return true;
}

// No two files of one diskette may share a name (a later part of an archive included).
bool CheckDisketteNames(const std::vector<SetUnit>& units, std::string* error) {
    // Keyed by diskette and upper-cased part name, because a name may appear again on another
    // diskette. The part names come from the layout, so this check has to follow it.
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

bool CopyPlainFile(const SetUnit& unit, const std::string& target, std::string* error) {
    // Read before the copy, so that a source without a readable status leaves no file behind.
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
    // Done after the copy is written and closed, as writing would change the time stamp again. The
    // exception is freed here and becomes a plain false, like the other failures.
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
    bool setupProgram = false, productExe = false;
    // The product's name comes from the string table, so the warning follows the resources this
    // tool is built with.
    const std::string exeName = AsciiUpper(LoadResourceString(IDS_PRODUCT_EXE));
    for (const ManifestFile& file : manifest.files) {
        if (file.destination != 0) continue;
        std::string name = AsciiUpper(fs::path(file.source).filename().string());
        setupProgram = setupProgram || name == kSetupName;
        productExe = productExe || name == exeName;
    }
    // Both cases are warnings: the build goes on and its exit code does not change.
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
                     LoadResourceString(IDS_PRODUCT_EXE).c_str());
}

// What the command line asks of a build.
struct BuildRequest {
    std::string manifestPath;
    std::string outDir;
    std::uint64_t capacity = 0;  // 0: the manifest's, or the default
    std::uint64_t cluster = 0;
    std::string setupProgram;  // empty: the manifest's, if any
    bool images = false;
    int level = 0;  // 0: the manifest's, or 6
    // 0: as many as the cores this process may use, but no more than there are members.
    unsigned workers = 0;
    SigningRequest signing;  // no PKCS#12 file: the setup program goes on unsigned
};

// A build from its manifest to the written set; each step returns false with `error` set.
class SetBuild {
  public:
    // The steps depend on one another and run in the order they are declared: reading fills the
    // units, signing may change the size of the setup program, the layout needs that size, and
    // writing needs the parts. The request is held by reference and must outlive the build.
    explicit SetBuild(const BuildRequest& request) : request_(request) {}

    // Reads the manifest and the setup program and settles the diskette space.
    bool ReadInput();
    // Signs the setup program when asked; the set then holds the signed bytes.
    bool SignSetupProgram();
    // Packs the archive members into the spool, then places the files on diskettes and writes
    // the profile, whose size depends on the layout.
    bool PlanLayout();
    // Writes the diskette folders, and their images when asked.
    bool WriteSet();
    // Prints what went where.
    void Report() const;

    const std::string& Error() const { return error_; }

  private:
    // Returns false so that a step can record its message and stop in one statement.
    bool Fail(const std::string& message) {
        error_ = message;
        return false;
    }

    const BuildRequest& request_;
    Manifest manifest_;
    DiskSpace space_;
    std::string outDir_;
    // The path of the setup program and the bytes that go on diskette 1. After signing, the bytes
    // are no longer those of the file at that path.
    std::string setupProgram_, setupBytes_;
    // members_ refers to units and their ranges by index, so once CollectUnits has run, nothing
    // may be inserted, removed or reordered.
    std::vector<SetUnit> units_;
    std::vector<MemberSource> members_;
    // Lives as long as the build because WriteSet reads the spool files. Its destructor removes
    // them from the output folder, after a failure too.
    MemberSpool spool_;
    int disketteCount_ = 0;
    std::string error_;
};

bool SetBuild::ReadInput() {
    if (!ReadManifest(request_.manifestPath, &manifest_, &error_))
        return Fail(request_.manifestPath + ": " + error_);
    // Zero means not given, and the later assignment wins: a manifest capacity of 1000000 with
    // 700000 on the command line gives 700000, and with neither the default of DiskSpace stays.
    if (manifest_.capacity) space_.capacity = manifest_.capacity;
    if (request_.capacity) space_.capacity = request_.capacity;
    if (manifest_.clusterSize) space_.clusterSize = manifest_.clusterSize;
    if (request_.cluster) space_.clusterSize = request_.cluster;
    // The command line comes first, with a path RunBuild has already made absolute. A path from
    // the manifest is resolved by the manifest instead.
    setupProgram_ = request_.setupProgram;
    if (setupProgram_.empty() && !manifest_.setupProgram.empty())
        setupProgram_ = manifest_.SourcePath(manifest_.setupProgram);

    outDir_ = AbsoluteHostPath(request_.outDir);
    std::error_code failed;
    // A missing folder is fine, as PlanLayout creates it. An existing one must be empty, so that
    // the new set does not mix with files already there.
    if (fs::exists(outDir_, failed) && !fs::is_empty(outDir_, failed))
        return Fail(outDir_ + " is not empty");
    if (!CollectUnits(manifest_, &units_, &members_, &error_)) return false;
    if (!setupProgram_.empty() && !ReadHostFile(setupProgram_, &setupBytes_))
        return Fail("cannot read " + setupProgram_);
    WarnAboutEntries(manifest_);
    return true;
}

bool SetBuild::SignSetupProgram() {
    if (request_.signing.pkcs12File.empty()) return true;
    if (setupProgram_.empty())
        return Fail("--sign needs a setup program to sign (--setup, or setup in [set])");
    ScratchFolder scratch;
    std::string signedCopy = (scratch.Path() / kSetupName).string();
    if (!SignProgram(setupProgram_, signedCopy, request_.signing, &error_)) return false;
    // Replaces the unsigned bytes before PlanLayout measures them, so the room kept on diskette 1
    // is that of the signed program.
    if (!ReadHostFile(signedCopy, &setupBytes_)) return Fail("cannot read " + signedCopy);
    return true;
}

bool SetBuild::PlanLayout() {
    std::error_code failed;
    // The folder must exist before Pack, which creates its spool files there.
    fs::create_directories(outDir_, failed);
    if (failed) return Fail("cannot create " + outDir_);
    PackOptions pack;
    // The first level that is not zero counts: the command line, then the manifest, then 6.
    pack.zlibLevel = request_.level        ? request_.level
                     : manifest_.zlibLevel ? manifest_.zlibLevel
                                           : 6;
    pack.workers = request_.workers;
    pack.spoolFolder = outDir_;
    // Packed once, ahead of the loop: the stored sizes do not depend on the layout, so further
    // attempts only place the same bytes again.
    if (!spool_.Pack(members_, units_, pack, &error_)) return false;

    // The profile's size depends on the layout (diskette numbers): lay out with room for it and
    // grow the room until the written profile fits.
    std::string firstFolder = DisketteFolder(outDir_, 1);
    std::string profilePath = (fs::path(firstFolder) / kProfileName).string();
    fs::create_directories(firstFolder, failed);
    if (failed) return Fail("cannot create " + firstFolder);
    std::uint64_t profileRoom = space_.clusterSize;
    for (int attempt = 0;; ++attempt) {
        // Starts with one cluster for the profile. If that is 512 and the written profile needs
        // 1536, the next attempt keeps 1536 free, which may move files and so change the profile
        // again.
        space_.reservedOnFirst =
            (setupProgram_.empty() ? 0 : SpaceFor(setupBytes_.size(), space_)) + profileRoom;
        disketteCount_ = LayOut(units_, space_, &error_);
        if (disketteCount_ == 0) return false;
        // Clears away the profile of the previous attempt, so that nothing of it can carry over
        // into this one.
        fs::remove(profilePath, failed);
        if (!WriteSetupProfile(profilePath, manifest_, units_, disketteCount_))
            return Fail("cannot write " + profilePath);
        std::uint64_t need = SpaceFor(fs::file_size(profilePath, failed), space_);
        // A need below the room is accepted as well, leaving some space unused. Shrinking the room
        // to match could shift the layout and make the size swing back and forth.
        if (need <= profileRoom) break;
        // Gives up after the ninth attempt, so a size that keeps growing cannot loop forever.
        if (attempt == 8) return Fail("the profile does not settle on a size");
        profileRoom = need;
    }
    return CheckDisketteNames(units_, &error_);
}

bool SetBuild::WriteSet() {
    std::error_code failed;
    // The first folder exists since PlanLayout and already holds the profile. create_directories
    // reports no error for an existing folder, which is why the error code is tested and not the
    // result.
    for (int d = 1; d <= disketteCount_; ++d) {
        fs::create_directories(DisketteFolder(outDir_, d), failed);
        if (failed) return Fail("cannot create " + DisketteFolder(outDir_, d));
    }
    std::string setupTarget = (fs::path(DisketteFolder(outDir_, 1)) / kSetupName).string();
    if (!setupProgram_.empty() &&
        !WriteHostFile(setupTarget, setupBytes_.data(), setupBytes_.size()))
        return Fail("cannot write the setup program");
    for (const SetUnit& unit : units_) {
        for (const SetPart& part : unit.parts) {
            std::string target =
                (fs::path(DisketteFolder(outDir_, part.diskette)) / part.name).string();
            // A plain file is copied straight from its source and never passes through the spool;
            // archive parts are cut from the spool by WritePart.
            if (!unit.archive) {
                if (!CopyPlainFile(unit, target, &error_)) return false;
                continue;
            }
            if (!spool_.WritePart(unit, part, target)) return Fail("cannot write " + target);
        }
    }
    // The images come last, when the folders are complete. Without --images the step succeeds
    // without calling WriteSetImages.
    return !request_.images || WriteSetImages(outDir_, disketteCount_, manifest_, &error_);
}

void SetBuild::Report() const {
    std::printf("%d diskette%s of %llu bytes in %s\n", disketteCount_,
                disketteCount_ == 1 ? "" : "s", static_cast<unsigned long long>(space_.capacity),
                outDir_.c_str());
    // An archive cut over several diskettes gets one line per part, each with that part's own
    // diskette and name.
    for (const SetUnit& unit : units_)
        for (const SetPart& part : unit.parts)
            std::printf(
                "  DISK%02d  %-14s %s\n", part.diskette, part.name.c_str(),
                unit.archive ? (unit.Continues() ? "archive part" : "archive") : "plain file");
    if (request_.images)
        for (int d = 1; d <= disketteCount_; ++d)
            std::printf("  DISK%02d.IMG 1.44 MB diskette image of DISK%02d\n", d, d);
}

}  // namespace

int RunBuild(const ParsedArguments& arguments) {
    BuildRequest request;
    request.manifestPath = arguments.Operand(0);
    request.outDir = arguments.Operand(1);
    request.capacity = arguments.Count("--capacity");
    request.cluster = arguments.Count("--cluster");
    if (arguments.Has("--setup"))
        request.setupProgram = AbsoluteHostPath(arguments.Text("--setup"));
    request.images = arguments.Has("--images");
    request.level = static_cast<int>(arguments.Count("--level"));
    request.workers = static_cast<unsigned>(arguments.Count("--jobs"));
    if (arguments.Has("--sign"))
        request.signing.pkcs12File = AbsoluteHostPath(arguments.Text("--sign"));
    if (arguments.Has("--sign-password-file"))
        request.signing.passwordFile = AbsoluteHostPath(arguments.Text("--sign-password-file"));
    request.signing.timestampUrl = arguments.Text("--timestamp");
    // These two options mean nothing without a file to sign with, so they are refused before
    // anything is read or written.
    if (request.signing.pkcs12File.empty() &&
        (arguments.Has("--sign-password-file") || arguments.Has("--timestamp"))) {
        // The result of Fail is dropped here: a wrong command line exits with 2, a failed build
        // with 1.
        Fail("--sign-password-file and --timestamp go with --sign");
        return 2;
    }

    SetBuild build(request);
    // The chain stops at the first step that fails, so Error() holds that step's message and no
    // later step works on half-made state.
    if (!build.ReadInput() || !build.SignSetupProgram() || !build.PlanLayout() || !build.WriteSet())
        return Fail(build.Error());
    build.Report();
    return 0;
}
