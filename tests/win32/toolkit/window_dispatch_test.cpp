/*
 * Tests how messages travel from the system to window objects and what becomes of exceptions
 * thrown on the way. SendMessageA calls the window procedure directly, so each answer can be
 * checked at once, while the recording application keeps the class name and message of each
 * exception reported to it. Further tests cover the quit message after the main window is
 * destroyed and the sharing of window classes. The application object made here is also the one
 * that TestApp hands to the other toolkit tests.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "test_app.h"
#include "toolkit/win32/wnd.h"

namespace {

// It lives for the whole run and keeps its records between tests, so a test that counts reports
// clears them first.
RecordingApp app;

// Numbers from WM_USER up are free for a window class's own use, so the system's messages do not
// collide with them.
const UINT kThrowToolkit = WM_USER + 1;
const UINT kThrowBadAlloc = WM_USER + 2;
const UINT kThrowOther = WM_USER + 3;
const UINT kAnswer = WM_USER + 4;

class ThrowingWindow : public CWnd {
  public:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        switch (message) {
            case kThrowToolkit:
                // Toolkit exceptions are thrown as pointers and the standard ones below by value;
                // the procedure has to catch both kinds.
                throw new CFileException(CFileException::accessDenied);
            case kThrowBadAlloc:
                throw std::bad_alloc();
            case kThrowOther:
                throw std::runtime_error("not a toolkit exception");
            case kAnswer:
                *result = 42;
                // True means handled, with *result as the answer to the sender.
                return true;
            // The last message a window receives, so the flag shows that the object stayed
            // connected to the very end. Returning false leaves the remaining handling to the
            // layer.
            case WM_NCDESTROY:
                destroyed = true;
                return false;
            default:
                return CWnd::OnMessage(message, wParam, lParam, result);
        }
    }
    bool destroyed = false;
};

}  // namespace

RecordingApp& TestApp() {
    return app;
}

TEST(WindowDispatch, MessagesReachTheObjectThroughTheOneProcedure) {
    ThrowingWindow window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "dispatch", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(CWnd::FromHandlePermanent(window.m_hWnd), &window);
    EXPECT_EQ(SendMessageA(window.m_hWnd, kAnswer, 0, 0), 42);
    HWND hwnd = window.m_hWnd;
    window.DestroyWindow();
    EXPECT_TRUE(window.destroyed);
    EXPECT_EQ(window.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

TEST(WindowDispatch, NoExceptionCrossesTheWindowProcedure) {
    ThrowingWindow window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "throws", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    app.reported.clear();
    app.messages.clear();
    // Default handling answers 0 to an unknown message, so a 7 can only come from
    // ProcessWndProcException.
    app.result = 7;
    EXPECT_EQ(SendMessageA(window.m_hWnd, kThrowToolkit, 0, 0), 7);
    EXPECT_EQ(SendMessageA(window.m_hWnd, kThrowBadAlloc, 0, 0), 7);
    EXPECT_EQ(SendMessageA(window.m_hWnd, kThrowOther, 0, 0), 7);
    // Reset before the assertion below, which could leave the test and let later ones inherit the
    // 7.
    app.result = 0;
    ASSERT_EQ(app.reported.size(), 3u);
    EXPECT_EQ(app.reported[0], "CFileException");
    // Exceptions from outside the toolkit arrive translated: bad_alloc as the memory exception,
    // any other standard one tried here as the plain base class.
    EXPECT_EQ(app.reported[1], "CMemoryException");
    EXPECT_EQ(app.reported[2], "CException");
    EXPECT_EQ(app.messages[0], kThrowToolkit);
    // The window still works afterwards.
    EXPECT_EQ(SendMessageA(window.m_hWnd, kAnswer, 0, 0), 42);
}

TEST(WindowDispatch, DestroyingTheMainWindowEndsTheMessageLoop) {
    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    app.m_pMainWnd = frame;
    frame->DestroyWindow();
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    MSG msg;
    // Taking the quit message off the queue matters, because it would otherwise end the message
    // loop of a later test.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 0u);
    delete frame;
}

TEST(WindowDispatch, RegisteredClassesAreSharedPerStyle) {
    // Copied into strings, so the comparison is of the names' text and not of pointers.
    std::string first = AfxRegisterWndClass(CS_HREDRAW, LoadCursor(nullptr, IDC_ARROW));
    std::string again = AfxRegisterWndClass(CS_HREDRAW, LoadCursor(nullptr, IDC_ARROW));
    std::string other = AfxRegisterWndClass(CS_VREDRAW, LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}
