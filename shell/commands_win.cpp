// The menu commands: every WM_COMMAND reaching the frame ends here and never goes on to
// DefFrameProcA, so the MDI client's own Window-menu entries and the buttons of a maximized
// child do nothing. Most commands hand over to the subsystem that owns their matter.
#include "shell/commands.h"

#include "console/console_look.h"
#include "console/transcript.h"
#include "console/transcript_commands.h"
#include "editor/editor.h"
#include "editor/recent_files.h"
#include "editor/recent_files_menu.h"
#include "ground/app_window.h"
#include "ground/modal_dialog.h"
#include "input/history.h"
#include "input/input_editor.h"
#include "input/paste.h"
#include "input/phrase.h"
#include "input/recall.h"
#include "ground/code_view.h"
#include "interp/interp.h"
#include "shell/find.h"
#include "shell/frame.h"
#include "shell/restart.h"
#include "shell/run_file.h"

#include "res/resource.h"

#include <cstdlib>

namespace {

void SendToEdit(UINT message) {
    if (HWND edit = GetTranscriptEdit())
        SendMessageW(edit, message, 0, 0);
}

// Cut and Delete go through the input editor, which refuses a selection that starts in the
// prompt or the output; CurrentInput is then read back from the input area.
void EditInput(UINT message) {
    HWND edit = GetTranscriptEdit();
    if (!edit)
        return;
    SendMessageW(edit, message, 0, 0);
    ReReadInput();
}

void RecallFromHistory() {
    int chosen = ShowHistoryDialog();
    if (chosen == 0)
        return;
    // Its lines as they were typed: a string over two lines keeps its line break.
    HistoryNode* entry = HistoryEntry(PhraseHistory, chosen - 1);
    char* text = entry ? JoinLinesWithCrLf(entry->lines) : nullptr;
    SubmitText(text);
    std::free(text);
}

// The active editor window's view, for the Edit commands; null when the transcript is active.
HWND ActiveEditorView() {
    HWND editor = ActiveEditorWindow();
    return editor ? EditorControl(editor) : nullptr;
}

// An Edit command in an editor window: the control's own, every key of it undoable.
bool EditInEditor(CodeViewCommand command) {
    HWND view = ActiveEditorView();
    if (!view)
        return false;
    CodeViewDo(view, command);
    return true;
}

void CloseActiveWindow() {
    if (HWND editor = ActiveEditorWindow())
        PostMessageW(editor, WM_CLOSE, 0, 0);
    else // the transcript: closing it is closing the program
        PostMessageW(FrameWindow, WM_CLOSE, 0, 0);
}

void ShowAbout() {
    ShowModalDialog(AboutDlgProc, IDD_ABOUT);
}

} // namespace

