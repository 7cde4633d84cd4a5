#include "app/pages/removing_page.h"

#include "app/pages/page_factories.h"
#include "toolkit/win32/pump_messages.h"
#include "app/setup_run.h"
#include "errors/setup_exceptions.h"
#include "register/shared_dll_count.h"
#include "profile/destination_map.h"
#include "profile/file_group.h"
#include "app/pages/setup_program_items.h"
#include "resources/resource_ids.h"

const CRuntimeClass RemovingPage::runtimeClass = {"RemovingPage", &InstallPage::runtimeClass};

RemovingPage::RemovingPage(SetupRun& run, int nextId) : InstallPage(run, IDD_REMOVING, nextId) {}

int RemovingPage::DoWork() {
    SetupRun& run = Run();
    Actions actions(*this);
    // Journaled from its first change on, so that a removal killed midway is completed by the
    // next setup, each shared-use count lowered once.
    RemovalJournal journal(run.Journal());
    journal.Begin(run.LogPath().Text());
    FileRemoval removal(run.Destinations(), actions, run.Log());
    removal.SetJournal(&journal);
    removal.RemoveLoggedFiles(run.Groups(), run.LogToRead());
    removal.RemoveDirectories();
    if (removal.NeedsRestart()) run.NoteRestartNeeded();
    // Logged files whose destination the log leaves without a directory are still there: the
    // log is damaged, and the run must not say the product has been removed.
    if (!removal.UnresolvedDestinations().empty())
        throw new CInstallProfileException(
            CInstallProfileException::unresolvedDestination,
            "destination " + std::to_string(removal.UnresolvedDestinations().front()));
    // A Cancel clicked after the last file (while the items were removed) still gets its answer.
    HandleCancelRequest();
    return nextId;
}

void RemovingPage::ShowRemovalProgress(const InstallPath& path) {
    DWORD now = GetTickCount();
    if (now - lastPump_ >= kPumpInterval) {
        lastPump_ = now;
        PumpMessages();
    }
    if (now - lastShown_ >= kShowInterval) {
        lastShown_ = now;
        SetDlgItemTextA(m_hWnd, IDC_REMOVING_PATH, path);
    }
    HandleCancelRequest();
}

void RemovingPage::OnCancel() {
    cancelRequest = true;
}

void RemovingPage::HandleCancelRequest() {
    if (!cancelRequest) return;
    // Once the user has chosen to leave, further clicks ask nothing more.
    if (nextId != kNotInstalledPage && ConfirmExit()) {
        Run().NoteStop(RunOutcome::cancelled);
        Run().SetAborted();
        nextId = kNotInstalledPage;
    }
    cancelRequest = false;
}

void RemovingPage::Actions::ShowRemovalProgress(const InstallPath& path) {
    page_.ShowRemovalProgress(path);
}

unsigned long RemovingPage::Actions::SharedCount(const InstallPath& path) {
    return SharedUseCount(path.Text());
}

void RemovingPage::Actions::DecrementSharedCount(const InstallPath& path) {
    SharedDllCount count(path.Text());
    count.Decrement();
}

void RemovingPage::Actions::RemoveProgramItems() {
    ::RemoveProgramItems(ProgramItemsOfSetup(page_.Run()));
}

InstallPage* CreateRemovingPage(SetupRun& run, int nextId) {
    return new RemovingPage(run, nextId);
}
