#include "disktool/floppy_image.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "disktool/ascii_case.h"

#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace fs = std::filesystem;

std::string VolumeLabelFor(const std::string& label) {
    // DOS keeps a volume label in upper case, in the boot sector and in the root directory alike;
    // mformat upper-cases only the root's copy, and checkers refuse labels that differ.
    return AsciiUpper(label.substr(0, 11));
}

#ifdef _WIN32

bool RunProgram(const std::vector<std::string>& arguments, std::string* error) {
    *error = arguments.front() + " cannot be run by this build of disktool (use the native one)";
    return false;
}

#else

bool RunProgram(const std::vector<std::string>& arguments, std::string* error) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        *error = "cannot make a pipe for " + arguments.front();
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[512];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    if (failed != 0) {
        *error = "cannot run " + arguments.front() + " (is mtools installed?)";
        return false;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        while (!output.empty() && std::isspace(static_cast<unsigned char>(output.back())))
            output.pop_back();
        *error = arguments.front() + " failed" + (output.empty() ? "" : ": " + output);
        return false;
    }
    return true;
}

#endif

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
    if (files.empty()) return true;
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
        if (!item.is_regular_file(failed) || upper.size() < 10 || upper.compare(0, 4, "DISK") ||
            upper.compare(upper.size() - 4, 4, ".IMG"))
            continue;
        std::string digits = upper.substr(4, upper.size() - 8);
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
