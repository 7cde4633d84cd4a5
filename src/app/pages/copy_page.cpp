#include "app/pages/copy_page.h"

#include "toolkit/win32/dialog_controls.h"
#include "app/pages/page_factories.h"
#include "toolkit/win32/pump_messages.h"
#include "app/setup_run.h"
#include "app/pages/insert_disk_dialog.h"
#include "engine/win32/is_newer.h"
#include "register/shared_dll_count.h"
#include "errors/dialog/error_dialog.h"
#include "profile/destination_map.h"
#include "profile/source_file_list.h"
#include "profile/target_map.h"
#include "app/pages/setup_program_items.h"
#include "app/win32/run_reports.h"
#include "profile/diskette_table.h"
#include "toolkit/run_log.h"
#include "resources/resource_ids.h"

const CRuntimeClass CopyPage::runtimeClass = {"CopyPage", &InstallPage::runtimeClass};

namespace {

// "Cannot install files from '%s':"
const int kCannotInstallMessage = 17;

}  // namespace

CopyPage::CopyPage(SetupRun& run, int nextId) : InstallPage(run, IDD_COPY, nextId) {}

bool CopyPage::OnInitDialog() {
    bool result = InstallPage::OnInitDialog();
    RECT rect = {0, 0, 0, 0};
    gauge_.CreateFromPlaceholder(WS_CHILD | WS_VISIBLE | WS_BORDER, rect, this, IDC_GAUGE);
    return result;
}

int CopyPage::DoWork() {
    SetupRun& run = Run();
    std::uint32_t total = run.sourceFiles->GetProgressTotal();
    gauge_.minimum = 1;
    gauge_.maximum = total < 1 ? 1 : total;
    gauge_.SetPos(0, false);

    CopyTables tables;
    tables.destinations = run.destinationMap.get();
    tables.targets = run.targetMap.get();
    tables.logPath = *run.logPath;
    tables.runLog = &run.Log();
    CopyEngine engine(*this, tables);
    CopyEngine::Outcome outcome = engine.Run(*run.sourceFiles);
    run.filesNotInstalled += engine.FilesNotInstalled();
    if (engine.RestartNeeded()) run.restartNeeded = true;
    Repaint();
    if (outcome == CopyEngine::Outcome::stopped) {
        // The log lists what was installed so far; with the tables beside it a removal finds it.
        if (run.writeBack && engine.LoggedFiles()) run.WriteBack();
        return kNotInstalledPage;
    }

    CreateProgramItems(run);
    if (run.writeBack) run.WriteBack();
    // The page leaves the screen without looking at its messages again: a Cancel still in the
    // queue, or pressed while the items were made, is answered now.
    ::PumpMessages();
    // An abort during the last source file (a refused diskette, a cancel, Cancel Operation)
    // still ends the run as not installed.
    if (engine.AnswerCancelRequest()) nextId = kNotInstalledPage;
    return nextId;
}

void CopyPage::OnCancel() {
    // Answered by the work at its next block, or at its end; a press before the work has
    // started is kept for it.
    cancelRequested_ = true;
}

bool CopyPage::TakeCancelRequest() {
    bool requested = cancelRequested_;
    cancelRequested_ = false;
    return requested;
}

InstallPath CopyPage::GetSourcePath() const {
    return *Run().sourcePath;
}

bool CopyPage::FindSourceFile(const std::string& name, int disketteNumber) {
    Repaint();
    SetupRun& run = Run();
    if (::FindSourceFile(run, name, disketteNumber)) return true;
    // The user refused the diskette, or a quiet run found it nowhere.
    const std::string* label = run.disketteTable->GetLabel(disketteNumber);
    run.Log().Note(
        "diskette %d \"%s\" missing: %s is neither in %s nor in its numbered sibling "
        "folder%s",
        disketteNumber, label != nullptr ? label->c_str() : "", name.c_str(),
        run.sourcePath->Text().c_str(), run.quietMode ? "" : "; the user refused it");
    run.NoteStop(run.quietMode ? RunOutcome::disketteMissing : RunOutcome::cancelled);
    return false;
}

bool CopyPage::IsAborted() const {
    return Run().aborted;
}

void CopyPage::SetAborted() {
    Run().SetAborted();
}

void CopyPage::PumpMessages() {
    // Asked every 4096 bytes; looking at the queue costs a round trip to the window system, far
    // more than a block, so it is looked at every kPumpInterval milliseconds: as responsive to the
    // user, and the copy runs at the speed of the disk.
    DWORD now = GetTickCount();
    if (now - lastPump_ < kPumpInterval) return;
    lastPump_ = now;
    ::PumpMessages();
}

bool CopyPage::AskContinue(CException* e, const std::string& fileName, CopyFailure failure) {
    Repaint();
    SetupRun& run = Run();
    // A quiet run answers as Cancel would: nobody is there to decide.
    bool goOn = !run.quietMode && ReportErrorAsk(kCannotInstallMessage, e, fileName.c_str());
    const char* answer = goOn            ? "answered Continue Operation"
                         : run.quietMode ? "answered Cancel Operation (quiet run)"
                                         : "answered Cancel Operation";
    LogError(run, kCannotInstallMessage, FormatRunMessage(kCannotInstallMessage, fileName.c_str()),
             e, answer);
    if (goOn) return true;
    run.NoteStop(StopReasonOf(failure));
    return false;
}

bool CopyPage::ConfirmExit() {
    Repaint();
    if (!InstallPage::ConfirmExit()) return false;
    Run().NoteStop(RunOutcome::cancelled);
    return true;
}

bool CopyPage::IsNewer(const InstallPath& existing, const InstallPath& fresh) {
    return ::IsNewer(existing, fresh);
}

void CopyPage::AddSharedUse(const InstallPath& file) {
    SharedDllCount count(file.Text());
    count.Increment();
    Run().Log().Note("registry: SharedDLLs %s raised by one", file.Text().c_str());
}

bool CopyPage::RemoveReplacedFile(const InstallPath& existing) {
    return existing.Remove();
}

bool CopyPage::ReplaceAtRestart(const InstallPath& fresh, const InstallPath& existing) {
    return MoveFileExA(fresh, existing, MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING) !=
           FALSE;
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
