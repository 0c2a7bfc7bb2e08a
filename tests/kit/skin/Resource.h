// Ids of the kit's test skin.
#pragma once

#define IDW_TEST_MAIN 1000
#define IDW_TEST_DIALOG 1030
#define IDW_TEST_TRACK 1095
#define IDC_WL_TXT_TITLE 1055
#define IDC_WL_RECT_PLACE 1106
#define IDC_WL_PIC_MARK 1084
#define IDC_WL_BTN_KEY 4000
#define IDC_CURSOR_PENCIL 140
#define IDS_MAIN_TITLE 128
