// A progress bar as a child window: filled from the left (or the top) in the highlight colour,
// with the percentage in its middle, drawn in the window colour over the bar and in the
// highlight colour over the rest, the two halves of the text meeting at the bar's edge.
#pragma once

#include <windows.h>

#include <cstdint>

#include "toolkit/win32/wnd.h"

class GaugeControl : public CWnd {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    GaugeControl(std::uint32_t minimum, std::uint32_t maximum, std::uint32_t position)
        : minimum(minimum), maximum(maximum), position(position) {}

    // Creates the gauge in place of the parent's control `id` (covering that control's client
    // area and taking over its id), or at `rect` when the parent has no such control. The window
    // text is "Gauge".
    bool CreateFromPlaceholder(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Keeps the value within [minimum, maximum]; repaints at once when updateNow is true.
    void SetPos(std::uint32_t value, bool updateNow);

    // Draws a gauge into `rect` of the context. Nothing when maximum equals minimum. The percent
    // is computed in 64 bits, so ranges of any 32-bit size show the right value.
    static void DrawGauge(HDC dc, const RECT& rect, COLORREF first, COLORREF second, bool vertical,
                          std::uint32_t minimum, std::uint32_t maximum, std::uint32_t position);
    // The percentage DrawGauge shows: 0 at or below minimum, 100 at or above maximum.
    static unsigned Percent(std::uint32_t minimum, std::uint32_t maximum, std::uint32_t position);

    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    std::uint32_t minimum;
    std::uint32_t maximum;
    std::uint32_t position;
};
