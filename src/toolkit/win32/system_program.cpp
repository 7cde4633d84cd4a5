#include "toolkit/win32/system_program.h"

#include <windows.h>

std::string SystemFilePath(SystemFolder folder, const std::string& fileName) {
    char buffer[MAX_PATH];
    UINT length = folder == SystemFolder::System ? GetSystemDirectoryA(buffer, sizeof buffer)
                                                 : GetWindowsDirectoryA(buffer, sizeof buffer);
    if (length == 0 || length >= sizeof buffer) return std::string();
    std::string path(buffer, length);
    if (path.back() != '\\') path += '\\';
    return path + fileName;
}

std::string QuoteProgramPath(const std::string& path) {
    bool quoted = path.size() >= 2 && path.front() == '"' && path.back() == '"';
    if (quoted || path.find(' ') == std::string::npos) return path;
    return "\"" + path + "\"";
}

std::string ProgramCommand(const std::string& programPath, const std::string& arguments) {
    return QuoteProgramPath(programPath) + arguments;
}

bool RunSystemProgram(SystemFolder folder, const std::string& fileName,
                      const std::string& arguments) {
    std::string program = SystemFilePath(folder, fileName);
    if (program.empty()) return false;
    std::string command = ProgramCommand(program, arguments);
    return WinExec(command.c_str(), SW_SHOW) > 31;
}
