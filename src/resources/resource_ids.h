// Ids of the program's own resources: dialog templates (each page's template id is its page id),
// their controls, and icons. Shared by setup.rc and the C++ code, so plain #defines only.
#ifndef TANDRIL_RESOURCE_IDS_H
#define TANDRIL_RESOURCE_IDS_H

// Icons.
#define IDI_SETUP 4
#define IDI_GROUP 101
#define IDI_DIRECTORY 102
#define IDI_WELCOME 103

// Page and dialog templates.
#define IDD_WELCOME 102
#define IDD_SELECT_DIRECTORY 104
#define IDD_SELECT_GROUP 106
#define IDD_COPY 108
#define IDD_INSERT_DISK 113
#define IDD_READ_SETUP_INFO 114
#define IDD_COMPLETE 115
#define IDD_NOT_INSTALLED 116
#define IDD_DIRECTORY_BROWSE 1536
#define IDD_CONDITIONS 1537
#define IDD_ERROR 1544
#define IDD_REMOVE_CONFIRM 1545
#define IDD_REMOVING 1546
#define IDD_REMOVED 1547
#define IDD_REGISTERING 1549
#define IDD_UNREGISTERING 1550
#define IDD_VERIFY 1551
#define IDD_REPAIR 1552

// Controls of the pages.
#define IDC_STATIC_TEXT -1
#define IDC_BROWSE 4
#define IDC_PAGE_ICON 1000
#define IDC_LOCATION 1001
#define IDC_RESULT_PATH 1002
#define IDC_NEW_SUBDIRECTORY 1003
#define IDC_NEW_GROUP_RADIO 1004
#define IDC_EXISTING_GROUP_RADIO 1005
#define IDC_GROUP_NAME 1006
#define IDC_GROUP_LIST 1007
#define IDC_SOURCE_FILE 1008
#define IDC_DESTINATION_FILE 1009
#define IDC_GAUGE 1010
#define IDC_LICENSE_TEXT 1016
#define IDC_DISK_PROMPT 1026
#define IDC_BACK 1027
#define IDC_UNMET_REQUIREMENTS 1029
#define IDC_REMOVING_PATH 1031
#define IDC_RESTART_TEXT 1032
#define IDC_VERIFY_SUMMARY 1033
#define IDC_VERIFY_LIST 1034
#define IDC_VERIFY_NOTE 1035

// Controls of the directory browse template (the common dialog's own ids where it has them).
#define IDC_BROWSE_HELP 1038
#define IDC_BROWSE_READ_ONLY 1040
#define IDC_BROWSE_CURRENT_DIRECTORY 1088
#define IDC_BROWSE_TYPE_LABEL 1089
#define IDC_BROWSE_LOCATION_LABEL 1090
#define IDC_BROWSE_DRIVES_LABEL 1091
#define IDC_BROWSE_FILE_LIST 1120
#define IDC_BROWSE_DIRECTORY_LIST 1121
#define IDC_BROWSE_FILE_TYPE 1136
#define IDC_BROWSE_DRIVES 1137
#define IDC_BROWSE_FILE_NAME 1152

// Controls of the error dialog.
#define IDC_ERROR_MORE 119
#define IDC_ERROR_COMPACT_MARKER 123
#define IDC_ERROR_SHORT_TEXT 140
#define IDC_ERROR_MESSAGE 141
#define IDC_ERROR_ICON 142
#define IDC_ERROR_INFORMATION 144
#define IDC_ERROR_LONG_TEXT 152
#define IDC_ERROR_HELP 998

#endif
