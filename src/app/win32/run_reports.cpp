#include "app/win32/run_reports.h"

#include "app/setup_run.h"
#include "errors/dialog/error_dialog.h"
#include "toolkit/exceptions.h"

namespace {

const int kSetupCannotContinue = 9;

}  // namespace

void ReportCannotContinue(const SetupRun* run, CException* e) {
    if (run != nullptr && run->quietMode) return;
    ReportErrorNotice(kSetupCannotContinue, e);
}

void ReportCannotContinueAndDelete(const SetupRun* run, CException* e) noexcept {
    if (e == nullptr) return;
    if (run != nullptr && run->quietMode) {
        e->Delete();
        return;
    }
    ReportErrorNoticeAndDelete(kSetupCannotContinue, e);
}
