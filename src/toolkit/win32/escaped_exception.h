// The one place where an exception that reached a Win32 callback is handed on. Every procedure the
// system calls back (window, dialog and hook procedures) wraps its work in try/catch(...) and calls
// HandleEscapedException from the catch block: no exception may unwind through user32's frames.
#pragma once

#include <windows.h>

class CException;
class CWnd;

// Inside a catch block: the exception being handled as a toolkit exception. A CException* is
// returned as it is; std::bad_alloc becomes a new CMemoryException and anything else a new plain
// CException. Null only when even that allocation fails. The caller deletes it with Delete().
CException* CurrentExceptionAsToolkitException() noexcept;

// Inside a catch block of a window or dialog procedure: gives the exception to the application's
// ProcessWndProcException (when there is an application object), deletes it, and returns the
// procedure's result for the message.
LRESULT HandleEscapedException(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

// The one guarded dispatch of every Win32 callback (window procedure, dialog procedure, file-dialog
// hook): runs the object's OnMessage; an exception that escapes it goes to HandleEscapedException,
// whose result becomes the message's, and the message counts as handled. True when handled.
bool DispatchGuarded(CWnd& wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* result) noexcept;
