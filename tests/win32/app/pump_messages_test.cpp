/*
 * Checks that PumpMessages handles the messages already waiting on the thread and returns with a
 * pending quit request still in place. A small window counts a private message, and the test then
 * takes WM_QUIT off the queue itself to read its exit code.
 */
#include <gtest/gtest.h>

#include "toolkit/win32/pump_messages.h"
#include "toolkit/win32/wnd.h"

namespace {

const UINT kCounted = WM_USER + 77;

class CountingWindow : public CWnd {
  public:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        if (message == kCounted) {
            ++count;
            *result = 0;
            return true;
        }
        return CWnd::OnMessage(message, wParam, lParam, result);
    }
    int count = 0;
};

}  // namespace

TEST(PumpMessages, RunsWaitingMessagesAndLeavesAQuitRequestQueued) {
    CountingWindow window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "pump", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr));
    PostMessageA(window.m_hWnd, kCounted, 0, 0);
    PostMessageA(window.m_hWnd, kCounted, 0, 0);
    // Windows hands out WM_QUIT only once no posted messages are left, so both counted messages
    // come before it.
    PostQuitMessage(7);
    PumpMessages();
    EXPECT_EQ(window.count, 2);
    // The quit request stays for the application's loop, also across further pumps.
    PumpMessages();
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    window.DestroyWindow();
}
