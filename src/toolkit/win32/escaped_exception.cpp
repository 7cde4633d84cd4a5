/*
 * Stops C++ exceptions at the edge of a system callback. DispatchGuarded runs OnMessage; whatever
 * escapes is converted to a toolkit exception, shown to the application and deleted, and the
 * callback returns normally.
 */
#include "toolkit/win32/escaped_exception.h"

#include <new>

#include "toolkit/exceptions.h"
#include "toolkit/win32/win_app.h"
#include "toolkit/win32/wnd.h"

CException* CurrentExceptionAsToolkitException() noexcept {
    try {
        // Rethrows the exception being handled so that its type can be sorted out below. Outside a
        // catch block this would end the program through std::terminate.
        throw;
    } catch (CException* e) {
        // Only the pointer was thrown, so the object outlives this catch block.
        return e;
    } catch (const std::bad_alloc&) {
        // The nothrow form yields null when memory is exhausted, instead of throwing out of a
        // noexcept function.
        return new (std::nothrow) CMemoryException;
    } catch (...) {
        return new (std::nothrow) CException;
    }
}

LRESULT HandleEscapedException(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    CException* e = CurrentExceptionAsToolkitException();
    if (e == nullptr) return 0;
    LRESULT result = 0;
    CWinApp* app = AfxGetApp();
    if (app != nullptr) {
        MSG msg = {};
        msg.hwnd = hwnd;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        try {
            result = app->ProcessWndProcException(e, &msg);
        } catch (...) {
            // The report itself failed; the exception it raised is dropped with this one, since
            // there is nobody left to report to.
            CException* nested = CurrentExceptionAsToolkitException();
            if (nested != nullptr) nested->Delete();
            MessageBeep(MB_ICONHAND);
        }
    }
    // Deleted here once the report is done, so ProcessWndProcException must not delete it.
    e->Delete();
    return result;
}

bool DispatchGuarded(CWnd& wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* result) noexcept {
    try {
        return wnd.OnMessage(message, wParam, lParam, result);
    } catch (...) {
        *result = HandleEscapedException(hwnd, message, wParam, lParam);
        return true;
    }
}
