#include "app/win32/page_sequencer.h"

#include "app/win32/install_page.h"
#include "app/win32/run_reports.h"
#include "app/setup_run.h"
#include "errors/dialog/error_dialog.h"
#include "toolkit/exceptions.h"
#include "toolkit/win32/win_app.h"
#include "toolkit/win32/escaped_exception.h"

void PageSequencer::EndRun() {
    if (retiredPagesWorking_ > 0) {
        endPending_ = true;
        return;
    }
    CWnd* main = AfxGetMainWnd();
    if (main != nullptr && main->m_hWnd != nullptr) {
        main->DestroyWindow();
    } else {
        PostQuitMessage(0);
    }
}

void PageSequencer::DeleteUnshownPage(InstallPage* page) {
    if (current_ == page) current_ = nullptr;
    if (page->m_hWnd == nullptr) {
        delete page;
    } else {
        page->DestroyWindow();  // deletes the page
    }
}

// Builds each page, asks it whether it shows (a page that declines is skipped for its next id)
// and creates the window of the first that does, or ends the run at id -1.
void PageSequencer::ShowFrom(int id, int previousId) {
    for (;;) {
        if (id == InstallPage::kEndOfRun) {
            EndRun();
            return;
        }
        if (factory_ == nullptr) AfxThrowResourceException();
        InstallPage* page = factory_(run_, id);
        if (page == nullptr) AfxThrowResourceException();
        page->ShownBy(*this);
        current_ = page;
        page->previousId = previousId;
        bool show = false;
        try {
            show = page->ShouldShow();
        } catch (...) {
            DeleteUnshownPage(page);
            throw;
        }
        if (!show) {
            id = page->nextId;
            DeleteUnshownPage(page);
            previousId = 0;
            continue;
        }
        if (run_.BatchMode() && page->OnlyMovesOn()) {
            // Taken as shown and confirmed: the run goes on as after its OK.
            lastShownId_ = page->pageId;
            previousId = page->pageId;
            id = page->nextId;
            DeleteUnshownPage(page);
            continue;
        }
        if (run_.BatchMode() && page->RunsWithoutWindow()) {
            // Its work runs here, and the run goes on as after its OK; a window would only be
            // made, moved to no size and destroyed again.
            lastShownId_ = page->pageId;
            previousId = page->pageId;
            id = page->RunWithoutWindow();
            DeleteUnshownPage(page);
            continue;
        }
        if (!page->Create(static_cast<UINT>(page->pageId))) {
            DeleteUnshownPage(page);
            AfxThrowResourceException();
        }
        lastShownId_ = page->pageId;
        UpdateWindow(page->m_hWnd);
        return;
    }
}

void PageSequencer::RetiredPageFinished() {
    if (retiredPagesWorking_ > 0) --retiredPagesWorking_;
    if (retiredPagesWorking_ == 0 && endPending_) {
        endPending_ = false;
        EndRun();
    }
}

void PageSequencer::ShowPage(int id) {
    int previousId = 0;
    if (current_ != nullptr) {
        InstallPage* leaving = current_;
        current_ = nullptr;
        previousId = leaving->pageId;
        if (leaving->IsWorking()) {
            leaving->Retire();
            ++retiredPagesWorking_;
        } else {
            leaving->DestroyWindow();  // deletes the page
        }
    }

    CException* failure = nullptr;
    try {
        ShowFrom(id, previousId);
        return;
    } catch (...) {
        failure = CurrentExceptionAsToolkitException();
    }
    ReportCannotContinueAndDelete(&run_, failure);
    run_.SetAborted();
    if (id != InstallPage::kNotInstalledPage && id != InstallPage::kEndOfRun) {
        try {
            ShowFrom(InstallPage::kNotInstalledPage, previousId);
            return;
        } catch (...) {
            ReportCannotContinueAndDelete(&run_, CurrentExceptionAsToolkitException());
        }
    }
    current_ = nullptr;
    EndRun();
}
