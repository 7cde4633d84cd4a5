/*
 * Paints a percentage bar with two opaque text calls that share one dividing edge, so the caption
 * changes colour exactly where the bar ends. SetPos clamps and stores a value, then invalidates
 * the window; the WM_PAINT branch of OnMessage passes the stored range and the current system
 * colours to DrawGauge, which takes its fraction from Percent. Percent and DrawGauge are static
 * and read no member, so they also serve a caller that has only a device context.
 */
#include "app/win32/gauge_control.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "toolkit/win32/gdi.h"

const CRuntimeClass GaugeControl::runtimeClass = {"GaugeControl", &CWnd::runtimeClass};

bool GaugeControl::CreateFromPlaceholder(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    RECT place = rect;
    HWND parentWindow = parent != nullptr ? parent->m_hWnd : nullptr;
    if (parentWindow != nullptr) {
        HWND placeholder = GetDlgItem(parentWindow, static_cast<int>(id));
        if (placeholder != nullptr) {
            GetClientRect(placeholder, &place);
            // A client rectangle starts at 0,0 of the placeholder itself; mapping both corners
            // gives the parent coordinates a child window is placed by. This has to happen while
            // the placeholder still exists.
            MapWindowPoints(placeholder, parentWindow, reinterpret_cast<POINT*>(&place), 2);
            ::DestroyWindow(placeholder);
        }
    }
    return Create(nullptr, "Gauge", style, place, parentWindow, id);
}

void GaugeControl::SetPos(std::uint32_t value, bool updateNow) {
    // With a range of 10 to 50, a value of 70 is stored as 50 and 3 as 10.
    position = std::max(std::min(value, maximum), minimum);
    if (m_hWnd == nullptr) return;
    // No erase is requested, because the two rectangles of DrawGauge together cover the client
    // area.
    InvalidateRect(m_hWnd, nullptr, FALSE);
    if (updateNow) UpdateWindow(m_hWnd);
}

unsigned GaugeControl::Percent(std::uint32_t minimum, std::uint32_t maximum,
                               std::uint32_t position) {
    if (maximum <= minimum || position <= minimum) return 0;
    if (position >= maximum) return 100;
    // For 0 to 3000000000 at 1500000000 the product is 150000000000, too large for 32 bits, and
    // the division gives 50. Fractions are dropped: 999 of 1000 shows 99.
    std::uint64_t done = static_cast<std::uint64_t>(position - minimum) * 100u;
    return static_cast<unsigned>(done / (maximum - minimum));
}

void GaugeControl::DrawGauge(HDC dc, const RECT& rect, COLORREF first, COLORREF second,
                             bool vertical, std::uint32_t minimum, std::uint32_t maximum,
                             std::uint32_t position) {
    if (maximum == minimum) return;
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    int percent = static_cast<int>(Percent(minimum, maximum, position));

    char text[16];
    std::snprintf(text, sizeof text, "%d%%", percent);
    int length = static_cast<int>(std::strlen(text));
    SIZE extent = {0, 0};
    GetTextExtentPoint32A(dc, text, length, &extent);
    // With centred alignment x is the middle of the text, so only the height of the measured
    // extent is needed.
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    int x = width / 2;
    int y = (height - extent.cy) / 2;

    RECT filled = rect;
    if (vertical) {
        filled.bottom = rect.top + (height * percent) / 100;
    } else {
        // A width of 200 at 37 percent puts the edge 74 pixels from the left; the second rectangle
        // starts at that same edge, leaving neither gap nor overlap.
        filled.right = rect.left + (width * percent) / 100;
    }
    SetTextColor(dc, first);
    SetBkColor(dc, second);
    ExtTextOutA(dc, x, y, ETO_CLIPPED | ETO_OPAQUE, &filled, text, static_cast<UINT>(length),
                nullptr);

    RECT rest = rect;
    if (vertical) {
        rest.top = filled.bottom;
    } else {
        rest.left = filled.right;
    }
    SetTextColor(dc, second);
    SetBkColor(dc, first);
    ExtTextOutA(dc, x, y, ETO_CLIPPED | ETO_OPAQUE, &rest, text, static_cast<UINT>(length),
                nullptr);
}

bool GaugeControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message != WM_PAINT) return CWnd::OnMessage(message, wParam, lParam, result);
    CPaintDC dc(m_hWnd);
    RECT client;
    GetClientRect(m_hWnd, &client);
    DrawGauge(dc, client, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_HIGHLIGHT), false, minimum,
              maximum, position);
    *result = 0;
    return true;
}
