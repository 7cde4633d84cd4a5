#include "disktool/floppy_image.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "disktool/ascii_case.h"
#include "disktool/host_program.h"

namespace fs = std::filesystem;

std::string VolumeLabelFor(const std::string& label) {
    // DOS keeps a volume label in upper case, in the boot sector and in the root directory alike;
    // mformat upper-cases only the root's copy, and checkers refuse labels that differ.
    return AsciiUpper(label.substr(0, 11));
}

bool RunProgram(const std::vector<std::string>& arguments, std::string* error) {
    std::string output;
    int code = RunHostProgram(arguments, &output);
    if (code < 0) {
#ifdef _WIN32
        *error =
            arguments.front() + " cannot be run by this build of disktool (use the native one)";
#else
        *error = "cannot run " + arguments.front() + " (is mtools installed?)";
#endif
        return false;
    }
    if (code != 0) {
        while (!output.empty() && std::isspace(static_cast<unsigned char>(output.back())))
            output.pop_back();
        *error = arguments.front() + " failed" + (output.empty() ? "" : ": " + output);
        return false;
    }
    return true;
}

bool WriteFloppyImage(const std::string& image, const std::string& label, const std::string& folder,
                      std::string* error) {
    // mformat takes the geometry of a 1.44 MB diskette (-f 1440) and creates the image (-C).
    std::vector<std::string> format = {"mformat", "-C", "-f", "1440", "-i", image};
    std::string volume = VolumeLabelFor(label);
    if (!volume.empty()) {
        format.push_back("-v");
        format.push_back(volume);
    }
    format.push_back("::");
    if (!RunProgram(format, error)) return false;

    std::vector<std::string> files;
    std::error_code failed;
    for (const fs::directory_entry& item : fs::directory_iterator(folder, failed))
        if (item.is_regular_file(failed)) files.push_back(item.path().string());
    if (failed) {
        *error = "cannot read " + folder;
        return false;
    }
    // An empty folder leaves a formatted, empty image; mcopy would have no source to copy.
    if (files.empty()) return true;
    // Directory order is unspecified, so sorting keeps the copy order the same from run to run.
    std::sort(files.begin(), files.end());
    // -m keeps each file's modification time; -o never asks about a name already there.
    std::vector<std::string> copy = {"mcopy", "-m", "-o", "-i", image};
    copy.insert(copy.end(), files.begin(), files.end());
    copy.push_back("::/");
    return RunProgram(copy, error);
}

bool ReadFloppyImage(const std::string& image, const std::string& folder, std::string* error) {
    std::string listingError;
    // An empty diskette: mcopy fails on the pattern that matches nothing.
    if (!RunProgram({"mdir", "-b", "-i", image, "::/*"}, &listingError)) return true;
    return RunProgram({"mcopy", "-m", "-n", "-i", image, "::/*", folder + "/"}, error);
}

std::vector<std::pair<int, std::string>> FindFloppyImages(const std::string& setFolder) {
    std::vector<std::pair<int, std::string>> images;
    std::error_code failed;
    for (const fs::directory_entry& item : fs::directory_iterator(setFolder, failed)) {
        std::string name = item.path().filename().string();
        std::string upper = AsciiUpper(name);
        // Ten characters is the shortest match, as in DISK03.IMG, and keeps the size arithmetic
        // here and below from going negative. For that name the digits are the 10 - 8 = 2
        // characters from position 4, "03", giving number 3.
        if (!item.is_regular_file(failed) || upper.size() < 10 || upper.compare(0, 4, "DISK") ||
            upper.compare(upper.size() - 4, 4, ".IMG"))
            continue;
        std::string digits = upper.substr(4, upper.size() - 8);
        // At most three digits, so stoi cannot overflow.
        if (digits.size() < 2 || digits.size() > 3 ||
            !std::all_of(digits.begin(), digits.end(),
                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            continue;
        int number = std::stoi(digits);
        if (number > 0) images.emplace_back(number, item.path().string());
    }
    std::sort(images.begin(), images.end());
    return images;
}
