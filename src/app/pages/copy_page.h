// CopyPage (page 108, "Morvek System Tandril Setup"): installs the product's files. Its work walks
// the source files with a CopyEngine, showing the source file (1008), the destination file with
// its percentage (1009) and the byte progress (gauge 1010); then it creates the program items and
// writes the tables back into the uninstall log. The page is the engine's CopyUser; the system's
// install services do the rest, journaled, and the engine's result goes to the run. A copy that
// stops is undone from the journal, the gauge counting down, before page 116. Cancel only leaves
// a request; the engine asks the question at its next block of data, or the work at its end.
#pragma once

#include <memory>
#include <string>

#include "app/win32/gauge_control.h"
#include "app/win32/install_page.h"
#include "engine/copy_engine.h"
#include "engine/copy_user.h"

class CopyPage : public InstallPage, public CopyUser {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    CopyPage(SetupRun& run, int nextId);

    // Returns nextId (1549), or 116 after a cancel or an abort.
    int DoWork() override;

    // CopyUser
    void ShowSourceFile(const std::string& name) override;
    void ShowProgress(std::uint32_t position, const InstallPath& destination, int percent) override;
    DisketteAnswer PromptForDiskette(const InstallPath& wanted, int disketteNumber) override;
    bool AskContinue(CException* e, const std::string& fileName, CopyFailure failure) override;
    bool ConfirmExit() override;
    bool GoOn() override;

  protected:
    // A page of another template with the copy page's fields, gauge and questions (the repair).
    CopyPage(SetupRun& run, int pageId, int nextId);
    bool OnInitDialog() override;
    // The Cancel button, Escape and the close box: a request the work examines.
    void OnCancel() override;
    // Shows the progress kept by ShowProgress.
    void Repaint();
    // Answers a Cancel that waits; true (and the run stopped as cancelled) when it is confirmed.
    bool AnswerCancel(CopyEngine& engine);
    // Undoes the install's changes with the gauge counting down; returns page 116.
    int RollBack();

    GaugeControl gauge_{1, 1, 0};

  private:
    bool cancelRequested_ = false;  // Cancel pressed and not yet answered
    static constexpr DWORD kPumpInterval = 15;
    static constexpr DWORD kRepaintInterval = 50;
    DWORD lastPump_ = 0;
    // What field 1009 and the gauge show at the next repaint.
    int shownPercent_ = 0;
    std::string shownDestination_;
    bool repaintPending_ = false;
    DWORD lastRepaint_ = 0;
};
