#include "app/win32/backdrop_wnd.h"

#include "toolkit/win32/point_size_font.h"
#include "resources/resource_ids.h"
#include "toolkit/win32/win_app.h"
#include "toolkit/exceptions.h"

const CRuntimeClass CBackdropWnd::runtimeClass = {"CBackdropWnd", &CFrameWnd::runtimeClass};

namespace {

const COLORREF kPaletteRelative = 0x02000000;

int Channel(COLORREF colour, int shift) {
    return static_cast<int>((colour >> shift) & 0xFF);
}

BYTE Step(int from, int to, int i, int count) {
    return static_cast<BYTE>(from + (i * (to - from)) / count);
}

}  // namespace

COLORREF CBackdropWnd::RampColor(COLORREF top, COLORREF bottom, int y, int height) {
    if (height <= 0) return top;
    return RGB(Step(Channel(top, 0), Channel(bottom, 0), y, height),
               Step(Channel(top, 8), Channel(bottom, 8), y, height),
               Step(Channel(top, 16), Channel(bottom, 16), y, height));
}

std::vector<PALETTEENTRY> CBackdropWnd::RampPaletteEntries(const std::vector<PALETTEENTRY>& system,
                                                           int size, COLORREF first,
                                                           COLORREF last) {
    int shades = size - static_cast<int>(system.size());
    if (shades <= 0) return {};
    std::vector<PALETTEENTRY> entries(system);
    entries.resize(static_cast<size_t>(size));
    for (int i = 0; i < shades; ++i) {
        PALETTEENTRY& entry = entries[system.size() + static_cast<size_t>(i)];
        entry.peRed = Step(Channel(first, 0), Channel(last, 0), i, shades);
        entry.peGreen = Step(Channel(first, 8), Channel(last, 8), i, shades);
        entry.peBlue = Step(Channel(first, 16), Channel(last, 16), i, shades);
        entry.peFlags = 0;
    }
    return entries;
}

bool CBackdropWnd::CreateMainWindow() {
    HICON icon = LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDI_SETUP));
    HCURSOR cursor = LoadCursor(nullptr, IDC_ARROW);
    std::string className;
    try {
        className =
            AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, cursor, nullptr, icon);
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    if (!CreateEx(0, className.c_str(), title_.c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr)) {
        return false;
    }
    ShowWindow(m_hWnd, batchMode_ ? SW_MINIMIZE : SW_MAXIMIZE);
    return true;
}

void CBackdropWnd::BuildPalette(HDC dc) {
    int size = GetDeviceCaps(dc, SIZEPALETTE);
    HPALETTE stock = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    UINT systemCount = GetPaletteEntries(stock, 0, 0, nullptr);
    std::vector<PALETTEENTRY> system(systemCount);
    if (systemCount > 0) GetPaletteEntries(stock, 0, systemCount, system.data());
    std::vector<PALETTEENTRY> entries = RampPaletteEntries(system, size, kTopColor, kBottomColor);
    if (entries.empty()) return;

    std::vector<unsigned char> storage(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
    LOGPALETTE* description = reinterpret_cast<LOGPALETTE*>(storage.data());
    description->palVersion = 0x300;
    description->palNumEntries = static_cast<WORD>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        description->palPalEntry[i] = entries[i];
    palette_->Attach(CreatePalette(description));
}

void CBackdropWnd::OnCreate() {
    palette_ = std::make_unique<CPalette>();
    CClientDC dc(m_hWnd);
    BuildPalette(dc);
}

void CBackdropWnd::RealizeBackdropPalette() {
    if (palette_ == nullptr || palette_->GetSafeHandle() == nullptr) return;
    UINT changed = 0;
    {
        CClientDC dc(m_hWnd);
        HPALETTE previous = SelectPalette(dc, *palette_, FALSE);
        changed = RealizePalette(dc);
        if (previous != nullptr) SelectPalette(dc, previous, FALSE);
    }
    if (changed != 0 && changed != GDI_ERROR) InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CBackdropWnd::DrawTitle(HDC dc) {
    CFont font;
    if (!MakePointSizeFont(&font, dc, "Arial", 24, true, true)) return;
    int x = GetSystemMetrics(SM_CXHTHUMB);
    int y = GetSystemMetrics(SM_CYVTHUMB);
    int shadowX = x + 2 * GetSystemMetrics(SM_CXDLGFRAME);
    int shadowY = y + 2 * GetSystemMetrics(SM_CYDLGFRAME);

    HGDIOBJ previousFont = SelectObject(dc, font);
    int previousMode = SetBkMode(dc, TRANSPARENT);
    COLORREF previousColour = SetTextColor(dc, RGB(0, 0, 0));
    TextOutA(dc, shadowX, shadowY, title_.c_str(), static_cast<int>(title_.size()));
    SetTextColor(dc, RGB(255, 255, 255));
    TextOutA(dc, x, y, title_.c_str(), static_cast<int>(title_.size()));
    SetBkMode(dc, previousMode);
    SelectObject(dc, previousFont);
    SetTextColor(dc, previousColour);
}

void CBackdropWnd::OnPaint() {
    CPaintDC dc(m_hWnd);
    HPALETTE previousPalette = nullptr;
    if (palette_ != nullptr && palette_->GetSafeHandle() != nullptr) {
        previousPalette = SelectPalette(dc, *palette_, FALSE);
        RealizePalette(dc);
    }
    RECT client;
    GetClientRect(m_hWnd, &client);
    int height = client.bottom - client.top;
    for (int y = 0; y < height; ++y) {
        COLORREF colour = RampColor(kTopColor, kBottomColor, y, height);
        if (active_) colour |= kPaletteRelative;
        HBRUSH brush = CreateSolidBrush(colour);
        if (brush == nullptr) {
            if (previousPalette != nullptr) SelectPalette(dc, previousPalette, FALSE);
            AfxThrowResourceException();
        }
        RECT row = {dc.m_ps.rcPaint.left, y, dc.m_ps.rcPaint.right, y + 1};
        FillRect(dc, &row, brush);
        DeleteObject(brush);
    }
    DrawTitle(dc);
    if (previousPalette != nullptr) SelectPalette(dc, previousPalette, FALSE);
}

bool CBackdropWnd::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
        case WM_CREATE:
            OnCreate();
            *result = 0;
            return true;
        case WM_PAINT:
            OnPaint();
            *result = 0;
            return true;
        case WM_QUERYNEWPALETTE:
            RealizeBackdropPalette();
            return false;
        case WM_PALETTECHANGED:
            if (reinterpret_cast<HWND>(wParam) != m_hWnd) RealizeBackdropPalette();
            return false;
        case WM_ACTIVATEAPP:
            active_ = wParam != 0;
            return false;
        case WM_DESTROY:
            palette_.reset();
            return false;
        default:
            return CFrameWnd::OnMessage(message, wParam, lParam, result);
    }
}
