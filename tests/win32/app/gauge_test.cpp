/*
 * Checks the progress gauge in three ways: what it draws, how it computes percentage and position,
 * and how it replaces a placeholder control on a dialog page. Drawing goes to an off-screen Canvas
 * through the static DrawGauge, so no window is needed and single pixels can be read back. The
 * last test creates a real page and gauge, and compares screen positions taken before and after
 * the replacement.
 */
#include <gtest/gtest.h>

#include "app/win32/gauge_control.h"
#include "resource_ids.h"
#include "test_support.h"
#include "toolkit/win32/dialog.h"

namespace {

const COLORREF kWindow = RGB(255, 255, 255);
const COLORREF kHighlight = RGB(0, 0, 128);
// Differs from both gauge colours, so pixels that the drawing left alone can be counted.
const COLORREF kUntouched = RGB(255, 0, 255);

// A 32-bit memory bitmap to draw into and read back.
class Canvas {
  public:
    Canvas(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height makes the bitmap top-down: row 0 is the top row, which the indexing in
        // At relies on.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        // At 32 bits a pixel the rows need no padding, so a row is exactly width_ DWORDs long.
        info.bmiHeader.biBitCount = 32;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_),
                                   nullptr, 0);
        previous_ = SelectObject(dc_, bitmap_);
        RECT all = {0, 0, width, height};
        HBRUSH brush = CreateSolidBrush(kUntouched);
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
    }
    ~Canvas() {
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back in first.
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC Dc() const { return dc_; }
    COLORREF At(int x, int y) const {
        // GDI may batch drawing calls; the flush makes sure they have reached the bitmap before
        // its memory is read.
        GdiFlush();
        DWORD pixel = bits_[y * width_ + x];
        // The bitmap stores red in the third byte, a COLORREF in the lowest. kHighlight is
        // 0x00000080 in the bitmap but 0x00800000 as a COLORREF.
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }
    // Counts over the full height; `right` itself is not included.
    int Count(COLORREF colour, int left, int right) const {
        int count = 0;
        for (int y = 0; y < height_; ++y) {
            for (int x = left; x < right; ++x)
                count += At(x, y) == colour;
        }
        return count;
    }

  private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
    DWORD* bits_ = nullptr;
};

}  // namespace

TEST(Gauge, DrawsTheBarAndTheTextSplitAtTheBarsEdge) {
    Canvas canvas(200, 24);
    RECT rect = {0, 0, 200, 24};
    GaugeControl::DrawGauge(canvas.Dc(), rect, kWindow, kHighlight, false, 0, 200, 90);
    // 45 %: the first 90 columns are the bar, the rest the window colour.
    EXPECT_EQ(canvas.At(0, 0), kHighlight);
    EXPECT_EQ(canvas.At(89, 0), kHighlight);
    EXPECT_EQ(canvas.At(90, 0), kWindow);
    EXPECT_EQ(canvas.At(199, 23), kWindow);
    // No pixel keeps the canvas colour, so the bar and the rest together cover the whole
    // rectangle.
    EXPECT_EQ(canvas.Count(kUntouched, 0, 200), 0);
    // "45%" is centred at column 100: its part right of the edge is highlight on window; any part
    // left of it would be window on highlight.
    int textOverRest = canvas.Count(kHighlight, 90, 200);
    // Right of the edge the rest is in the window colour, so highlight pixels there can only
    // belong to the text.
    EXPECT_GT(textOverRest, 10);
    EXPECT_EQ(canvas.Count(kHighlight, 140, 200), 0);  // far right of the text: plain rest
}

TEST(Gauge, VerticalGaugesFillFromTheTop) {
    Canvas canvas(40, 100);
    RECT rect = {0, 0, 40, 100};
    // 90 of 200 over a height of 100 gives 45 rows, 0 to 44.
    GaugeControl::DrawGauge(canvas.Dc(), rect, kWindow, kHighlight, true, 0, 200, 90);
    EXPECT_EQ(canvas.At(0, 0), kHighlight);
    EXPECT_EQ(canvas.At(0, 44), kHighlight);
    EXPECT_EQ(canvas.At(0, 45), kWindow);
    EXPECT_EQ(canvas.At(39, 99), kWindow);
}

TEST(Gauge, AnEmptyRangeDrawsNothing) {
    Canvas canvas(50, 10);
    RECT rect = {0, 0, 50, 10};
    // With equal limits there is no range to divide by; all 50 x 10 = 500 pixels stay as they
    // were.
    GaugeControl::DrawGauge(canvas.Dc(), rect, kWindow, kHighlight, false, 7, 7, 7);
    EXPECT_EQ(canvas.Count(kUntouched, 0, 50), 500);
}

TEST(Gauge, PercentAndPositionStayInRange) {
    EXPECT_EQ(GaugeControl::Percent(0, 200, 90), 45u);
    EXPECT_EQ(GaugeControl::Percent(50, 150, 10), 0u);
    EXPECT_EQ(GaugeControl::Percent(50, 150, 500), 100u);
    // Ranges beyond 42,949,672 units would overflow a 32-bit product.
    EXPECT_EQ(GaugeControl::Percent(0, 4000000000u, 2000000000u), 50u);
    // 99.999999 % is rounded down, so 100 appears only when the position reaches the upper limit.
    EXPECT_EQ(GaugeControl::Percent(0, 100000000u, 99999999u), 99u);

    GaugeControl gauge(50, 150, 60);
    // Positions are held within 50 to 150, so 500 becomes 150 and 10 becomes 50. The gauge has no
    // window yet, hence no request to paint.
    gauge.SetPos(500, false);
    EXPECT_EQ(gauge.position, 150u);
    gauge.SetPos(10, false);
    EXPECT_EQ(gauge.position, 50u);
    gauge.SetPos(75, false);
    EXPECT_EQ(gauge.position, 75u);
}

TEST(Gauge, TakesThePlaceOfItsPlaceholder) {
    CDialog page(IDD_COPY);
    ASSERT_TRUE(page.Create(IDD_COPY));
    HWND frame = GetDlgItem(page.m_hWnd, IDC_GAUGE);
    ASSERT_NE(frame, nullptr);
    RECT inside;
    GetClientRect(frame, &inside);
    // Measured now because the placeholder is destroyed below. The count of 2 treats the rectangle
    // as its two corner points and turns both into screen coordinates.
    MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&inside), 2);

    GaugeControl gauge(0, 1000, 0);
    RECT empty = {0, 0, 0, 0};
    // The rectangle is empty, so the gauge has to take its place from the placeholder.
    ASSERT_TRUE(gauge.CreateFromPlaceholder(0x50800000, empty, &page, IDC_GAUGE));
    EXPECT_FALSE(IsWindow(frame));
    // The gauge takes over the control id, so looking it up on the page now finds the gauge.
    EXPECT_EQ(GetDlgItem(page.m_hWnd, IDC_GAUGE), gauge.m_hWnd);
    char text[16] = {};
    GetWindowTextA(gauge.m_hWnd, text, sizeof text);
    EXPECT_STREQ(text, "Gauge");
    RECT placed;
    GetWindowRect(gauge.m_hWnd, &placed);
    EXPECT_EQ(placed.left, inside.left);
    EXPECT_EQ(placed.top, inside.top);
    EXPECT_EQ(placed.right, inside.right);
    EXPECT_EQ(placed.bottom, inside.bottom);
    gauge.SetPos(450, true);  // paints at once: the paint handler runs without failing
    page.DestroyWindow();
    // Destroying the page destroys its child windows too, and the gauge object must forget its
    // handle then.
    EXPECT_EQ(gauge.m_hWnd, nullptr);
}
