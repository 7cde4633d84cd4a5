/*
 * Turns a check of the installed files into a repair and shows its outcome. DoWork feeds the
 * VerifyReport and the uninstall log's text to PlanRepair, runs the plan's items through a
 * CopyEngine whose changes are journaled, then restores missing program items and the
 * registration. Cancel is answered after the copy and again after the registration, and a stop at
 * either point leads to RollBack instead of the result list. The final counts join the results of
 * the planned items with the files the plan could not place.
 */
#include "app/pages/repair_page.h"

#include <string>
#include <vector>

#include "app/pages/page_factories.h"
#include "app/pages/registering_page.h"
#include "app/pages/setup_program_items.h"
#include "app/setup_run.h"
#include "app/win32/system_services.h"
#include "engine/install_check.h"
#include "engine/journaled_services.h"
#include "engine/repair_plan.h"
#include "os/os.h"
#include "profile/diskette_table.h"
#include "paths/disk_actions.h"
#include "profile/destination_map.h"
#include "profile/target_map.h"
#include "register/program_items.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"
#include "toolkit/run_log.h"
#include "toolkit/win32/pump_messages.h"

const CRuntimeClass RepairPage::runtimeClass = {"RepairPage", &CopyPage::runtimeClass};

RepairPage::RepairPage(SetupRun& run, int nextId) : CopyPage(run, IDD_REPAIR, nextId) {}

namespace {

// The program items whose program is there and whose item the shell no longer holds are made
// again; the others are left as they are.
void RepairProgramItems(SetupRun& run) {
    // Clearing programPath is how an item is left out: JournalAndCreateProgramItems walks the same
    // run.Targets() and passes over empty paths. The change stays in the run's table, so later
    // code no longer sees those programs.
    int missing = 0;
    for (const TargetMap::Entry& entry : run.Targets()) {
        Target& target = *entry.target;
        if (target.programPath.IsEmpty()) continue;
        // A program that is not on disk gets no item, since the item would start nothing. The
        // shell is asked only when the program exists.
        if (!disk::Exists(target.programPath) ||
            ProgramItemExists(run.ProgramGroup(), target.itemTitle)) {
            target.programPath = InstallPath();
            continue;
        }
        run.Log().Note("repair: the program item \"%s\" of group %s is missing",
                       target.itemTitle.c_str(), run.ProgramGroup().c_str());
        ++missing;
    }
    // With nothing missing, no conversation with the Program Manager is opened.
    if (missing == 0) return;
    JournalAndCreateProgramItems(run);
}

}  // namespace

