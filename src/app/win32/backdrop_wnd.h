// CBackdropWnd: the backdrop behind the pages. A maximised window painted as a vertical ramp from
// red at the top to black at the bottom, one row at a time, with the setup title in large white
// letters over a black shadow near its top-left corner. On palette displays it builds its own
// palette with as many shades of the ramp as the display has entries beyond the system's.
// Destroying it ends the run.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/win32/gdi.h"
#include "toolkit/win32/wnd.h"

class CBackdropWnd : public CFrameWnd {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    static constexpr COLORREF kTopColor = RGB(255, 0, 0);
    static constexpr COLORREF kBottomColor = RGB(0, 0, 0);
    static constexpr DWORD kStyle = 0x018B0000;  // maximise, border, system menu, min/max boxes

    // The backdrop of a run with this title; in batch mode it is shown minimised.
    CBackdropWnd(std::string title, bool batchMode)
        : title_(std::move(title)), batchMode_(batchMode) {}

    // Registers the window class and creates the window, shown maximised (minimised in batch
    // mode). False when the window could not be created.
    bool CreateMainWindow();
    // Realises the palette in the window's context; repaints when an entry changed.
    void RealizeBackdropPalette();
    // The backdrop palette; it has no handle on displays without a palette.
    CPalette* GetPalette() const { return palette_.get(); }

    // The colour of client row y of h rows: top + ((bottom - top) * y) / h per channel.
    static COLORREF RampColor(COLORREF top, COLORREF bottom, int y, int height);
    // The palette entries for a display of `size` entries whose system palette is `system`:
    // the system entries, then size - system.size() shades from first towards last. Empty when
    // the display has no entries beyond the system's.
    static std::vector<PALETTEENTRY> RampPaletteEntries(const std::vector<PALETTEENTRY>& system,
                                                        int size, COLORREF first, COLORREF last);

    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The frame window owns itself: it is deleted once its window is gone.
    void PostNcDestroy() override { delete this; }

  private:
    void OnCreate();
    void OnPaint();
    void BuildPalette(HDC dc);
    void DrawTitle(HDC dc);

    std::string title_;
    bool batchMode_;
    std::unique_ptr<CPalette> palette_;
    bool active_ = false;
};
