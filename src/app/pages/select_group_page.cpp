#include "app/pages/select_group_page.h"

#include "toolkit/win32/dialog_controls.h"
#include "app/pages/page_factories.h"
#include "app/setup_run.h"
#include "register/program_manager.h"
#include "profile/target_map.h"
#include "resources/resource_ids.h"
#include "resources/string_ids.h"
#include "toolkit/win32/win_app.h"

const CRuntimeClass SelectGroupPage::runtimeClass = {"SelectGroupPage", &InstallPage::runtimeClass};

SelectGroupPage::SelectGroupPage(SetupRun& run, int nextId)
    : InstallPage(run, IDD_SELECT_GROUP, nextId) {}

void SelectGroupPage::DoDataExchange(DataExchange& dx) {
    // Gives groupList its m_hWnd, which OnInitDialog hands to GetGroups.
    DDX_Control(dx, IDC_GROUP_LIST, groupList);
}

bool SelectGroupPage::OnInitDialog() {
    bool result = InstallPage::OnInitDialog();
    CheckRadioButton(m_hWnd, IDC_NEW_GROUP_RADIO, IDC_EXISTING_GROUP_RADIO, IDC_NEW_GROUP_RADIO);
    SetupRun& run = Run();
    if (run.BatchMode()) return result;
    {
        ProgramManager programManager;
        programManager.GetGroups(groupList.m_hWnd);
    }
    // Itself a text change, which leaves "Create new group" checked.
    SetDlgItemTextA(m_hWnd, IDC_GROUP_NAME, run.ProgramGroup().c_str());
    return result;
}

bool SelectGroupPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    int code = HIWORD(wParam);
    if (id == IDC_GROUP_LIST && code == LBN_SELCHANGE) {
        CheckRadioButton(m_hWnd, IDC_NEW_GROUP_RADIO, IDC_EXISTING_GROUP_RADIO,
                         IDC_EXISTING_GROUP_RADIO);
        return true;
    }
    if (id == IDC_GROUP_NAME && code == EN_CHANGE) {
        CheckRadioButton(m_hWnd, IDC_NEW_GROUP_RADIO, IDC_EXISTING_GROUP_RADIO,
                         IDC_NEW_GROUP_RADIO);
        return true;
    }
    // Other notifications of the list and the edit also end up here, not just those of other
    // controls.
    return InstallPage::OnCommand(wParam, lParam);
}

void SelectGroupPage::OnOK() {
    std::string name;
    if (IsDlgButtonChecked(m_hWnd, IDC_NEW_GROUP_RADIO) == BST_CHECKED)
        GetDlgItemString(m_hWnd, IDC_GROUP_NAME, name);
    else
        GetListSelectionText(m_hWnd, IDC_GROUP_LIST, name);
    // A name that would make the group's folder outside the shell's own: another is asked for.
    if (!IsUsableItemName(name)) {
        AfxMessageBox(IDS_BAD_PATH, MB_OK);
        return;
    }
    // In batch mode the edit stays empty: SetProgramGroup then keeps the default group name.
    Run().SetProgramGroup(name);
    InstallPage::OnOK();
}

void SelectGroupPage::AcceptWithoutWindow() {
    // The edit a batch run leaves empty: the group stays as it is.
    Run().SetProgramGroup(std::string());
}

InstallPage* CreateSelectGroupPage(SetupRun& run, int nextId) {
    return new SelectGroupPage(run, nextId);
}
