// The entry of setup.exe: the one application object and the page table for the sequencer.
#include <windows.h>

#include "app/pages/page_factories.h"
#include "app/win32/page_sequencer.h"
#include "app/win32/setup_app.h"
#include "toolkit/win32/system_program.h"

namespace {

SetupApp theApp;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
    // Before anything can load a library: none may come from the media or the product's folder.
    RestrictLibrarySearch();
    SetPageFactory(&CreatePage);
    return AfxWinMain(instance, commandLine, showCommand);
}
