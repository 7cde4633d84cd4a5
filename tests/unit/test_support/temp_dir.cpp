/*
 * Makes a randomly named folder under the host's temporary directory and removes it again in the
 * destructor. The constructor fixes both names of the folder, and the file helpers join the
 * program path with a name and translate the result through os::ToHostPath before they touch the
 * disk.
 */
#include "test_support/temp_dir.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "os/os.h"

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device seed;
    std::mt19937 random(seed());
    fs::path base = fs::temp_directory_path();
    fs::path dir;
    do {
        dir = base / ("tandril-test-" + std::to_string(random()));
    } while (fs::exists(dir));
    fs::create_directories(dir);
    host_ = dir.string();
#ifdef _WIN32
    path_ = host_;
    for (char& c : path_)
        if (c == '/') c = '\\';
    // The separator is needed because file names are appended straight to path_.
    if (path_.back() != '\\') path_ += '\\';
#else
    os::MapDrive('X', host_);
    path_ = "X:\\";
#endif
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Read-only files must become writable before they can be removed on Windows.
    for (auto& entry : fs::recursive_directory_iterator(host_, ignored))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    // The error_code overload leaves an undeletable file behind instead of throwing out of the
    // destructor.
    fs::remove_all(host_, ignored);
}

void TempDir::WriteFile(const std::string& name, const std::string& bytes) const {
    // Binary mode keeps \n from becoming \r\n on Windows.
    std::ofstream out(os::ToHostPath((path_ + name).c_str()), std::ios::binary);
    out << bytes;
}

std::string TempDir::ReadFile(const std::string& name) const {
    // A missing file reads as an empty string, just like an empty one; HostExists tells them
    // apart.
    std::ifstream in(os::ToHostPath((path_ + name).c_str()), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool TempDir::HostExists(const std::string& name) const {
    return fs::exists(os::ToHostPath((path_ + name).c_str()));
}
