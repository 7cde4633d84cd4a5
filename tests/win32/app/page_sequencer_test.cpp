/*
 * Drives a PageSequencer through whole setup runs, mostly with scripted pages, and checks where
 * each run goes, what it records and what it destroys. Define puts a maker for a page id into
 * `pages`; TestFactory looks the id up there when the sequencer asks for a page, and the TestPage
 * it gets notes its calls in `events`. Work of a page with a window starts from a message, so a
 * test calls ShowPage, then Settle, and then looks at the result. The fixture renews the shared
 * state before each of its tests. The last tests turn to the program's own pages and to
 * CreatePage, the real counterpart of TestFactory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/pages/closing_pages.h"
#include "app/pages/conditions_page.h"
#include "app/pages/page_factories.h"
#include "app/pages/removing_page.h"
#include "app/pages/welcome_page.h"
#include "app/win32/install_page.h"
#include "app/win32/page_sequencer.h"
#include "toolkit/win32/pump_messages.h"
#include "app/pages/read_setup_info_page.h"
#include "errors/setup_exceptions.h"
#include "paths/install_path.h"
#include "profile/destination_map.h"
#include "profile/diskette_table.h"
#include "profile/file_group.h"
#include "profile/source_file_list.h"
#include "profile/target_map.h"
#include "test_support.h"
#include "test_support/temp_dir.h"

namespace {

// Page ids of the tests; each needs a dialog template of that id in the program's resources.
const int kFirst = 102;
const int kSkipped = 1537;
const int kThird = 104;
const int kWorking = 114;
const int kLast = 115;
// Cancelled and failed runs end up here, so SetUp defines this page for each test of the fixture.
const int kNotInstalled = 116;

// Calls to the test pages in the order they came, such as "work 102", "ok 102" or "accept 102".
// One list serves all pages, so a test can compare the order between pages too.
std::vector<std::string> events;
// Counts TestPage objects only; the program's own pages do not add to it.
int pagesDeleted = 0;

// The script of one TestPage. The constructor converts implicitly, so tests write brace lists in
// parameter order: {kLast, true, 0, false} is a page that leads to 115, is shown, waits after its
// work and refuses to be cancelled. An empty list gives a shown page that waits and then ends the
// run.
struct PageBehaviour {
    PageBehaviour(int nextId = -1, bool show = true, int workResult = 0, bool confirmExit = true,
                  std::function<int(InstallPage&)> work = nullptr)
        : nextId(nextId),
          show(show),
          workResult(workResult),
          confirmExit(confirmExit),
          work(std::move(work)) {}

    // Page that follows an OK, or that is tried instead when this one is not shown; -1 ends the
    // run.
    int nextId;
    bool show;
    // 0 leaves the page waiting for OK; a page id moves the run there without an OK, whatever
    // nextId says.
    int workResult;
    bool confirmExit;
    std::function<int(InstallPage&)> work;  // replaces workResult when set
    // Takes effect in batch mode only; otherwise the page still gets a window and waits.
    bool windowless = false;                // RunsWithoutWindow
};

// Answers the sequencer's questions from its script and leaves the real moving between pages to
// InstallPage.
class TestPage : public InstallPage {
  public:
    TestPage(SetupRun& run, int id, PageBehaviour behaviour)
        : InstallPage(run, id, behaviour.nextId), behaviour_(std::move(behaviour)) {}
    ~TestPage() override { ++pagesDeleted; }

    bool ShouldShow() override { return behaviour_.show; }
    int DoWork() override {
        // Noted before the work runs, so that work which throws, or which lets other pages run
        // meanwhile, still has its entry in the right place.
        events.push_back("work " + std::to_string(pageId));
        return behaviour_.work ? behaviour_.work(*this) : behaviour_.workResult;
    }
    bool ConfirmExit() override { return behaviour_.confirmExit; }
    bool RunsWithoutWindow() const override { return behaviour_.windowless; }
    void OnOK() override {
        events.push_back("ok " + std::to_string(pageId));
        // The base class makes the move to the next page; without this call the press would only
        // be noted.
        InstallPage::OnOK();
    }

  protected:
    // Called in place of OnOK when batch mode runs the page without a window, so such a page
    // leaves "accept 102" and no "ok 102".
    void AcceptWithoutWindow() override { events.push_back("accept " + std::to_string(pageId)); }

  private:
    PageBehaviour behaviour_;
};

// Holds makers and not pages, because one id can be built more than once in a run, as when Back
// returns to a page that was already destroyed.
std::map<int, std::function<InstallPage*(SetupRun&)>> pages;

InstallPage* TestFactory(SetupRun& run, int id) {
    auto found = pages.find(id);
    // Throws, so the end iterator is never dereferenced. Tests use an undefined id to get a page
    // that cannot be built.
    if (found == pages.end()) AfxThrowNotSupportedException();
    return found->second(run);
}

// A page whose work and OK need no window; `work` (when set) also replaces its work result.
PageBehaviour Windowless(int nextId, int workResult,
                         std::function<int(InstallPage&)> work = nullptr) {
    PageBehaviour behaviour(nextId, true, workResult, true, std::move(work));
    // The constructor has no parameter for this, so it is set afterwards.
    behaviour.windowless = true;
    return behaviour;
}

// A second call for the same id replaces the first. The maker keeps its own copy of `behaviour`,
// since it runs long after the caller's brace list is gone.
void Define(int id, PageBehaviour behaviour) {
    pages[id] = [id, behaviour](SetupRun& run) -> InstallPage* {
        return new TestPage(run, id, behaviour);
    };
}

// Each test's own run, so that what one run notes about its outcome is not seen by the next.
std::unique_ptr<SetupRun> testRun;

// Valid only after SetUp. Some tests call SetUp again midway, which replaces the run, so call this
// anew each time and do not keep the reference.
SetupRun& TestRun() {
    return *testRun;
}

// Each test's own sequencer over its run.
std::unique_ptr<PageSequencer> sequencer;

class PageSequencerTest : public ::testing::Test {
  protected:
    // Tests with several runs also call this by hand, after TearDown. The sequencer is built over
    // the new run, so the run has to come first.
    void SetUp() override {
        events.clear();
        pages.clear();
        pagesDeleted = 0;
        testRun = std::make_unique<SetupRun>();
        sequencer = std::make_unique<PageSequencer>(TestRun(), &TestFactory);
        main_ = std::make_unique<TestMainWindow>();
        Define(kNotInstalled, {});
    }
    void TearDown() override {
        // A run that ended by itself has no page left. Otherwise the page's window goes first,
        // while the main window and the sequencer still exist; the run itself stays until the next
        // SetUp, as the sequencer refers to it.
        if (sequencer->CurrentPage() != nullptr) sequencer->CurrentPage()->DestroyWindow();
        main_.reset();
        sequencer.reset();
    }
    // Runs everything that is waiting, the pages' work messages included.
    static void Settle() {
        // Handling one message can post the next, for instance when one page's work leads to
        // another page, so a single pass may not be enough. Five rounds with 5 ms pauses take at
        // least about 25 ms; a slower chain needs repeated calls.
        for (int i = 0; i < 5; ++i) {
            PumpMessages();
            Sleep(5);
        }
    }
    // Gives 0 when there is no page, an id no test defines, so a comparison fails cleanly where
    // reading the page would crash.
    int CurrentId() const {
        return sequencer->CurrentPage() != nullptr ? sequencer->CurrentPage()->pageId : 0;
    }

    std::unique_ptr<TestMainWindow> main_;
};

}  // namespace

TEST_F(PageSequencerTest, ASkippedPageIsNeverShownAndTheNextPageHasNoPrevious) {
    Define(kFirst, {kSkipped});
    Define(kSkipped, {kThird, false});
    Define(kThird, {kLast});
    Define(kLast, {});

    sequencer->ShowPage(kFirst);
    ASSERT_EQ(CurrentId(), kFirst);
    EXPECT_EQ(sequencer->CurrentPage()->previousId, 0);
    HWND first = sequencer->CurrentPage()->m_hWnd;
    EXPECT_TRUE(IsWindowVisible(first));

    // The sequencer has to build 1537 to ask whether it wants to be shown, and then go on to its
    // next id, 104. All this happens inside the call, so no Settle is needed before the check.
    sequencer->ShowPage(kSkipped);
    ASSERT_EQ(CurrentId(), kThird);
    EXPECT_EQ(sequencer->CurrentPage()->previousId, 0);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(pagesDeleted, 2);  // the first page and the skipped one

    sequencer->ShowPage(kLast);
    ASSERT_EQ(CurrentId(), kLast);
    // Nothing was skipped on this move, so the page just left is noted as the previous one.
    EXPECT_EQ(sequencer->CurrentPage()->previousId, kThird);
    EXPECT_EQ(sequencer->LastShownPageId(), kLast);
}

TEST_F(PageSequencerTest, MinusOneDestroysThePageAndTheMainWindow) {
    Define(kFirst, {});
    sequencer->ShowPage(kFirst);
    ASSERT_EQ(CurrentId(), kFirst);
    // Not a page id but the request to end the run.
    sequencer->ShowPage(-1);
    EXPECT_EQ(sequencer->CurrentPage(), nullptr);
    EXPECT_EQ(pagesDeleted, 1);
    EXPECT_FALSE(main_->Exists());
    EXPECT_EQ(TestApp().m_pMainWnd, nullptr);
    EXPECT_TRUE(TakeQuit());
}

TEST_F(PageSequencerTest, WorkResultsMoveTheRunAndBatchModeTakesOkForWaitingPages) {
    TestRun().ApplyCommandLine("/B");
    Define(kFirst, {kThird, true, 0});     // waits: batch mode presses OK
    Define(kThird, {kLast, true, kLast});  // its work moves on by itself
    Define(kLast, {-1, true, 0});          // waits: batch mode ends the run
    sequencer->ShowPage(kFirst);
    Settle();
    // The work of 102 gives 0, so it waits and batch mode presses OK. The work of 104 gives 115,
    // so the run moves on and there is no "ok 104". Page 115 waits again, and its OK leads to -1,
    // the end.
    std::vector<std::string> expected = {"work 102", "ok 102", "work 104", "work 115", "ok 115"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(sequencer->CurrentPage(), nullptr);
    EXPECT_FALSE(main_->Exists());
    EXPECT_FALSE(TestRun().Aborted());
    // The page the run ended on counts for the exit code: 115 gives 0 here, while 116 gives 1 in
    // the next test.
    EXPECT_EQ(TestRun().ExitCode(true, sequencer->LastShownPageId()), 0);
}

TEST_F(PageSequencerTest, BatchModeMakesNoWindowForPagesThatOnlyMoveOn) {
    // The licence page and the closing pages only press their own OK in batch mode: the run goes
    // on at once, and a closing page still counts as the page the run ended on.
    struct Case {
        int workResult;    // of the page between them
        int expectedLast;  // LastShownPageId at the end
        int exitCode;
    };
    const Case cases[] = {
        {kLast, kLast, 0},
        {kNotInstalled, kNotInstalled, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedLast);
        // The fixture has already prepared the first case; each later one needs a new run,
        // sequencer and main window, as the case before it ended its run.
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        TestRun().ApplyCommandLine("/B");
        pages[kFirst] = [](SetupRun& run) { return new WelcomePage(run, kThird); };
        pages[kLast] = [](SetupRun& run) { return new CompletePage(run, -1); };
        pages[kNotInstalled] = [](SetupRun& run) { return new NotInstalledPage(run, -1); };
        // Both work results are page ids, so the run goes there directly and the next id given
        // here is not used.
        Define(kThird, {kLast, true, c.workResult});
        sequencer->ShowPage(kFirst);
        // Checked before any message is run: the licence page must have been passed within
        // ShowPage itself.
        EXPECT_EQ(CurrentId(), kThird) << "the licence page was made";
        Settle();
        // The licence and closing pages are the program's own classes and write no events, so only
        // the page between them appears.
        EXPECT_EQ(events, std::vector<std::string>{"work 104"});
        EXPECT_EQ(sequencer->CurrentPage(), nullptr);
        EXPECT_FALSE(main_->Exists());
        EXPECT_EQ(sequencer->LastShownPageId(), c.expectedLast);
        EXPECT_EQ(TestRun().ExitCode(true, sequencer->LastShownPageId()), c.exitCode);
    }
    // Batch mode stays on for the life of a run, so the check without it needs a new one.
    TearDown();
    SetUp();
    // Without batch mode the licence page waits on screen.
    pages[kFirst] = [](SetupRun& run) { return new WelcomePage(run, kThird); };
    sequencer->ShowPage(kFirst);
    ASSERT_EQ(CurrentId(), kFirst);
    EXPECT_TRUE(IsWindowVisible(sequencer->CurrentPage()->m_hWnd));
}

TEST_F(PageSequencerTest, BatchModeRunsWindowlessPagesInPlace) {
    // Their work runs without a window and the run goes on as after their OK; a work result
    // moves on without the OK; a failure is reported and ends the install.
    auto noWindow = [](InstallPage& page) {
        EXPECT_EQ(page.m_hWnd, nullptr);
        return 0;
    };
    TestRun().ApplyCommandLine("/B");
    Define(kFirst, Windowless(kThird, 0, noWindow));
    Define(kThird, {kWorking, true, 0});
    Define(kWorking, Windowless(kNotInstalled, kLast));
    Define(kLast, Windowless(-1, 0));
    sequencer->ShowPage(kFirst);
    // Page 102 has worked and been accepted inside ShowPage; 104 has a window, so the run stops
    // there until messages are handled.
    EXPECT_EQ(CurrentId(), kThird);
    Settle();
    // Windowless 102 and 115 return 0 and are accepted, while 104 has a window and gets a real OK.
    // The work of 114 returns 115, so it is not accepted and its next id, 116, is passed over.
    std::vector<std::string> expected = {"work 102", "accept 102", "work 104",  "ok 104",
                                         "work 114", "work 115",   "accept 115"};
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(main_->Exists());
    EXPECT_EQ(sequencer->LastShownPageId(), kLast);
    EXPECT_EQ(TestRun().ExitCode(true, sequencer->LastShownPageId()), 0);

    TearDown();
    SetUp();
    TestRun().ApplyCommandLine("/B");
    // MFC exceptions are thrown as pointers to objects made with new; whoever catches one disposes
    // of it.
    Define(kWorking, Windowless(kLast, 0, [](InstallPage&) -> int {
               throw new CInstallProfileException(0);
           }));
    // Has to be in place before ShowPage: the work runs inside that call, and so does the message
    // box, which would wait for an answer.
    DialogAnswerer answer("Warning",
                          [](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDOK, 0); });
    sequencer->ShowPage(kWorking);
    EXPECT_EQ(answer.Answered(), 1);
    EXPECT_EQ(sequencer->LastShownPageId(), kNotInstalled);
    EXPECT_TRUE(TestRun().Aborted());
    // Work that threw must not count as accepted, or the run would go on to 115.
    EXPECT_EQ(std::count(events.begin(), events.end(), "accept 114"), 0);

    TearDown();
    SetUp();
    // Without batch mode the page is on screen and waits.
    Define(kFirst, Windowless(kThird, 0));
    sequencer->ShowPage(kFirst);
    ASSERT_EQ(CurrentId(), kFirst);
    EXPECT_TRUE(IsWindowVisible(sequencer->CurrentPage()->m_hWnd));
    Settle();
    EXPECT_EQ(events, std::vector<std::string>{"work 102"});
}

TEST_F(PageSequencerTest, BatchPagesTakeNoRoomOnTheScreen) {
    TestRun().ApplyCommandLine("/B");
    // This page has a window even in batch mode, and its work measures it, the moment at which the
    // window surely exists.
    Define(kFirst, {kLast, true, 0, true, [](InstallPage& page) {
                        RECT rect;
                        GetWindowRect(page.m_hWnd, &rect);
                        EXPECT_EQ(rect.right - rect.left, 0);
                        EXPECT_EQ(rect.bottom - rect.top, 0);
                        return kLast;
                    }});
    Define(kLast, {});
    sequencer->ShowPage(kFirst);
    Settle();
    // The size checks sit inside the work, so without this line the test would pass even if the
    // work never ran.
    EXPECT_EQ(events.front(), "work 102");
}

TEST_F(PageSequencerTest, CancelAnsweredYesAbandonsTheRunOnPage116) {
    Define(kFirst, {kLast, true, 0, true});
    sequencer->ShowPage(kFirst);
    Settle();
    // Posted as a command, the way a press of Cancel arrives. The page's ConfirmExit returns true,
    // which stands for the answer Yes.
    PostMessageA(sequencer->CurrentPage()->m_hWnd, WM_COMMAND, IDCANCEL, 0);
    Settle();
    ASSERT_EQ(CurrentId(), kNotInstalled);
    EXPECT_EQ(sequencer->CurrentPage()->previousId, kFirst);
    EXPECT_TRUE(TestRun().Aborted());
    EXPECT_EQ(TestRun().Outcome(true, sequencer->LastShownPageId()), RunOutcome::cancelled);
}

TEST_F(PageSequencerTest, CancelAnsweredNoKeepsThePage) {
    Define(kFirst, {kLast, true, 0, false});
    sequencer->ShowPage(kFirst);
    Settle();
    PostMessageA(sequencer->CurrentPage()->m_hWnd, WM_COMMAND, IDCANCEL, 0);
    Settle();
    // ConfirmExit returned false, so neither the page nor the state of the run may change.
    EXPECT_EQ(CurrentId(), kFirst);
    EXPECT_FALSE(TestRun().Aborted());
}

TEST_F(PageSequencerTest, BackGoesToThePreviousPage) {
    Define(kFirst, {kThird});
    Define(kThird, {kLast});
    sequencer->ShowPage(kFirst);
    sequencer->ShowPage(kThird);
    Settle();
    // The message a click on the Back button sends: the control id in the low word, the
    // notification in the high word.
    PostMessageA(sequencer->CurrentPage()->m_hWnd, WM_COMMAND, MAKEWPARAM(1027, BN_CLICKED), 0);
    Settle();
    ASSERT_EQ(CurrentId(), kFirst);
    // Going back is a move like any other: 102 is built anew, and the page just left, 104, becomes
    // its previous one.
    EXPECT_EQ(sequencer->CurrentPage()->previousId, kThird);
}

TEST_F(PageSequencerTest, AnExceptionFromTheWorkIsReportedAndLeadsToPage116) {
    Define(kWorking, {kLast, true, 0, true,
                      [](InstallPage&) -> int { throw new CInstallProfileException(0); }});
    std::string message, shortText;
    DialogAnswerer answer("Warning", [&](HWND dialog) {
        // Both texts are read before OK is posted, since the controls disappear with the dialog.
        message = ControlText(dialog, 141);
        shortText = ControlText(dialog, 140);
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    sequencer->ShowPage(kWorking);
    // The box must open, be answered and close before 116 appears, which can take longer than one
    // Settle. The loop stops as soon as 116 is there and gives up after 40 rounds, at least about
    // a second.
    for (int i = 0; i < 40 && CurrentId() != kNotInstalled; ++i)
        Settle();
    EXPECT_EQ(answer.Answered(), 1);
    EXPECT_EQ(message, "Setup cannot continue");
    EXPECT_EQ(shortText, "Incomplete or missing profile.");
    EXPECT_EQ(CurrentId(), kNotInstalled);
    EXPECT_TRUE(TestRun().Aborted());
}

TEST_F(PageSequencerTest, APageThatCannotBeBuiltFailsVisiblyAndEndsOnPage116) {
    Define(kFirst, {});
    sequencer->ShowPage(kFirst);
    std::string shortText;
    DialogAnswerer answer("Warning", [&](HWND dialog) {
        shortText = ControlText(dialog, 140);
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    sequencer->ShowPage(1549);  // not defined: the factory throws CNotSupportedException
    EXPECT_EQ(answer.Answered(), 1);
    EXPECT_EQ(shortText, "This operation is not supported.");
    ASSERT_EQ(CurrentId(), kNotInstalled);
    // The page that could not be built leaves no trace in the order, so the previous page is the
    // last one really shown.
    EXPECT_EQ(sequencer->CurrentPage()->previousId, kFirst);
    EXPECT_TRUE(TestRun().Aborted());
}

TEST_F(PageSequencerTest, WhenEvenPage116CannotBeShownTheRunEnds) {
    // Takes away the definition SetUp made, so the page for failed runs fails as well.
    pages.erase(kNotInstalled);
    DialogAnswerer answer("Warning",
                          [](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDOK, 0); });
    sequencer->ShowPage(kFirst);  // not defined either
    // One box for 102 and one for 116. After the second the run has to end, as trying 116 again
    // would fail without end.
    EXPECT_EQ(answer.Answered(), 2);
    EXPECT_EQ(sequencer->CurrentPage(), nullptr);
    EXPECT_FALSE(main_->Exists());
    EXPECT_TRUE(TestRun().Aborted());
}

TEST_F(PageSequencerTest, APageIsNotDestroyedWhileItsWorkRuns) {
    // The work lets messages run; meanwhile Cancel (answered Yes) shows page 116, and 116's OK
    // asks to end the run. The working page stays alive, hidden, until its work returns; its
    // result is ignored, and the run ends only then.
    bool sawRetirement = false;
    bool mainAliveWhileWorking = false;
    Define(kNotInstalled, {-1});
    Define(kWorking, {kLast, true, 0, true, [&](InstallPage& page) {
                          PostMessageA(page.m_hWnd, WM_COMMAND, IDCANCEL, 0);
                          // Handles messages until the posted Cancel has made 116 the current
                          // page. The limit of 200 rounds keeps a failing test from hanging.
                          for (int i = 0; i < 200 && sequencer->CurrentPage() == &page; ++i) {
                              PumpMessages();
                              Sleep(2);
                          }
                          sawRetirement = page.IsRetired() && !IsWindowVisible(page.m_hWnd);
                          // The current page is now 116, so this OK goes there and asks for the
                          // end of the run.
                          PostMessageA(sequencer->CurrentPage()->m_hWnd, WM_COMMAND, IDOK, 0);
                          for (int i = 0; i < 10; ++i)
                              PumpMessages();
                          // The end has been asked for, but this work is still running on the
                          // page's object and window, so the main window must wait for it to
                          // return.
                          mainAliveWhileWorking = main_->Exists();
                          return kLast;  // ignored: the run has moved on
                      }});
    Define(kLast, {});
    sequencer->ShowPage(kWorking);
    // Kept now because the page object will be gone after Settle. The work has not started yet,
    // since no message has been handled.
    HWND working = sequencer->CurrentPage()->m_hWnd;
    Settle();
    EXPECT_TRUE(sawRetirement);
    EXPECT_TRUE(mainAliveWhileWorking);
    EXPECT_FALSE(IsWindow(working));
    EXPECT_EQ(sequencer->CurrentPage(), nullptr);
    EXPECT_FALSE(main_->Exists());
    // The work did return 115, yet that page must not be shown once the run has left the working
    // page.
    EXPECT_NE(sequencer->LastShownPageId(), kLast);
    EXPECT_TRUE(TestRun().Aborted());
    // The working page and 116; page 115 was never built.
    EXPECT_EQ(pagesDeleted, 2);
}

namespace {

// Makes the conditions fail wherever the tests run.
class UnmetConditionsPage : public ConditionsPage {
  public:
    explicit UnmetConditionsPage(SetupRun& run) : ConditionsPage(run, 104) {}
    bool ConditionsMet() override { return false; }
};

}  // namespace

TEST_F(PageSequencerTest, TheConditionsPageDeclinesOrEndsTheRunUnlessOptionI) {
    // Keeps the page's own ConditionsMet, so the conditions must hold on the computer that runs
    // the tests. ShouldShow is asked directly, with no sequencer and no window.
    ConditionsPage met(TestRun(), 104);
    EXPECT_FALSE(met.ShouldShow());

    pages[1537] = [](SetupRun& run) { return new UnmetConditionsPage(run); };
    // The order matters: both rounds share one run and the option stays on once applied, so the
    // round without it comes first.
    for (bool ignore : {false, true}) {
        if (ignore) TestRun().ApplyCommandLine("/I");
        sequencer->ShowPage(1537);
        ASSERT_EQ(CurrentId(), 1537);
        // Without the option the shown page leads to 116 and so ends the install; with it, the
        // page keeps the next id it was built with, 104.
        EXPECT_EQ(sequencer->CurrentPage()->nextId, ignore ? 104 : kNotInstalled);
    }
}

TEST_F(PageSequencerTest, ReadingTheProfileLoadsTheTablesAndMovesOn) {
    TempDir temp;
    // A full path is needed: the profile calls look for a bare file name in the Windows directory.
    std::string profile = temp / "setup.ini";
    WritePrivateProfileStringA("destinations", "0", "\\MVKCD\\|-1|", profile.c_str());
    WritePrivateProfileStringA("groups", "Main", "Program||1|1|1", profile.c_str());
    WritePrivateProfileStringA("diskettes", "1", "Disk One|x", profile.c_str());
    // The tables filled by the page belong to this state, so it is created before the page runs
    // and deleted once they have been checked.
    TestRun().CreateRunState();
    TestRun().SetProfilePath(profile);
    pages[kWorking] = [](SetupRun& run) { return new ReadSetupInfoPage(run, kLast); };
    Define(kLast, {});
    sequencer->ShowPage(kWorking);
    Settle();
    EXPECT_EQ(CurrentId(), kLast);
    EXPECT_EQ(TestRun().Destinations().GetRelative(0), "\\MVKCD\\");
    EXPECT_EQ(TestRun().Groups().GetCount(), 1u);
    // An ASSERT and not an EXPECT, because the next line dereferences the label.
    ASSERT_NE(TestRun().Diskettes().GetLabel(1), nullptr);
    // The label is the part before the bar in "Disk One|x".
    EXPECT_EQ(*TestRun().Diskettes().GetLabel(1), "Disk One");
    TestRun().DeleteRunState();
}

namespace {

// Tells whether CreatePage turns the id down with a resource exception. A page that does get built
// is deleted at once, and an exception of another type passes through and fails the test.
bool RefusesPage(SetupRun& run, int id) {
    try {
        delete CreatePage(run, id);
    } catch (CResourceException* e) {
        // MFC exceptions are disposed of through their own Delete, not with the delete operator.
        e->Delete();
        return true;
    }
    return false;
}

}  // namespace

TEST(PageTable, BuildsThePagesOfTheRunWithTheRunsNextIds) {
    struct Case {
        const char* commandLine;
        int id, nextId;
    };
    // The same id can lead to different pages: 114 goes on to 1537 in an install but to 1546 with
    // /U.
    const Case cases[] = {
        {"", 102, 114},     {"", 114, 1537},   {"", 108, 1549},
        {"", 116, -1},      {"/U", 1545, 114}, {"/U", 114, 1546},
        {"/U", 1546, 1550}, {"/U", 116, -1},   {"/B /I", 114, 1537},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.commandLine) + " " + std::to_string(c.id));
        SetupRun run;
        run.CreateRunState();
        // Applied before the page is built, since the options decide which next id it gets.
        run.ApplyCommandLine(c.commandLine);
        // No sequencer owns the page here, so the test does. Declared after `run`, it is destroyed
        // first, while the run it refers to still exists.
        std::unique_ptr<InstallPage> page(CreatePage(run, c.id));
        EXPECT_EQ(page->pageId, c.id);
        EXPECT_EQ(page->nextId, c.nextId);
        EXPECT_EQ(&page->Run(), &run);
    }
    SetupRun removal;
    removal.CreateRunState();
    removal.ApplyCommandLine("/U");
    std::unique_ptr<InstallPage> removing(CreatePage(removal, 1546));
    EXPECT_TRUE(removing->IsKindOf(RuntimeClassOf<RemovingPage>()));
    // A page of the other run is no page of this one.
    for (int id : {1546, 0, 113}) {
        SetupRun install;
        install.CreateRunState();
        EXPECT_TRUE(RefusesPage(install, id)) << id;
    }
    // The other direction: a removal has no page 104.
    EXPECT_TRUE(RefusesPage(removal, 104));
}
