/*
 * Checks small parts of the setup shell against literal results: command quoting, system paths,
 * the licence wording and the backdrop's colours. Two tests also act on the running process: one
 * loads a real library with the current directory moved to the test folder, the other opens real
 * windows, first normal and then in batch mode. Destroying those windows may leave a quit message
 * on the thread, so the window test ends by taking it off the queue.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "app/win32/ctl3d_support.h"
#include "app/pages/license_text.h"
#include "app/win32/backdrop_wnd.h"
#include "paths/disk_actions.h"
#include "toolkit/win32/system_program.h"
#include "paths/install_path.h"
#include "test_support.h"

namespace {

std::string WindowsDirectoryPath() {
    char buffer[MAX_PATH];
    UINT length = GetWindowsDirectoryA(buffer, sizeof buffer);
    std::string path(buffer, length);
    // The system returns the folder without a closing backslash unless it is a drive's root, so
    // one is added where missing and a file name can follow directly.
    if (path.back() != '\\') path += '\\';
    return path;
}

}  // namespace

TEST(SystemProgram, QuotesProgramPathsWithBlanks) {
    EXPECT_EQ(QuoteProgramPath("C:\\WINDOWS\\SYSTEM\\_virodir.exe"),
              "C:\\WINDOWS\\SYSTEM\\_virodir.exe");
    // A blank in the path brings the quotes; the next case shows that a path already quoted is not
    // quoted twice.
    EXPECT_EQ(QuoteProgramPath("C:\\Program Files\\x.exe"), "\"C:\\Program Files\\x.exe\"");
    EXPECT_EQ(QuoteProgramPath("\"C:\\A B\\x.exe\""), "\"C:\\A B\\x.exe\"");
    EXPECT_EQ(ProgramCommand("C:\\A B\\_virodir.exe", " /U /PP:C:\\SETUP.ini"),
              "\"C:\\A B\\_virodir.exe\" /U /PP:C:\\SETUP.ini");
}

TEST(SystemProgram, NamesProgramsByTheirFullPathInTheSystemFolders) {
    char system[MAX_PATH];
    GetSystemDirectoryA(system, sizeof system);
    EXPECT_EQ(SystemFilePath(SystemFolder::System, "progman.exe"),
              std::string(system) + "\\progman.exe");
    EXPECT_EQ(SystemFilePath(SystemFolder::Windows, "progman.exe"),
              WindowsDirectoryPath() + "progman.exe");
}

TEST(Ctl3d, APlantedLibraryBesideTheProgramIsNeverLoaded) {
    // The test folder holds a planted ctl3d32.dll (fake_ctl3d), found first by a bare name.
    InstallPath planted = disk::StartingFolder(PathKind::ModuleDirectory);
    planted.SetFileName("ctl3d32.dll");
    // Without the plant in place the checks below would pass and prove nothing.
    ASSERT_TRUE(disk::Exists(planted));
    SetCurrentDirectoryA(disk::StartingFolder(PathKind::ModuleDirectory).GetDirectory().c_str());
    {
        Ctl3dSupport ctl3d;
        ctl3d.Enable(true);
        // The library may be absent from the system; a null module is accepted here.
        if (ctl3d.Module() != nullptr) {
            char path[MAX_PATH] = {};
            GetModuleFileNameA(ctl3d.Module(), path, sizeof path);
            char system[MAX_PATH];
            GetSystemDirectoryA(system, sizeof system);
            EXPECT_EQ(_strnicmp(path, system, std::strlen(system)), 0) << path;
            EXPECT_EQ(GetProcAddress(ctl3d.Module(), "TandrilPlantedLibrary"), nullptr);
        }
        EXPECT_EQ(ctl3d.Disable(), ctl3d.Module() == nullptr ? false : true);
    }
    HMODULE loaded = GetModuleHandleA("ctl3d32.dll");
    if (loaded != nullptr) {
        EXPECT_EQ(GetProcAddress(loaded, "TandrilPlantedLibrary"), nullptr);
    }
}

TEST(LicenseText, IsAHeadingAnEmptyLineAndOneCapitalParagraph) {
    std::string text = kLicenseAgreementText;
    EXPECT_EQ(text.size(), 455u);
    ASSERT_EQ(text.rfind("LICENSE AGREEMENT\r\n\r\n", 0), 0u);
    // The heading's 17 characters and two line ends of 2 make 21, where the paragraph starts.
    std::string paragraph = text.substr(21);
    ASSERT_GE(paragraph.size(), 2u);
    EXPECT_EQ(paragraph.substr(paragraph.size() - 2), "\r\n");
    paragraph.resize(paragraph.size() - 2);
    for (char c : paragraph) {
        EXPECT_NE(c, '\r');
        EXPECT_NE(c, '\n');
        EXPECT_FALSE(std::islower(static_cast<unsigned char>(c))) << c;
    }
}

TEST(Backdrop, RowColoursFollowTheRamp) {
    const COLORREF red = CBackdropWnd::kTopColor, black = CBackdropWnd::kBottomColor;
    EXPECT_EQ(CBackdropWnd::RampColor(red, black, 0, 480), RGB(255, 0, 0));
    // Halfway down, 255 * 240 / 480 is 127.5 and 128 is expected. The last row, 479, still holds 1
    // because the ramp divides by the height, not by the last row's index.
    EXPECT_EQ(CBackdropWnd::RampColor(red, black, 240, 480), RGB(128, 0, 0));
    EXPECT_EQ(CBackdropWnd::RampColor(red, black, 479, 480), RGB(1, 0, 0));
    EXPECT_EQ(CBackdropWnd::RampColor(RGB(0, 0, 0), RGB(10, 20, 30), 1, 2), RGB(5, 10, 15));
}

TEST(Backdrop, PaletteHoldsTheSystemColoursThenTheShades) {
    std::vector<PALETTEENTRY> system(20, PALETTEENTRY{1, 2, 3, 0});
    std::vector<PALETTEENTRY> entries = CBackdropWnd::RampPaletteEntries(
        system, 256, CBackdropWnd::kTopColor, CBackdropWnd::kBottomColor);
    ASSERT_EQ(entries.size(), 256u);
    EXPECT_EQ(entries[19].peRed, 1);
    EXPECT_EQ(entries[20].peRed, 255);
    EXPECT_EQ(entries[21].peRed, 254);
    // This is shade 235 of 236: the top colour has lost 255 * 235 / 236, cut down to 253, which
    // leaves 2.
    EXPECT_EQ(entries[255].peRed, 2);
    EXPECT_EQ(entries[255].peGreen, 0);
    // A palette size no larger than the 20 system colours leaves no room for shades, so the result
    // is empty.
    EXPECT_TRUE(CBackdropWnd::RampPaletteEntries(system, 0, 0, 0).empty());
    EXPECT_TRUE(CBackdropWnd::RampPaletteEntries(system, 20, 0, 0).empty());
}

TEST(Backdrop, IsMaximisedOrMinimisedInBatchModeWithoutAPaletteOnTrueColour) {
    for (bool batch : {false, true}) {
        CBackdropWnd* main = new CBackdropWnd("Morvek Tandril Setup", batch);
        ASSERT_TRUE(main->CreateMainWindow());
        // Kept apart because the object is gone once its window is destroyed.
        HWND hwnd = main->m_hWnd;
        EXPECT_EQ(IsIconic(hwnd) != FALSE, batch);
        EXPECT_EQ(IsZoomed(hwnd) != FALSE, !batch);
        char title[64] = {};
        GetWindowTextA(hwnd, title, sizeof title);
        EXPECT_STREQ(title, "Morvek Tandril Setup");
        HDC screen = GetDC(nullptr);
        bool paletteDisplay = (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) != 0;
        ReleaseDC(nullptr, screen);
        if (!paletteDisplay) {
            EXPECT_EQ(main->GetPalette()->GetSafeHandle(), nullptr);
        }
        DestroyWindow(hwnd);  // deletes the object
        EXPECT_FALSE(IsWindow(hwnd));
    }
    TakeQuit();
}
