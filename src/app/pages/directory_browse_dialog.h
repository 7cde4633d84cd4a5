// DirectoryBrowseDialog: picks a directory with the older style of the common save dialog and
// template 1536. The user moves through drives and directories and may type a new subdirectory;
// static 1002 always shows the resulting path. The hidden file name edit holds a dummy name, so
// the dialog's own OK handling ends it. Nothing is created here: page 104 creates the directory.
#pragma once

#include <string>

#include "paths/install_path.h"
#include "toolkit/win32/file_dialog.h"

class DirectoryBrowseDialog : public CFileDialog {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    explicit DirectoryBrowseDialog(CWnd* parent = nullptr);

    // Runs the dialog from `path` (directory form). True when the user pressed OK; `path` then
    // holds the chosen directory in directory form. A path that does not exist opens the dialog
    // in its parent with the last component as the new subdirectory.
    bool Browse(InstallPath& path);

    std::string newSubdirectory;   // edit 1003
    std::string resultPath;        // static 1002
    std::string currentDirectory;  // static 1088 (hidden; the dialog's current directory)
    bool initialised = false;      // no data exchange before the dialog's initialisation

  protected:
    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnLBSelChangedNotify(UINT listId, UINT currentIndex, UINT code) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

  private:
    void UpdateResultPath();

    bool updating_ = false;  // setting the controls sends change notifications
};
