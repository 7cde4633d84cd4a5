/*
 * Drains the thread's queue without blocking; PM_REMOVE takes WM_QUIT out, hence the second post
 * with its exit code.
 */
#include "toolkit/win32/pump_messages.h"

#include <windows.h>

void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}
