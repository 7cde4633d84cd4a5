#include "app/win32/page_sequencer.h"

#include "app/win32/install_page.h"
#include "app/win32/run_reports.h"
#include "app/setup_run.h"
#include "errors/dialog/error_dialog.h"
#include "toolkit/exceptions.h"
#include "toolkit/win32/win_app.h"
#include "toolkit/win32/escaped_exception.h"

namespace {

PageFactory pageFactory = nullptr;
SetupRun* pageRun = nullptr;
InstallPage* currentPage = nullptr;
int lastShownPageId = 0;
// Pages hidden while their work still runs; the run cannot end before they are gone, since
// destroying the main window would destroy them with it.
int retiredPagesWorking = 0;
bool endPending = false;

void EndRun() {
    if (retiredPagesWorking > 0) {
        endPending = true;
        return;
    }
    CWnd* main = AfxGetMainWnd();
    if (main != nullptr && main->m_hWnd != nullptr) {
        main->DestroyWindow();
    } else {
        PostQuitMessage(0);
    }
}

void MarkAborted() {
    if (pageRun != nullptr) pageRun->SetAborted();
}

void DeleteUnshownPage(InstallPage* page) {
    if (currentPage == page) currentPage = nullptr;
    if (page->m_hWnd == nullptr) {
        delete page;
    } else {
        page->DestroyWindow();  // deletes the page
    }
}

// The rest of a page change once the page on screen has gone: builds each page, asks it whether
// it shows (a page that declines is skipped for its next id) and creates the window of the first
// that does, or ends the run at id -1. Throws when a page cannot be built or its window cannot be
// created.
void ShowPage(int id, int previousId) {
    for (;;) {
        if (id == InstallPage::kEndOfRun) {
            EndRun();
            return;
        }
        if (pageFactory == nullptr || pageRun == nullptr) AfxThrowResourceException();
        InstallPage* page = pageFactory(*pageRun, id);
        if (page == nullptr) AfxThrowResourceException();
        currentPage = page;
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
        if (pageRun->batchMode && page->OnlyMovesOn()) {
            // Taken as shown and confirmed: the run goes on as after its OK.
            lastShownPageId = page->pageId;
            previousId = page->pageId;
            id = page->nextId;
            DeleteUnshownPage(page);
            continue;
        }
        if (!page->Create(static_cast<UINT>(page->pageId))) {
            DeleteUnshownPage(page);
            AfxThrowResourceException();
        }
        lastShownPageId = page->pageId;
        UpdateWindow(page->m_hWnd);
        return;
    }
}

}  // namespace

void SetPageFactory(PageFactory factory) {
    pageFactory = factory;
}

void SetPageRun(SetupRun* run) {
    pageRun = run;
}

InstallPage* CurrentPage() {
    return currentPage;
}

int LastShownPageId() {
    return lastShownPageId;
}

void ResetPageSequencer() {
    currentPage = nullptr;
    lastShownPageId = 0;
    retiredPagesWorking = 0;
    endPending = false;
}

void RetiredPageFinished() {
    if (retiredPagesWorking > 0) --retiredPagesWorking;
    if (retiredPagesWorking == 0 && endPending) {
        endPending = false;
        EndRun();
    }
}

void PageSequencer(int id) {
    int previousId = 0;
    if (currentPage != nullptr) {
        InstallPage* leaving = currentPage;
        currentPage = nullptr;
        previousId = leaving->pageId;
        if (leaving->IsWorking()) {
            leaving->Retire();
            ++retiredPagesWorking;
        } else {
            leaving->DestroyWindow();  // deletes the page
        }
    }

    CException* failure = nullptr;
    try {
        ShowPage(id, previousId);
        return;
    } catch (...) {
        failure = CurrentExceptionAsToolkitException();
    }
    ReportCannotContinueAndDelete(pageRun, failure);
    MarkAborted();
    if (id != InstallPage::kNotInstalledPage && id != InstallPage::kEndOfRun) {
        try {
            ShowPage(InstallPage::kNotInstalledPage, previousId);
            return;
        } catch (...) {
            ReportCannotContinueAndDelete(pageRun, CurrentExceptionAsToolkitException());
        }
    }
    currentPage = nullptr;
    EndRun();
}
