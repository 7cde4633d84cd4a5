// A font from a size in points, for a device context's resolution (or the screen's when none is
// given).
#pragma once

#include <windows.h>

#include "toolkit/win32/gdi.h"

// Creates the font and attaches it to `font`; false when CreateFontA fails. Height and width are
// in points (a width of 0 is the default width); bold gives weight 700, otherwise the default
// weight. The byte-sized values are taken as their low byte.
bool MakePointSizeFont(CFont* font, HDC dc, const char* faceName, int heightPoints, int bold,
                       int italic, int widthPoints, int escapement, int orientation, int underline,
                       int strikeOut, int charSet, int outPrecision, int clipPrecision, int quality,
                       int pitchAndFamily);
