// disktool init FOLDER: writes a starting manifest for a product folder, one that build takes as
// it is: one group, every file below FOLDER in one archive with the methods chosen per member,
// destination 0 named after the folder (build makes the subfolders' destinations), and the
// product's program as the Program Manager item when FOLDER holds it.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "disktool/ascii_case.h"
#include "disktool/commands.h"
#include "disktool/part_finder.h"
#include "resources/string_table.h"

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "disktool init: %s\n", message.c_str());
    return 1;
}

// A short DOS name from the folder's: letters and digits in upper case, at most eight.
std::string ShortName(const std::string& folderName) {
    std::string name;
    for (char c : AsciiUpper(folderName))
        if (std::isalnum(static_cast<unsigned char>(c)) && name.size() < 8) name += c;
    return name.empty() ? "PRODUCT" : name;
}

// The product's program directly in FOLDER, in the case the folder holds it; empty when absent.
std::string FindProductExe(const fs::path& folder) {
    const std::string wanted = AsciiUpper(LoadResourceString(IDS_PRODUCT_EXE));
    std::error_code failed;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, failed))
        if (entry.is_regular_file(failed) && AsciiUpper(entry.path().filename().string()) == wanted)
            return entry.path().filename().string();
    return std::string();
}

bool Inside(const fs::path& path, const fs::path& folder) {
    auto [end, ignored] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    (void)ignored;
    return end == folder.end();
}

}  // namespace

int RunInit(const ParsedArguments& arguments) {
    std::error_code failed;
    fs::path folder = fs::path(AbsoluteHostPath(arguments.Operand(0))).lexically_normal();
    if (folder.has_filename() == false) folder = folder.parent_path();
    if (!fs::is_directory(folder, failed)) return Fail(folder.string() + " is not a folder");
    std::string output = arguments.Text("--output");
    fs::path manifestFolder = output.empty() ? fs::current_path(failed)
                                             : fs::path(AbsoluteHostPath(output)).parent_path();
    if (!output.empty()) {
        if (fs::exists(AbsoluteHostPath(output), failed)) return Fail(output + " exists already");
        // A manifest inside the folder would become a file of the product.
        if (Inside(fs::path(AbsoluteHostPath(output)).lexically_normal(), folder))
            return Fail("write the manifest outside " + folder.string() +
                        ", or it becomes a file of the product");
    }
    std::string source = folder.lexically_relative(manifestFolder).generic_string();
    if (source.empty()) source = folder.generic_string();
    if (source.back() != '/') source += '/';

    // The folder's name is the title; '|' and ';' would end a field of the manifest.
    std::string title = folder.filename().string();
    for (char& c : title)
        if (c == '|' || c == ';') c = '-';
    std::string shortName = ShortName(title);
    std::string productExe = FindProductExe(folder);
    std::ostringstream text;
    text << "; Manifest for the product in " << folder.generic_string()
         << ", written by disktool init.\n"
            "; Build it with: disktool build MANIFEST OUTDIR (see disktool-manifest(5)).\n"
            "[set]\n"
            "; capacity = 1457664: the bytes of a 1.44 MB diskette, the default\n"
            "; setup = SETUP.EXE: the setup program for DISK01\n"
            "[diskettes]\n"
         << "1 = " << title << " Disk 1\n"
         << "[destinations]\n"
         << "; build adds a destination for each subfolder\n"
         << "0 = \\" << shortName << " | -1\n"
         << "[groups]\n"
         << "Program = " << title << " | All files of " << title << " | 1 | 1 | 1\n";
    if (!productExe.empty())
        text << "[targets]\n" << productExe << " = 0 | -1 | 0 | " << title << " | |\n";
    text << "[files]\n" << source << " = Program | 0 | " << shortName << ".AR1 | auto\n";

    if (output.empty()) {
        std::fputs(text.str().c_str(), stdout);
        return 0;
    }
    std::ofstream out(AbsoluteHostPath(output), std::ios::binary);
    out << text.str();
    out.close();
    if (out.fail()) return Fail("cannot write " + output);
    std::printf("wrote %s\n", output.c_str());
    return 0;
}
