/*
 * Builds full paths in the System or Windows directory and hands them to WinExec or
 * LoadLibraryExA. SystemFilePath is the shared first step: its empty result stops RunSystemProgram
 * and LoadSystemLibrary before anything is started or loaded. Functions that may be absent are
 * looked up by name in modules already in the process, so a missing one turns that step into a
 * no-op.
 */
#include "toolkit/win32/system_program.h"

#include <windows.h>

std::string SystemFilePath(SystemFolder folder, const std::string& fileName) {
    char buffer[MAX_PATH];
    UINT length = folder == SystemFolder::System ? GetSystemDirectoryA(buffer, sizeof buffer)
                                                 : GetWindowsDirectoryA(buffer, sizeof buffer);
    // On success the length leaves out the terminating null; when the buffer is too small it is
    // the size needed instead, so MAX_PATH or more means the buffer holds no usable path.
    if (length == 0 || length >= sizeof buffer) return std::string();
    std::string path(buffer, length);
    if (path.back() != '\\') path += '\\';
    return path + fileName;
}

std::string QuoteProgramPath(const std::string& path) {
    // The size test keeps a lone quote character from counting as both the opening and the closing
    // quote.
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
    // WinExec reports errors as values up to 31; a larger value means the program was started.
    return WinExec(command.c_str(), SW_SHOW) > 31;
}

namespace {

template <typename F>
F KernelFunction(const char* name) {
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    return kernel != nullptr
               ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(kernel, name)))
               : nullptr;
}

}  // namespace

void RestrictLibrarySearch() {
    // Both calls are missing from older systems, so they are looked up rather than imported.
    using DefaultDirectories = BOOL(WINAPI*)(DWORD);
    using DllDirectory = BOOL(WINAPI*)(LPCSTR);
    if (auto setDefault = KernelFunction<DefaultDirectories>("SetDefaultDllDirectories"))
        setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (auto setDirectory = KernelFunction<DllDirectory>("SetDllDirectoryA")) setDirectory("");
}

HMODULE LoadSystemLibrary(const std::string& fileName) {
    std::string path = SystemFilePath(SystemFolder::System, fileName);
    if (path.empty()) return nullptr;
    // The error mode belongs to the whole process, so the old one is put back on the way out,
    // after GetLastError has been read.
    UINT previousMode = SetErrorMode(SEM_NOOPENFILEERRORBOX | SEM_FAILCRITICALERRORS);
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // A system without the search flags refuses them: its imports are then looked for in the
    // library's own folder, the System directory, first.
    if (module == nullptr && GetLastError() == ERROR_INVALID_PARAMETER)
        module = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    SetErrorMode(previousMode);
    return module;
}

void DisableInputMethods() {
    HMODULE imm = GetModuleHandleA("imm32.dll");
    if (imm == nullptr) return;
    using DisableFunction = BOOL(WINAPI*)(DWORD);
    auto disable = reinterpret_cast<DisableFunction>(GetProcAddress(imm, "ImmDisableIME"));
    // A thread id of -1 stands for every thread of the process.
    if (disable != nullptr) disable(static_cast<DWORD>(-1));
}
