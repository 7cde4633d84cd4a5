// InstallPage: the base of every page of the setup. A page is a modeless dialog made from the
// template whose id is the page's own id; the run's PageSequencer creates and destroys it.
//
// The life of a page: the sequencer builds it with the page factory and asks ShouldShow; a page
// that declines is deleted without a window. Otherwise its window is created: OnInitDialog centres
// and shows it and posts the work message (1225) to the page, whose handler runs DoWork once.
// A work that returns a page id moves the run on to that page; a work that returns 0 leaves the
// page waiting for OK (id 1: on to nextId) or Cancel (id 2, Escape, close box: ConfirmExit, and
// on Yes page 116). In batch mode a waiting page goes on by itself through its own OnOK. An
// exception that escapes DoWork is reported ("Setup cannot continue") and the run goes to page 116.
// In batch mode a page whose work and OK need no window (RunsWithoutWindow) gets none: the
// sequencer runs its work and its OK in place.
//
// A page object deletes itself when its window is destroyed. A page whose DoWork is still
// running when the sequencer moves on (its work let messages run and the user cancelled) is only
// hidden; it is destroyed when its work returns, and what the work returns is then ignored.
//
// Every page works on the run it is built for (Run()): the tables, paths, texts and flags, and
// the aborted flag that AbandonSetup sets.
#pragma once

#include "app/page_sequence.h"
#include "toolkit/win32/dialog.h"

class PageSequencer;
class SetupRun;

class InstallPage : public CDialog {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    // The work message a page posts to itself once it is on screen.
    static constexpr UINT kWorkMessage = WM_USER + 201;
    static constexpr int kNotInstalledPage = ::kNotInstalledPage;
    static constexpr int kEndOfRun = ::kEndOfRun;

    InstallPage(SetupRun& run, int pageId, int nextId);

    SetupRun& Run() const { return run_; }
    // The sequencer that built the page and that its moves go through (set as it is built).
    void ShownBy(PageSequencer& sequencer) { sequencer_ = &sequencer; }

    int pageId;
    // The page that follows; -1 ends the run. A page may change it before it moves on.
    int nextId;
    // The page on screen before this one; 0 when there was none or it was skipped.
    int previousId = 0;

    // Centres the page over the main window (over the work area when that is hidden or
    // minimised).
    virtual void PositionPage();
    // The page's work, run once after the page is shown. Returns the id of the page to go on to,
    // or 0 to wait for the user. The base has no work: 0.
    virtual int DoWork();
    // Asked by Cancel: true when the user wants to leave the setup. The base asks with string 5
    // (Yes/No, question icon).
    virtual bool ConfirmExit();
    // Asked by the sequencer before the window is made: false skips the page. The base: true.
    virtual bool ShouldShow();
    // True for a page without work whose OK only moves on to nextId. In batch mode nothing of a
    // page is seen and such a page would only press its own OK, so the sequencer moves on without
    // making its window. The base: false.
    virtual bool OnlyMovesOn() const { return false; }
    // True for a page whose work and OK need nothing of its window (no control is read, no
    // progress shown). In batch mode nothing of a page is seen, so the sequencer runs such a page
    // through RunWithoutWindow instead of making its window. The base: false.
    virtual bool RunsWithoutWindow() const { return false; }
    // The work of a page that RunsWithoutWindow, then what its OK does in batch mode; as for a
    // page on screen, an exception that escapes DoWork is reported and ends the install. Returns
    // the id of the page to go on to.
    int RunWithoutWindow();

    // Ends the install: on to page 116, and the run counts as aborted.
    void AbandonSetup();

    bool IsWorking() const { return working_; }
    // The sequencer has moved on while this page's work runs: the page is hidden and is destroyed
    // as soon as its work returns.
    void Retire();
    bool IsRetired() const { return retired_; }

    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  protected:
    // What OnOK does to the run in batch mode, for a page that RunsWithoutWindow. The base:
    // nothing.
    virtual void AcceptWithoutWindow() {}
    bool OnInitDialog() override;
    // On to nextId.
    void OnOK() override;
    // ConfirmExit, and on Yes AbandonSetup.
    void OnCancel() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

  private:
    // The run goes on to page `id`; this page may be gone afterwards. Nothing happens for a page
    // that no sequencer built.
    void MoveTo(int id);
    // DoWork with the page marked as working; a failure that escapes it is noted as the run's
    // stop and reported ("Setup cannot continue"), and the answer is false.
    bool RunDoWork(int* result);
    void RunWork();
    void RealizeMainPalette();

    SetupRun& run_;
    PageSequencer* sequencer_ = nullptr;
    bool working_ = false;
    bool retired_ = false;
};
