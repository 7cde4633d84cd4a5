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
            // On a mismatch the last star takes in one more character and matching restarts after
            // it: with *ab and aab, b fails against the second a, then resume moves to index 1 and
            // ab matches.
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
    // The timeout keeps a hung program from blocking the robot; a failure reads as an empty
    // string, the same as a window with no text.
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

// Reads the text without sending a message, so it works while the window's thread is suspended,
// when WindowText could only time out. Text past 1023 characters is cut.
std::string StoredText(HWND hwnd) {
    WCHAR wide[1024] = {};
    int length = InternalGetWindowText(hwnd, wide, 1024);
    char text[2048] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, length, text, sizeof text - 1, nullptr, nullptr);
    return text;
}

namespace {

// Copies a part of the screen as 32-bit pixels, top row first.
bool CopyScreen(int x, int y, int width, int height, std::vector<DWORD>* pixels) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool copied = false;
    if (bitmap != nullptr) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        if (BitBlt(memory, 0, 0, width, height, screen, x, y, SRCCOPY)) {
            const DWORD* first = static_cast<const DWORD*>(bits);
            pixels->assign(first, first + static_cast<size_t>(width) * height);
            copied = true;
        }
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return copied;
}

unsigned long ChecksumStep(unsigned long checksum, DWORD pixel) {
    return checksum * 31 + (pixel & 0xFFFFFF);
}

}  // namespace

bool ScreenCopy::Take() {
    width_ = GetSystemMetrics(SM_CXSCREEN);
    height_ = GetSystemMetrics(SM_CYSCREEN);
    if (width_ <= 0 || height_ <= 0 || !CopyScreen(0, 0, width_, height_, &pixels_)) {
        pixels_.clear();
        return false;
    }
    return true;
}

unsigned long ScreenCopy::Checksum(const RECT& area) const {
    if (pixels_.empty() || area.left < 0 || area.top < 0 || area.right > width_ ||
        area.bottom > height_ || area.right <= area.left || area.bottom <= area.top)
        return 0;
    unsigned long checksum = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            checksum = ChecksumStep(checksum, pixels_[static_cast<size_t>(y) * width_ + x]);
    return checksum;
}

ScreenLook LookAt(HWND dialog) {
    ScreenLook look;
    RECT client;
    if (!GetClientRect(dialog, &client)) return look;
    POINT origin = {0, 0};
    ClientToScreen(dialog, &origin);
    int width = client.right, height = client.bottom;
    if (width <= 0 || height <= 0) return look;
    look.area = {origin.x, origin.y, origin.x + width, origin.y + height};
    POINT middle = {origin.x + width / 2, origin.y + height / 2};
    HWND top = WindowFromPoint(middle);
    look.uncovered = top != nullptr && GetAncestor(top, GA_ROOT) == dialog;
    std::vector<DWORD> pixels;
    if (!CopyScreen(origin.x, origin.y, width, height, &pixels)) return look;
    long lightCount = 0, darkCount = 0, total = static_cast<long>(width) * height;
    for (DWORD pixel : pixels) {
        DWORD p = pixel & 0xFFFFFF;
        look.checksum = ChecksumStep(look.checksum, p);
        int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        int low = r < g ? (r < b ? r : b) : (g < b ? g : b);
        int high = r > g ? (r > b ? r : b) : (g > b ? g : b);
        if (low >= 160 && high - low <= 16) ++lightCount;
        if (r + g + b < 150) ++darkCount;
    }
    look.painted = lightCount * 3 > total && darkCount > 200;
    return look;
}

namespace {

struct ChildSearch {
    int id;
    const std::string* pattern;
    bool stored;
    HWND found;
};

BOOL CALLBACK MatchChild(HWND hwnd, LPARAM lParam) {
    ChildSearch* search = reinterpret_cast<ChildSearch*>(lParam);
    // Both ids are cut to 16 signed bits, so a wanted -1 matches a control that reports 65535.
    int id = static_cast<short>(GetDlgCtrlID(hwnd));
    int wanted = static_cast<short>(search->id);
    if (id != wanted) return TRUE;
    if (!search->pattern->empty() &&
        !MatchPattern(search->pattern->c_str(),
                      (search->stored ? StoredText(hwnd) : WindowText(hwnd)).c_str())) {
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
    bool stored;
    bool mainWindow;
    HWND found;
    bool sized = false;  // any dialog with a width and a height, whatever its caption
};

BOOL CALLBACK MatchTopLevel(HWND hwnd, LPARAM lParam) {
    TopSearch* search = reinterpret_cast<TopSearch*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(hwnd, &processId);
    if ((search->processId != 0 && processId != search->processId) || !IsWindowVisible(hwnd))
        return TRUE;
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
    if (search->id != 0 && FindChild(hwnd, search->id, *search->pattern, search->stored) == nullptr)
        return TRUE;
    search->found = hwnd;
    return FALSE;
}

}  // namespace

HWND FindChild(HWND parent, int id, const std::string& pattern, bool stored) {
    ChildSearch search = {id, &pattern, stored, nullptr};
    EnumChildWindows(parent, &MatchChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindDialog(DWORD processId, const std::string& caption, int id, const std::string& pattern,
                bool stored) {
    TopSearch search = {processId, &caption, id, &pattern, stored, false, nullptr};
    EnumWindows(&MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindMainWindow(DWORD processId) {
    std::string none;
    TopSearch search = {processId, &none, 0, &none, false, true, nullptr};
    EnumWindows(&MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindSizedDialog(DWORD processId) {
    std::string none;
    TopSearch search = {processId, &none, 0, &none, false, false, nullptr, true};
    EnumWindows(&MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
