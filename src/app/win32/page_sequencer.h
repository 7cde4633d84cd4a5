// PageSequencer: moves the run from page to page. It destroys the page on screen, builds the page
// for the requested id with the page factory, lets it decline to be shown, and creates its window;
// the id -1 ends the run by destroying the main window.
//
// A page that cannot be built (an id without a page, a template that does not load) is reported
// with the error dialog ("Setup cannot continue") and the run goes to page 116; when even page
// 116 cannot be shown the run ends. So the screen is never left without a page.
#pragma once

class InstallPage;
class SetupRun;

// Builds the (not yet shown) page of the run for an id; throws when there is none.
using PageFactory = InstallPage* (*)(SetupRun& run, int id);

// The factory the sequencer uses: setup.exe installs CreatePage, tests their own.
void SetPageFactory(PageFactory factory);
// The run whose pages the sequencer shows: handed to the factory, and marked aborted when a page
// cannot be shown. The application object sets it before the first page.
void SetPageRun(SetupRun* run);

void PageSequencer(int id);

// The page on screen, or null.
InstallPage* CurrentPage();
// The id of the last page that was put on screen (0 before the first).
int LastShownPageId();
// Forgets the sequencer's state (for tests that run several sequences in one process).
void ResetPageSequencer();

// Called by a retired page once its work has returned and it has destroyed itself.
void RetiredPageFinished();
