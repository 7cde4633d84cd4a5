// The page factory: one function per page builds the page object (without a window) for the run
// with the next id it is given. CreatePage looks the id up in the run's page sequence
// (app/page_sequence.h) for the next id and in the page table (page_table.cpp) for the function;
// setup.exe hands CreatePage to the sequencer (SetupApp's PageSequencer).
//
// To plug in a page: implement its function below in the page's own source file (its class
// derives from InstallPage, see install_page.h for the contract), add the source to tandril_pages
// (CMakeLists.txt here), put the id into the run's sequence (app/page_sequence.cpp) and the
// function into its row of the table in page_table.cpp. Until then the row holds no function, and
// asking for the page fails visibly: CNotSupportedException, reported by the sequencer, and the run
// ends on page 116.
#pragma once

class InstallPage;
class SetupRun;

InstallPage* CreateWelcomePage(SetupRun& run, int nextId);          // 102
InstallPage* CreateReadSetupInfoPage(SetupRun& run, int nextId);    // 114
InstallPage* CreateConditionsPage(SetupRun& run, int nextId);       // 1537
InstallPage* CreateSelectDirectoryPage(SetupRun& run, int nextId);  // 104
InstallPage* CreateSelectGroupPage(SetupRun& run, int nextId);      // 106
InstallPage* CreateCopyPage(SetupRun& run, int nextId);             // 108
InstallPage* CreateRegisteringPage(SetupRun& run, int nextId);      // 1549
InstallPage* CreateCompletePage(SetupRun& run, int nextId);         // 115
InstallPage* CreateNotInstalledPage(SetupRun& run, int nextId);     // 116
InstallPage* CreateRemoveConfirmPage(SetupRun& run, int nextId);    // 1545
InstallPage* CreateRemovingPage(SetupRun& run, int nextId);         // 1546
InstallPage* CreateUnregisteringPage(SetupRun& run, int nextId);    // 1550
InstallPage* CreateRemovedPage(SetupRun& run, int nextId);          // 1547
InstallPage* CreateVerifyPage(SetupRun& run, int nextId);           // 1551
InstallPage* CreateRepairPage(SetupRun& run, int nextId);           // 1552

// The page of the run for an id, not yet shown, with the next id of the run's sequence. Throws
// CNotSupportedException for a page of the table that is not built into this program and
// CResourceException for an id that is not a page of the run.
InstallPage* CreatePage(SetupRun& run, int id);
