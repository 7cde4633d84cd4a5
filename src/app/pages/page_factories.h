// The page factory: one function per page builds the page object (without a window) with the
// next id it is given. CreatePage looks the id up in the page table (page_table.cpp) and calls
// the page's function; setup.exe hands CreatePage to the sequencer (SetPageFactory).
//
// To plug in a page: implement its function below in the page's own source file (its class
// derives from InstallPage, see install_page.h for the contract), link the library into
// tandril_page_table (src/app/win32/CMakeLists.txt), and put the function into its row of the
// table in page_table.cpp. Until then the row holds no function, and asking for the page fails
// visibly: CNotSupportedException, reported by the sequencer, and the run ends on page 116.
#pragma once

class InstallPage;

InstallPage* CreateWelcomePage(int nextId);          // 102
InstallPage* CreateReadSetupInfoPage(int nextId);    // 114
InstallPage* CreateConditionsPage(int nextId);       // 1537
InstallPage* CreateSelectDirectoryPage(int nextId);  // 104
InstallPage* CreateSelectGroupPage(int nextId);      // 106
InstallPage* CreateCopyPage(int nextId);             // 108
InstallPage* CreateRegisteringPage(int nextId);      // 1549
InstallPage* CreateCompletePage(int nextId);         // 115
InstallPage* CreateNotInstalledPage(int nextId);     // 116
InstallPage* CreateRemoveConfirmPage(int nextId);    // 1545
InstallPage* CreateRemovingPage(int nextId);         // 1546
InstallPage* CreateUnregisteringPage(int nextId);    // 1550
InstallPage* CreateRemovedPage(int nextId);          // 1547

// The page for an id, not yet shown. Throws CNotSupportedException for a page of the table that
// is not built into this program and CResourceException for an id outside the table.
InstallPage* CreatePage(int id);
