// removal_fixture: makes the state an install leaves behind, with the setup's own writers, so that
// a removal can be tested without running the install. It reads a description (one command per
// line, words as in the robot's scripts):
//
//   destination ID RELATIVE PARENT DIRECTORY   a destination of the log (DIRECTORY in directory
//   form) group NAME                                 a file group file GROUP NAME ID [INSTALLED]
//   creates the file in destination ID and logs it; a file
//                                              of the System directory (-3) gets one more use count
//   logged GROUP NAME ID                       logs a file that is not on disk
//   many GROUP COUNT ID                        logs COUNT files MISS0000.TXT... that are not on
//   disk target PROGRAM TITLE PATH                  a program item (written back with its path)
//   register DIRECTORY SETUP_NAME              App Paths, Uninstall entry and install root
//   items GROUP_NAME                           creates the program items of the targets (DDE)
//   nolog                                      writes no tables into the log (a log without
//                                              destinations)
//
// The tables are written into the log (the Windows directory's mvktd.log) at the end, as the
// install's write-back does. Exit code 0 on success, 1 on a bad description.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/uninstall_log.h"
#include "paths/disk_actions.h"
#include "register/shared_dll_count.h"
#include "paths/install_path.h"
#include "profile/destination_map.h"
#include "profile/file_group.h"
#include "profile/target_map.h"
#include "register/program_items.h"
#include "register/registration.h"
#include "robot/script.h"
#include "toolkit/exceptions.h"

namespace {

struct Fixture {
    DestinationMap destinations;
    FileGroupMap groups;
    TargetMap targets;
    InstallPath log = disk::StartingFolder(PathKind::WindowsDirectory);
    bool writeTables = true;
};

std::int16_t Id(const std::string& word) {
    return static_cast<std::int16_t>(std::atoi(word.c_str()));
}

InstallPath FilePath(const Fixture& fixture, const std::string& name, std::int16_t id) {
    InstallPath path(fixture.destinations.GetPath(id));
    path.SetFileName(name);
    return path;
}

bool CreateFileWithText(const InstallPath& path) {
    InstallPath folder(path);
    folder.SetFileName("");
    disk::MakeDirectory(folder, true);
    HANDLE file =
        CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const char text[] = "installed by the removal fixture\r\n";
    DWORD written = 0;
    WriteFile(file, text, sizeof text - 1, &written, nullptr);
    CloseHandle(file);
    return true;
}

void LogFile(const Fixture& fixture, const std::string& group, const InstallPath& path,
             std::int16_t id, bool installed) {
    WriteLogRecord(fixture.log, group, path, id, installed, false);
    if (id == DestinationMap::kSystemId) {
        SharedDllCount count(path.Text());
        count.Increment();
    }
}

bool Run(Fixture& fixture, const std::vector<std::string>& w) {
    const std::string& command = w[0];
    if (command == "destination" && w.size() == 5) {
        fixture.destinations.SetRelative(Id(w[1]), w[2], Id(w[3]));
        fixture.destinations.SetPath(Id(w[1]), w[4]);
    } else if (command == "group" && w.size() == 2) {
        auto group = std::make_unique<FileGroup>();
        group->name = w[1];
        group->type2 = 1;
        fixture.groups.Add(std::move(group));
    } else if (command == "file" && (w.size() == 4 || w.size() == 5)) {
        InstallPath path = FilePath(fixture, w[2], Id(w[3]));
        if (!CreateFileWithText(path)) {
            std::fprintf(stderr, "removal_fixture: cannot create %s\n", path.Text().c_str());
            return false;
        }
        LogFile(fixture, w[1], path, Id(w[3]), w.size() < 5 || w[4] != "0");
    } else if (command == "logged" && w.size() == 4) {
        LogFile(fixture, w[1], FilePath(fixture, w[2], Id(w[3])), Id(w[3]), true);
    } else if (command == "many" && w.size() == 4) {
        int count = std::atoi(w[2].c_str());
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "MISS%04d.TXT", i);
            LogFile(fixture, w[1], FilePath(fixture, name, Id(w[3])), Id(w[3]), true);
        }
    } else if (command == "target" && w.size() == 4) {
        auto target = std::make_unique<Target>();
        target->name = InstallPath(w[3]).GetFileName();
        target->itemTitle = w[2];
        target->programPath = w[3];
        fixture.targets.Add(std::move(target));
    } else if (command == "register" && w.size() == 3) {
        RegisterProduct(InstallPath(w[1]), w[2], "mvktd.exe", "MVK Tandril");
    } else if (command == "items" && w.size() == 2) {
        ProgramItemsRun run;
        run.targets = &fixture.targets;
        run.groupName = w[1];
        run.installDirectory = fixture.destinations.GetPath(0);
        CreateProgramItems(run);
    } else if (command == "nolog" && w.size() == 1) {
        fixture.writeTables = false;
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: removal_fixture DESCRIPTION\n");
        return 1;
    }
    std::vector<ScriptLine> lines;
    std::string error;
    if (!ReadScript(argv[1], &lines, &error)) {
        std::fprintf(stderr, "removal_fixture: %s\n", error.c_str());
        return 1;
    }
    Fixture fixture;
    fixture.log.SetFileName("mvktd.log");
    try {
        for (const ScriptLine& line : lines) {
            if (!Run(fixture, line.words)) {
                std::fprintf(stderr, "removal_fixture: line %d not understood\n", line.number);
                return 1;
            }
        }
    } catch (CException* e) {
        std::fprintf(stderr, "removal_fixture: exception %s\n", e->GetRuntimeClass()->className);
        e->Delete();
        return 1;
    }
    if (fixture.writeTables) {
        fixture.destinations.Save(fixture.log);
        fixture.groups.Save(fixture.log);
        fixture.targets.Save(fixture.log);
    }
    return 0;
}
