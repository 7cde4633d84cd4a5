// The entry of setup.exe: the one application object and the page table for the sequencer.
#include <windows.h>

#include "app/pages/page_factories.h"
#include "app/win32/page_sequencer.h"
#include "app/win32/setup_app.h"

namespace {

SetupApp theApp;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
    SetPageFactory(&CreatePage);
    return AfxWinMain(instance, commandLine, showCommand);
}
