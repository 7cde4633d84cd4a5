#include "app/pages/copy_page.h"

#include "toolkit/win32/dialog_controls.h"
#include "app/pages/page_factories.h"
#include "toolkit/win32/pump_messages.h"
#include "app/setup_run.h"
#include "app/pages/insert_disk_dialog.h"
#include "app/win32/system_services.h"
#include "engine/install_journal.h"
#include "engine/journaled_services.h"
#include "errors/dialog/error_dialog.h"
#include "profile/destination_map.h"
#include "profile/source_file_list.h"
#include "profile/target_map.h"
#include "app/pages/setup_program_items.h"
#include "app/win32/run_reports.h"
#include "profile/diskette_table.h"
#include "toolkit/run_log.h"
#include "resources/resource_ids.h"
#include "resources/string_ids.h"

const CRuntimeClass CopyPage::runtimeClass = {"CopyPage", &InstallPage::runtimeClass};

CopyPage::CopyPage(SetupRun& run, int nextId) : InstallPage(run, IDD_COPY, nextId) {}

CopyPage::CopyPage(SetupRun& run, int pageId, int nextId) : InstallPage(run, pageId, nextId) {}

bool CopyPage::OnInitDialog() {
    bool result = InstallPage::OnInitDialog();
    RECT rect = {0, 0, 0, 0};
    gauge_.CreateFromPlaceholder(WS_CHILD | WS_VISIBLE | WS_BORDER, rect, this, IDC_GAUGE);
    return result;
}

int CopyPage::DoWork() {
    SetupRun& run = Run();
    std::uint32_t total = run.SourceFiles().GetProgressTotal();
    gauge_.minimum = 1;
    gauge_.maximum = total < 1 ? 1 : total;
    gauge_.SetPos(0, false);

    CopyTables tables;
    tables.destinations = &run.Destinations();
    tables.targets = &run.Targets();
    tables.diskettes = &run.Diskettes();
    tables.sourceFolder = run.SourcePath();
    tables.logPath = run.LogPath();
    tables.runLog = &run.Log();
    tables.journal = &run.Journal();
    SystemInstallServices system(run.Log());
    JournaledServices services(system, *tables.journal);
    CopyEngine engine(*this, services, tables);
    CopyResult result = engine.Run(run.SourceFiles());
    run.NoteCopyEnded(result);
    Repaint();
    // A stop, also one during the last source file (a refused diskette, a cancel, Cancel
    // Operation), ends the run as not installed, with the copy undone.
    if (result.Stopped()) return RollBack();

    // The page leaves the screen without looking at its messages again: a Cancel still in the
    // queue, or pressed while the items are made, is answered now and after them.
    ::PumpMessages();
    if (AnswerCancel(engine)) return RollBack();
    JournalAndCreateProgramItems(run);
    if (run.WritesBack()) run.WriteBack();
    ::PumpMessages();
    if (AnswerCancel(engine)) return RollBack();
    return nextId;
}

bool CopyPage::AnswerCancel(CopyEngine& engine) {
    if (!engine.AnswerCancelRequest()) return false;
    Run().NoteStop(StopReasonOf(engine.Result().stop));
    Run().SetAborted();
    return true;
}

int CopyPage::RollBack() {
    // The gauge counts down the changes still to undo.
    SystemRollbackServices services;
    Run().RollBackJournal(services, [this](std::size_t left, std::size_t total) {
        gauge_.maximum = total < 1 ? 1 : static_cast<std::uint32_t>(total);
        gauge_.position = static_cast<std::uint32_t>(left);
        repaintPending_ = true;
        if (GetTickCount() - lastRepaint_ >= kRepaintInterval || left == 0) Repaint();
    });
    return kNotInstalledPage;
}

void CopyPage::OnCancel() {
    // Answered by the work at its next block, or at its end; a press before the work has
    // started is kept for it.
    cancelRequested_ = true;
}

bool CopyPage::GoOn() {
    // Asked every 4096 bytes; looking at the queue costs a round trip to the window system, far
    // more than a block, so it is looked at every kPumpInterval milliseconds: as responsive to the
    // user, and the copy runs at the speed of the disk.
    DWORD now = GetTickCount();
    if (now - lastPump_ >= kPumpInterval) {
        lastPump_ = now;
        ::PumpMessages();
    }
    bool requested = cancelRequested_;
    cancelRequested_ = false;
    return !requested;
}

DisketteAnswer CopyPage::PromptForDiskette(const InstallPath& wanted, int disketteNumber) {
    Repaint();
    SetupRun& run = Run();
    // Nobody is there to insert it.
    if (run.QuietMode()) return DisketteAnswer::nobody;
    InsertDiskDialog dialog(nullptr, run, wanted, disketteNumber);
    return dialog.DoModal() == IDOK ? DisketteAnswer::inserted : DisketteAnswer::refused;
}

bool CopyPage::AskContinue(CException* e, const std::string& fileName, CopyFailure) {
    Repaint();
    SetupRun& run = Run();
    // A quiet run answers as Cancel would: nobody is there to decide.
    bool goOn = !run.QuietMode() && ReportErrorAsk(IDS_CANNOT_INSTALL_FILES, e, fileName.c_str());
    const char* answer = goOn              ? "answered Continue Operation"
                         : run.QuietMode() ? "answered Cancel Operation (quiet run)"
                                           : "answered Cancel Operation";
    LogError(run, IDS_CANNOT_INSTALL_FILES,
             FormatRunMessage(IDS_CANNOT_INSTALL_FILES, fileName.c_str()), e, answer);
    return goOn;
}

bool CopyPage::ConfirmExit() {
    Repaint();
    return InstallPage::ConfirmExit();
}

void CopyPage::ShowSourceFile(const std::string& name) {
    SetDlgItemTextA(m_hWnd, IDC_SOURCE_FILE, name.c_str());
    RedrawWindow(m_hWnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CopyPage::ShowProgress(std::uint32_t position, const InstallPath& destination, int percent) {
    // Called every 4096 bytes and for every file: a repaint costs far more than copying a block,
    // so the page is repainted at most every kRepaintInterval milliseconds, and before anything
    // that waits for the user.
    gauge_.position = position;
    shownPercent_ = percent;
    if (destination.Text() != shownDestination_) shownDestination_ = destination.Text();
    repaintPending_ = true;
    if (GetTickCount() - lastRepaint_ >= kRepaintInterval) Repaint();
}

void CopyPage::Repaint() {
    if (!repaintPending_) return;
    repaintPending_ = false;
    lastRepaint_ = GetTickCount();
    gauge_.SetPos(gauge_.position, true);
    SetDlgItemFormat(m_hWnd, IDC_DESTINATION_FILE, "%s (%d%%)", shownDestination_.c_str(),
                     shownPercent_);
}

InstallPage* CreateCopyPage(SetupRun& run, int nextId) {
    return new CopyPage(run, nextId);
}
