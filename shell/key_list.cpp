// The keys of Help > Keys. A heading is an entry without keys.
#include "shell/key_list.h"

#include <string>

const KeyHelp KeyHelpList[] = {
    {nullptr, "At the prompt"},
    {"Enter", "Sends the input when it ends a phrase with ;; (else starts a new line)"},
    {"Ctrl+Enter", "A new line inside the phrase, never a send"},
    {"Tab", "Completes the name before the caret, or indents by two blanks"},
    {"Enter, Tab", "In the completion list: takes the name highlighted (Up and Down walk it)"},
    {"F1", "Shows the type of the name at the caret"},
    {"Ctrl+P", "The older phrase of the history"},
    {"Ctrl+N", "The newer phrase of the history"},
    {"Up", "On the input's first line: the older phrase, as Ctrl+P"},
    {"Down", "On the input's last line: the newer phrase, as Ctrl+N"},
    {"Ctrl+R", "Searches the history as you type; again: the older match"},
    {"Ctrl+G", "Ends the search, bringing back what was typed before it"},
    {"Esc", "Ends a search keeping the phrase found, closes a completion list or a type tip; "
            "else clears the input (Ctrl+Z brings it back)"},
    {"Home", "Caret to the input's start (Shift+Home selects to it)"},
    {nullptr, "While a phrase runs"},
    {"Ctrl+Break", "Interrupts it"},
    {"Ctrl+C", "Interrupts it when nothing is selected"},
    {"Enter", "Sends the line to the program reading its input"},
    {nullptr, "Editing"},
    {"Ctrl+Z, Alt+Backspace", "Undo"},
    {"Ctrl+X, Shift+Delete", "Cut"},
    {"Ctrl+C, Ctrl+Insert", "Copy the selection"},
    {"Ctrl+V, Shift+Insert", "Paste"},
    {"Delete", "Delete"},
    {"Ctrl+A", "Select all"},
    {nullptr, "The program"},
    {"Ctrl+F", "Find..."},
    {"F3", "Find next"},
    {"Shift+F3", "Find previous"},
    {"Ctrl+L", "Clear console"},
    {"Ctrl+F6", "Restart toplevel: a new toplevel in the same console"},
    {"Ctrl+Shift+N", "New file: an empty editor window"},
    {"Ctrl+O", "Edit file...: a file in an editor window"},
    {"Ctrl+S", "Save"},
    {"Ctrl+F4", "Close the window"},
    {"Ctrl+Tab", "Next window"},
    {"Ctrl+Shift+Tab", "Previous window"},
    {"Ctrl+Q", "Exit"},
    {nullptr, "In an editor window"},
    {"F5", "Run file: saves the file, then loads it in the toplevel (#cd, #use)"},
    {"Ctrl+Enter", "Send phrase: the selection, or the phrase at the caret, into the console"},
    {"Ctrl+G", "Go to line..."},
};
const int KeyHelpCount = sizeof KeyHelpList / sizeof KeyHelpList[0];

const char* KeysText() {
    static const std::string text = [] {
        std::string made;
        for (const KeyHelp& entry : KeyHelpList) {
            if (!entry.keys) {
                if (!made.empty())
                    made += "\r\n";
                made += entry.what;
            } else {
                made += entry.keys;
                made += '\t';
                made += entry.what;
            }
            made += "\r\n";
        }
        return made;
    }();
    return text.c_str();
}
