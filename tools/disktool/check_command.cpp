// disktool check SETDIR: verifies a diskette set (folders DISK01 ..., one folder holding every
// diskette, or the images DISK01.IMG ...) against its own profile; exit 0 only when the set is
// sound.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "disktool/archive_writer.h"
#include "disktool/code_signing.h"
#include "disktool/commands.h"
#include "disktool/floppy_image.h"
#include "disktool/part_finder.h"
#include "disktool/scratch_folder.h"
#include "disktool/set_check.h"

namespace {

const char kProfileName[] = "SETUP.ini";
const char kSetupName[] = "SETUP.EXE";

// Reports whether the set's setup program is signed and, when it is, whether the signature is
// sound and matches its bytes. Returns the problems found (0 or 1).
int CheckSetupSignature(const SetFolders& folders, const std::string& shownFolder,
                        const std::string& caFile) {
    // A diskette 1 without a setup program counts as no problem here.
    std::filesystem::path program = FindEntry(folders.Folder(1), kSetupName);
    if (program.empty()) return 0;
    std::string where = std::string(kSetupName) + ", diskette 1 (" + shownFolder + ")";
    std::string bytes, error;
    if (!ReadHostFile(program.string(), &bytes)) {
        std::printf("%s: cannot be read\n", where.c_str());
        return 1;
    }
    // Signing is optional: an unsigned program is reported but adds nothing to the problem count.
    if (!HasSignature(bytes)) {
        std::printf("%s: not signed\n", where.c_str());
        return 0;
    }
    SignatureCheck signature;
    // False means that osslsigncode gave no verdict, so a signed set checked on a host without
    // that program ends with exit code 1.
    if (!VerifySignature(program.string(), caFile, &signature, &error)) {
        std::printf("%s: signed, but the signature cannot be checked: %s\n", where.c_str(),
                    error.c_str());
        return 1;
    }
    std::string signer = signature.signer.empty() ? "" : " by " + signature.signer;
    if (signature.verified) {
        std::printf("%s: signed%s, the signature is valid\n", where.c_str(), signer.c_str());
        return 0;
    }
    std::printf("%s: signed%s, the signature is NOT valid: %s\n", where.c_str(), signer.c_str(),
                signature.detail.c_str());
    return 1;
}

}  // namespace

// Adds up problems from three sources: the images, SetCheck and the signature of the setup
// program. Exit code 0 needs a total of zero, and a set without a profile ends with 1 before
// SetCheck runs.
int RunCheck(const ParsedArguments& arguments) {
    DiskSpace space;
    space.capacity = arguments.Count("--capacity", space.capacity);
    space.clusterSize = arguments.Count("--cluster", space.clusterSize);
    bool useImages = arguments.Has("--images");
    std::string root = AbsoluteHostPath(arguments.Operand(0)), error;
    SetFolders folders;
    // A folder of diskette images: each is read back into a folder of its own and checked there.
    ScratchFolder copies;
    std::map<int, std::string> imageNames;
    int imageProblems = 0;
    std::vector<std::pair<int, std::string>> images = FindFloppyImages(root);
    // The folders win when both forms are present: images are read only with --images or when no
    // profile is found under root. With --images but no images in root, the check goes on with the
    // folders.
    if (!images.empty() && (useImages || !folders.Find(root, kProfileName, &error))) {
        for (const auto& [number, image] : images) {
            std::string name = std::filesystem::path(image).filename().string();
            imageNames[number] = name;
            char folder[16];
            // FindFloppyImages yields numbers from 1 to 999, so the name takes at most 8 of the 16
            // bytes; DISK007.IMG is read into DISK07.
            std::snprintf(folder, sizeof folder, "DISK%02d", number);
            std::filesystem::path copy = copies.Path() / folder;
            std::error_code failed;
            std::filesystem::create_directories(copy, failed);
            // On failure file_size returns the largest uintmax_t value, which differs from
            // kFloppyImageBytes and so counts as a problem too.
            std::uintmax_t size = std::filesystem::file_size(image, failed);
            if (size != kFloppyImageBytes) {
                std::printf("%s: %ju bytes, not the %ju of a 1.44 MB diskette\n", name.c_str(),
                            static_cast<std::uintmax_t>(size),
                            static_cast<std::uintmax_t>(kFloppyImageBytes));
                ++imageProblems;
            }
            // Reading is tried even after a wrong size, so one image can add two problems.
            if (!ReadFloppyImage(image, copy.string(), &error)) {
                std::printf("%s: %s\n", name.c_str(), error.c_str());
                ++imageProblems;
            }
        }
        root = copies.Path().string();
    }
    // Searched again because root may now be the scratch folder, and because the first search is
    // skipped when there are no images or --images is given.
    if (!folders.Find(root, kProfileName, &error)) {
        std::printf("%s\n", error.c_str());
        std::printf("disktool check: the set is not sound: no profile to check it against\n");
        return 1;
    }
    SetCheck check(folders, space);
    // Set before Run, so that the names are in place while it works; the map stays empty when
    // folders are checked.
    check.shownNames = imageNames;
    int problems = check.Run() + imageProblems;
    auto shown = imageNames.find(1);
    // An empty --ca-file is passed on as an empty string, since VerifySignature leaves out -CAfile
    // only then.
    problems += CheckSetupSignature(
        folders, shown != imageNames.end() ? shown->second : folders.Name(1),
        arguments.Text("--ca-file").empty() ? "" : AbsoluteHostPath(arguments.Text("--ca-file")));
    std::string counts = std::to_string(check.DisketteCount()) + " diskette" +
                         (check.DisketteCount() == 1 ? "" : "s") + ", " +
                         std::to_string(check.FileCount()) + " files, " +
                         std::to_string(check.MemberCount()) + " archive members, " +
                         std::to_string(check.ByteCount()) + " bytes";
    if (problems == 0) {
        std::printf("disktool check: the set is sound (%s)\n", counts.c_str());
        return 0;
    }
    std::printf("disktool check: %d problem%s (%s)\n", problems, problems == 1 ? "" : "s",
                counts.c_str());
    return 1;
}