int RepairPage::DoWork() {
    SetupRun& run = Run();
    RunLog& log = run.Log();
    VerifyReport report =
        VerifyInstalledFiles(run.Destinations(), run.Groups(), run.LogPath(), log);
    log.Note("repair: %d of %u files missing or changed", report.differences,
             static_cast<unsigned>(report.files.size()));
    std::string logText;
    os::ReadWholeFile(run.LogPath(), &logText);
    // The report tells which files differ, the log's text where each was read from. Differences
    // without a known source land in plan.unplanned and count as unrepaired from the start.
    RepairPlan plan = PlanRepair(report, logText, run.Groups());
    std::string diskettes;
    for (int number : plan.Diskettes())
        diskettes += (diskettes.empty() ? "" : ", ") + std::to_string(number);
    log.Note("repair: %u files to read back, from diskettes %s",
             static_cast<unsigned>(plan.items.size()),
             diskettes.empty() ? "(none)" : diskettes.c_str());
    for (const VerifiedFile& file : plan.unplanned)
        log.Note(
            "repair: %s cannot be repaired: the uninstall log does not say where it was read "
            "from",
            file.path.Text().c_str());

    std::uint32_t total = 0;
    for (const RepairItem& item : plan.items)
        total += item.record.size;
    gauge_.minimum = 1;
    // An empty plan gives a total of 0; the maximum is then 1, so it never falls below the
    // minimum.
    gauge_.maximum = total < 1 ? 1 : total;
    gauge_.SetPos(0, false);

    CopyTables tables;
    tables.destinations = &run.Destinations();
    tables.diskettes = &run.Diskettes();
    tables.sourceFolder = run.SourcePath();
    tables.logPath = run.LogPath();
    tables.runLog = &log;
    // Set before the services are built, because JournaledServices takes its journal from this
    // pointer. The engine works through that wrapper, so the wrapper and system must outlive it.
    tables.journal = &run.Journal();
    SystemInstallServices system(log, true);
    JournaledServices services(system, *tables.journal);
    CopyEngine engine(*this, services, tables);
    // The same plan.items are read again below for each item's result.
    CopyResult result = engine.Repair(plan.items, static_cast<int>(run.Diskettes().GetCount()));
    run.NoteCopyEnded(result);
    Repaint();
    bool stopped = result.Stopped();
    // Pumping first lets a Cancel click still in the queue arrive before AnswerCancel looks for
    // it.
    if (!stopped) {
        ::PumpMessages();
        stopped = AnswerCancel(engine);
    }
    // Runs even when no file differed, so a repair with intact files still restores lost items and
    // registration.
    if (!stopped) {
        RepairProgramItems(run);
        RegisterInstalledProduct(run, true);
        ::PumpMessages();
        stopped = AnswerCancel(engine);
    }
    if (stopped) {
        // Everything the repair changed goes back: every difference is as it was.
        for (const VerifiedFile& file : report.files)
            if (IsDifference(file.verdict))
                log.Note("repair: still %s: %s", VerdictText(file.verdict),
                         file.path.Text().c_str());
        return RollBack();
    }

    HWND list = GetDlgItem(m_hWnd, IDC_VERIFY_LIST);
    // Starts with the files that had no source; each planned item that was not mended adds one.
    // With 3 planned items, 1 of them failed, and 2 unplanned files, unrepaired is 3 and the log
    // reports 3 + 2 - 3 = 2 repaired.
    int unrepaired = static_cast<int>(plan.unplanned.size());
    for (const RepairItem& item : plan.items) {
        // A newer file kept in place and a file that waits for a restart both count as mended, so
        // neither makes the summary incomplete.
        bool mended = item.result == RepairResult::repaired ||
                      item.result == RepairResult::keptNewer ||
                      item.result == RepairResult::awaitsRestart;
        if (!mended) ++unrepaired;
        log.Note("repair: %s: %s", item.path.Text().c_str(), RepairResultText(item.result));
        std::string line = std::string(RepairResultText(item.result)) + ": " + item.path.Text();
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    // These never reached the engine and have no result of their own, so they are listed with the
    // text for failed.
    for (const VerifiedFile& file : plan.unplanned) {
        std::string line =
            std::string(RepairResultText(RepairResult::failed)) + ": " + file.path.Text();
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    run.NoteUnrepaired(unrepaired);
    log.Note("repair: %u of %d files repaired, %d still missing or changed",
             static_cast<unsigned>(plan.items.size() + plan.unplanned.size()) - unrepaired,
             report.differences, unrepaired);
    // No differences is tested first, because unrepaired is 0 in that case too and would otherwise
    // be announced as a finished repair.
    std::string summary = LoadResourceString(report.differences == 0 ? IDS_VERIFY_INTACT
                                             : unrepaired == 0       ? IDS_REPAIR_DONE
                                                                     : IDS_REPAIR_INCOMPLETE);
    if (report.presenceOnly) summary += " " + LoadResourceString(IDS_REPAIR_PRESENCE_ONLY);
    SetDlgItemTextA(m_hWnd, IDC_VERIFY_SUMMARY, summary.c_str());
    // The work is done: OK ends the run.
    ShowWindow(GetDlgItem(m_hWnd, IDCANCEL), SW_HIDE);
    HWND ok = GetDlgItem(m_hWnd, IDOK);
    EnableWindow(ok, TRUE);
    ShowWindow(ok, SW_SHOW);
    SetFocus(ok);
    return 0;
}

void RepairPage::OnCancel() {
    // Once DoWork has returned there is nothing left to stop, and closing the window must not undo
    // a finished repair.
    if (IsWorking())
        CopyPage::OnCancel();
    else
        OnOK();
}

InstallPage* CreateRepairPage(SetupRun& run, int nextId) {
    return new RepairPage(run, nextId);
}