void DispatchCommand(HWND, WPARAM wParam, LPARAM) {
    int id = LOWORD(wParam);
    switch (id) {
    case IDM_NEWFILE:
        NewEditorWindow();
        return;
    case IDM_EDITFILE:
        ChooseFilesToEdit();
        return;
    case IDM_OPEN:
        OpenSourceFile();
        return;
    case IDM_SAVE:
        if (HWND editor = ActiveEditorWindow())
            SaveEditorFile(editor);
        else
            SaveTranscriptToChosenFile();
        return;
    case IDM_SAVEAS:
        if (HWND editor = ActiveEditorWindow())
            SaveEditorFileAs(editor);
        else
            SaveTranscriptToChosenFile();
        return;
    case IDM_PRINT:
        PrintTranscript();
        return;
    case IDM_PRINTSETUP:
        ShowPageSetup();
        return;
    case IDM_CLOSE:
        CloseActiveWindow();
        return;
    // Close All closes the editor windows; with none open it is closing the transcript, which
    // is closing the program.
    case IDM_CLOSEALL:
        if (EditorWindowsOpen())
            CloseEditorWindows();
        else
            PostMessageW(FrameWindow, WM_CLOSE, 0, 0);
        return;
    case IDM_EXIT:
        PostMessageW(FrameWindow, WM_CLOSE, 0, 0);
        return;
    case IDM_UNDO:
        if (!EditInEditor(CodeViewCommand::Undo))
            SendToEdit(EM_UNDO);
        return;
    case IDM_REDO:
        EditInEditor(CodeViewCommand::Redo);
        return;
    case IDM_CUT:
        if (!EditInEditor(CodeViewCommand::Cut))
            EditInput(WM_CUT);
        return;
    case IDM_COPY:
        if (!EditInEditor(CodeViewCommand::Copy))
            SendToEdit(WM_COPY);
        return;
    case IDM_PASTE:
        if (!EditInEditor(CodeViewCommand::Paste))
            PasteClipboard();
        return;
    case IDM_DELETE:
        if (!EditInEditor(CodeViewCommand::Clear))
            EditInput(WM_CLEAR);
        return;
    case IDM_SELECTALL:
        if (EditInEditor(CodeViewCommand::SelectAll))
            return;
        if (HWND edit = GetTranscriptEdit())
            CodeViewSetSelection(edit, 0, CodeViewTextLength(edit));
        return;
    case IDM_GOTOLINE:
        if (HWND editor = ActiveEditorWindow())
            GoToLineInEditor(editor);
        return;
    case IDM_NEXTWINDOW:
    case IDM_PREVWINDOW:
        SendMessageW(MdiClient, WM_MDINEXT, 0, id == IDM_PREVWINDOW ? 1 : 0);
        return;
    case IDM_CLEARCONSOLE:
        ClearConsole();
        return;
    case IDM_WRAPLINES:
        ToggleWrapLines();
        return;
    case IDM_FIND:
        ShowFindDialog();
        return;
    case IDM_FINDNEXT:
        FindAgain(true);
        return;
    case IDM_FINDPREVIOUS:
        FindAgain(false);
        return;
    case IDM_FONT:
        ChangeConsoleFont();
        RestyleEditorWindows();
        return;
    case IDM_TEXTCOLOR:
        ChangeTextColour();
        RestyleEditorWindows();
        return;
    case IDM_BACKCOLOR:
        ChangeBackColour();
        RestyleEditorWindows();
        return;
    case IDM_COPYCODE:
        CopyCode();
        return;
    case IDM_HISTORY:
        RecallFromHistory();
        return;
    case IDM_AFTERERROR_RECALL:
    case IDM_AFTERERROR_EMPTY:
        ChooseAfterError(id == IDM_AFTERERROR_RECALL);
        return;
    case IDM_GC:
        SubmitText("Gc.full_major();;");
        return;
    case IDM_INTERRUPT:
        InterruptInterpreter();
        return;
    case IDM_RESTART:
        RestartToplevel();
        return;
    case IDM_CHOOSE_TOPLEVEL:
        ChooseToplevel();
        return;
    case IDM_TILE:
        SendMessageW(MdiClient, WM_MDITILE, MDITILE_VERTICAL, 0);
        return;
    case IDM_CASCADE:
        SendMessageW(MdiClient, WM_MDICASCADE, 0, 0);
        return;
    case IDM_ARRANGE:
        SendMessageW(MdiClient, WM_MDIICONARRANGE, 0, 0);
        return;
    case IDM_RUNFILE:
        RunEditorFile();
        return;
    case IDM_SENDPHRASE:
        SendEditorPhrase();
        return;
    case IDM_USERS_GUIDE:
        OpenUsersGuide();
        return;
    case IDM_KEYS:
        ShowKeys();
        return;
    case IDM_ABOUT:
        ShowAbout();
        return;
    default:
        if (id >= IDM_RECENT_FIRST && id < IDM_RECENT_FIRST + RecentFileCount)
            OpenRecentFile(id - IDM_RECENT_FIRST);
        return;
    }
}
