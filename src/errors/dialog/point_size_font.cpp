/*
 * Converts point sizes to pixels at a device's resolution and hands the resulting font to the
 * caller's CFont.
 */
#include "errors/dialog/point_size_font.h"

bool MakePointSizeFont(CFont* font, HDC dc, const char* faceName, int heightPoints, int bold,
                       int italic, int widthPoints, int escapement, int orientation, int underline,
                       int strikeOut, int charSet, int outPrecision, int clipPrecision, int quality,
                       int pitchAndFamily) {
    HDC memoryDc = nullptr;
    if (dc == nullptr) {
        memoryDc = CreateCompatibleDC(nullptr);
        dc = memoryDc;
    }
    // A negative height asks for the character height without internal leading. For example, 8
    // points at 96 dots per inch is 8 * 96 / 72, rounded to 11, so -11 is passed.
    int height = -MulDiv(heightPoints, GetDeviceCaps(dc, LOGPIXELSY), 72);
    int width = -MulDiv(widthPoints, GetDeviceCaps(dc, LOGPIXELSX), 72);
    // Only the context created here is deleted; a caller's own is left alone.
    if (memoryDc != nullptr) DeleteDC(memoryDc);

    auto lowByte = [](int value) { return static_cast<DWORD>(value & 0xFF); };
    HFONT handle = CreateFontA(height, width, escapement, orientation, bold != 0 ? FW_BOLD : 0,
                               lowByte(italic), lowByte(underline), lowByte(strikeOut),
                               lowByte(charSet), lowByte(outPrecision), lowByte(clipPrecision),
                               lowByte(quality), lowByte(pitchAndFamily), faceName);
    // On failure `font` has not been touched.
    if (handle == nullptr) return false;
    font->Attach(handle);
    return true;
}
