/* Resource and control ids, shared by the resource script and the code. */
#pragma once

#define IDI_APP 1000
#define IDR_MAINMENU 600
#define IDD_ABOUT 100
#define IDD_HISTORY 300
#define IDC_HISTORY_LIST 301
#define IDC_HISTORY_FILTER 302

#define IDC_STATUSBAR 3000
#define IDC_MDICLIENT 3244
#define IDM_FIRSTCHILD 3010

#define IDM_OPEN 210
#define IDM_SAVE 220
#define IDM_SAVEAS 230
#define IDM_CLOSE 240
#define IDM_PRINT 250
#define IDM_PRINTSETUP 260
#define IDM_EXIT 270
#define IDM_HISTORY 281
#define IDM_GC 282
#define IDM_INTERRUPT 283
#define IDM_RESTART 284
#define IDM_CHOOSE_TOPLEVEL 285
#define IDM_UNDO 310
#define IDM_CUT 320
#define IDM_COPY 330
#define IDM_PASTE 340
#define IDM_DELETE 350
#define IDM_FIND 360
#define IDM_FINDNEXT 361
#define IDM_FINDPREVIOUS 362
#define IDM_SELECTALL 370
#define IDM_CLEARCONSOLE 286
/* Workspace > After an error: the failed phrase comes back, or the prompt stays empty. */
#define IDM_AFTERERROR_RECALL 5200
#define IDM_AFTERERROR_EMPTY 5201
/* Edit > Copy code: the selection's phrases without prompts and answers. */
#define IDM_COPYCODE 5202
#define IDM_TILE 410
#define IDM_CASCADE 420
#define IDM_ARRANGE 430
#define IDM_CLOSEALL 440
#define IDM_ABOUT 500
#define IDM_USERS_GUIDE 5100
#define IDM_FONT 40002
#define IDM_TEXTCOLOR 40004
#define IDM_BACKCOLOR 40005

/* The toplevel chooser (Workspace > Choose toplevel...). */
#define IDD_CHOOSE_TOPLEVEL 320
#define IDC_TOPLEVEL_LIST 321

/* The editor windows. */
#define IDM_NEWFILE 5500
#define IDM_EDITFILE 5501
#define IDM_GOTOLINE 5502
#define IDM_REDO 5503
#define IDM_NEXTWINDOW 5504
#define IDM_PREVWINDOW 5505
#define IDM_RECENT_FIRST 5510 /* to 5517: the eight recent files */
#define IDM_RECENT_SEPARATOR 5518
#define IDD_GOTO_LINE 5520
#define IDC_GOTO_LINE_NUMBER 5521
#define IDC_GOTO_LINE_RANGE 5522

/* Run file and Send phrase. */
#define IDM_RUNFILE 5600
#define IDM_SENDPHRASE 5601

/* Help > Keys, and Workspace > Wrap lines. */
#define IDD_KEYS 5300
#define IDC_KEYS_TEXT 5301
#define IDM_KEYS 5302
#define IDM_WRAPLINES 5303
