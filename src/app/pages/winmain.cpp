// The entry of setup.exe: the one application object and the page table for the sequencer.
#include <windows.h>

#include <cstdlib>

#include "app/pages/page_factories.h"
#include "app/win32/setup_app.h"
#include "toolkit/win32/system_program.h"

namespace {

SetupApp theApp(&CreatePage);

}  // namespace

// An exception that nothing catches ends the program. The library's own handler would first
// write the exception's type to the standard error, which a Windows program has not got, and
// for that it links the C++ name demangler (about 46 KB of setup.exe); this one only aborts.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
    std::abort();
}
}  // namespace __gnu_cxx

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
    // Before anything can load a library: none may come from the media or the product's folder.
    RestrictLibrarySearch();
    return AfxWinMain(instance, commandLine, showCommand);
}
