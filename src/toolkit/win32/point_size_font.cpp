/*
 * Turns a size in points into a font handle at a device's resolution and hands it to the caller's
 * CFont, which then owns it.
 */
#include "toolkit/win32/point_size_font.h"

bool MakePointSizeFont(CFont* font, HDC dc, const char* faceName, int points, bool bold,
                       bool italic) {
    HDC memoryDc = nullptr;
    if (dc == nullptr) {
        memoryDc = CreateCompatibleDC(nullptr);
        dc = memoryDc;
    }
    // A negative height sets the character height, not the cell height: 12 points at 96 pixels per
    // inch give -16.
    int height = -MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72);
    if (memoryDc != nullptr) DeleteDC(memoryDc);

    HFONT handle = CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : 0, italic ? TRUE : FALSE, FALSE,
                               FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, faceName);
    if (handle == nullptr) return false;
    font->Attach(handle);
    return true;
}
