// Small owners of GDI objects and device contexts: each frees its handle in the destructor.
#pragma once

#include <windows.h>

// A palette, a font or a brush; DeleteObject frees the handle.
template <typename Handle>
class CGdiObject {
  public:
    CGdiObject() = default;
    ~CGdiObject() { DeleteObject(); }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    Handle m_hObject = nullptr;
    operator Handle() const { return m_hObject; }  // NOLINT(google-explicit-constructor)
    Handle GetSafeHandle() const { return m_hObject; }

    // Takes ownership of the handle (freeing one held before).
    void Attach(Handle handle) {
        DeleteObject();
        m_hObject = handle;
    }
    bool DeleteObject() {
        if (m_hObject == nullptr) return false;
        ::DeleteObject(m_hObject);
        m_hObject = nullptr;
        return true;
    }
};

using CPalette = CGdiObject<HPALETTE>;
using CFont = CGdiObject<HFONT>;
using CBrush = CGdiObject<HBRUSH>;

// BeginPaint / EndPaint.
class CPaintDC {
  public:
    explicit CPaintDC(HWND hwnd) : hwnd_(hwnd) { dc_ = BeginPaint(hwnd, &m_ps); }
    ~CPaintDC() { EndPaint(hwnd_, &m_ps); }
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    operator HDC() const { return dc_; }  // NOLINT(google-explicit-constructor)

    PAINTSTRUCT m_ps;

  private:
    HWND hwnd_;
    HDC dc_;
};

// GetDC / ReleaseDC of a window's client area.
class CClientDC {
  public:
    explicit CClientDC(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
    ~CClientDC() {
        if (dc_ != nullptr) ReleaseDC(hwnd_, dc_);
    }
    CClientDC(const CClientDC&) = delete;
    CClientDC& operator=(const CClientDC&) = delete;
    operator HDC() const { return dc_; }  // NOLINT(google-explicit-constructor)

  private:
    HWND hwnd_;
    HDC dc_;
};
