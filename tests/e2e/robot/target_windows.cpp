#include "target_windows.h"

#include <cstring>

bool MatchPattern(const char* pattern, const char* text) {
    // Iterative glob with backtracking to the last '*'.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*text != '\0') {
        if (*pattern == '*') {
            star = pattern++;
            resume = text;
        } else if (*pattern == '?' || *pattern == *text) {
            ++pattern;
            ++text;
        } else if (star != nullptr) {
            pattern = star + 1;
            text = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

std::string WindowText(HWND hwnd) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) {
        return std::string();
    }
    std::string text(static_cast<size_t>(length) + 1, '\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutA(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]),
                             SMTO_ABORTIFHUNG, 2000, &copied)) {
        return std::string();
    }
    text.resize(static_cast<size_t>(copied));
    return text;
}

namespace {

struct ChildSearch {
    int id;
    const std::string* pattern;
    HWND found;
};

BOOL CALLBACK MatchChild(HWND hwnd, LPARAM lParam) {
    ChildSearch* search = reinterpret_cast<ChildSearch*>(lParam);
    int id = static_cast<short>(GetDlgCtrlID(hwnd));
    int wanted = static_cast<short>(search->id);
    if (id != wanted) return TRUE;
    if (!search->pattern->empty() &&
        !MatchPattern(search->pattern->c_str(), WindowText(hwnd).c_str())) {
        return TRUE;
    }
    search->found = hwnd;
    return FALSE;
}

struct TopSearch {
    DWORD processId;
    const std::string* caption;
    int id;
    const std::string* pattern;
    bool mainWindow;
    HWND found;
    bool sized = false;  // any dialog with a width and a height, whatever its caption
};

BOOL CALLBACK MatchTopLevel(HWND hwnd, LPARAM lParam) {
    TopSearch* search = reinterpret_cast<TopSearch*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(hwnd, &processId);
    if (processId != search->processId || !IsWindowVisible(hwnd)) return TRUE;
    char className[64] = {};
    GetClassNameA(hwnd, className, sizeof className);
    if (search->mainWindow) {
        if (std::strncmp(className, "TandrilWnd", 10) != 0) return TRUE;
        search->found = hwnd;
        return FALSE;
    }
    if (std::strcmp(className, "#32770") != 0) return TRUE;
    if (search->sized) {
        RECT rect = {};
        GetWindowRect(hwnd, &rect);
        if (rect.right <= rect.left || rect.bottom <= rect.top) return TRUE;
        search->found = hwnd;
        return FALSE;
    }
    char caption[256] = {};
    GetWindowTextA(hwnd, caption, sizeof caption);
    if (*search->caption != caption) return TRUE;
    if (search->id != 0 && FindChild(hwnd, search->id, *search->pattern) == nullptr) return TRUE;
    search->found = hwnd;
    return FALSE;
}

}  // namespace

HWND FindChild(HWND parent, int id, const std::string& pattern) {
    ChildSearch search = {id, &pattern, nullptr};
    EnumChildWindows(parent, &MatchChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindDialog(DWORD processId, const std::string& caption, int id, const std::string& pattern) {
    TopSearch search = {processId, &caption, id, &pattern, false, nullptr};
    EnumWindows(&MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindMainWindow(DWORD processId) {
    std::string none;
    TopSearch search = {processId, &none, 0, &none, true, nullptr};
    EnumWindows(&MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindSizedDialog(DWORD processId) {
    std::string none;
    TopSearch search = {processId, &none, 0, &none, false, nullptr, true};
    EnumWindows(&MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
