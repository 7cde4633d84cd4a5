// A font from a size in points, for a device context's resolution (or the screen's when none is
// given).
#pragma once

#include <windows.h>

#include "toolkit/win32/gdi.h"

// Creates the font and attaches it to `font`; false when CreateFontA fails. The height is in
// points; bold gives weight 700, otherwise the default weight. Width, angles and the character
// set are the defaults.
bool MakePointSizeFont(CFont* font, HDC dc, const char* faceName, int points, bool bold,
                       bool italic);
