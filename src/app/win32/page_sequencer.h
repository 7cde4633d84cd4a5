// PageSequencer: moves the run from page to page. It destroys the page on screen, builds the page
// for the requested id with the page factory, lets it decline to be shown, and creates its window;
// the id -1 ends the run by destroying the main window. The application object owns the one
// sequencer of the run; every page it builds knows it.
//
// A page that cannot be built (an id without a page, a template that does not load) is reported
// with the error dialog ("Setup cannot continue") and the run goes to page 116; when even page
// 116 cannot be shown the run ends. So the screen is never left without a page.
#pragma once

class InstallPage;
class SetupRun;

// Builds the (not yet shown) page of the run for an id; throws when there is none.
using PageFactory = InstallPage* (*)(SetupRun& run, int id);

class PageSequencer {
  public:
    // The pages of `run`, built by `factory` (setup.exe's page table, or a test's own). The run
    // is handed to the factory and marked aborted when a page cannot be shown.
    PageSequencer(SetupRun& run, PageFactory factory) : run_(run), factory_(factory) {}
    PageSequencer(const PageSequencer&) = delete;
    PageSequencer& operator=(const PageSequencer&) = delete;

    // Leaves the page on screen (a page whose work still runs is only retired) and shows page
    // `id`, or the first page after it that does not decline.
    void ShowPage(int id);

    // The page on screen, or null.
    InstallPage* CurrentPage() const { return current_; }
    // The id of the last page that was put on screen (0 before the first).
    int LastShownPageId() const { return lastShownId_; }

    // Called by a retired page once its work has returned and it has destroyed itself.
    void RetiredPageFinished();

  private:
    // The rest of a page change once the page on screen has gone. Throws when a page cannot be
    // built or its window cannot be created.
    void ShowFrom(int id, int previousId);
    void DeleteUnshownPage(InstallPage* page);
    void EndRun();

    SetupRun& run_;
    PageFactory factory_;
    InstallPage* current_ = nullptr;
    int lastShownId_ = 0;
    // Pages hidden while their work still runs; the run cannot end before they are gone, since
    // destroying the main window would destroy them with it.
    int retiredPagesWorking_ = 0;
    bool endPending_ = false;
};
