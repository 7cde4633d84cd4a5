// InsertDiskDialog (template 113, "Insert Diskette"): asks the user to insert the diskette that
// holds a wanted file. OK ends the dialog only when the file is there; with the wrong diskette the
// caption flashes and the information beep sounds, and the dialog stays.
#pragma once

#include "paths/install_path.h"
#include "toolkit/win32/dialog.h"

class SetupRun;

class InsertDiskDialog : public CDialog {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    // The prompt names the diskette by the run's diskette table and source drive.
    InsertDiskDialog(CWnd* owner, const SetupRun& run, const InstallPath& wantedFile,
                     int disketteNumber);

    InstallPath wantedFile;
    int disketteNumber;

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    const SetupRun& run_;
};
