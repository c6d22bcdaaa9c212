// The two commands that act on the transcript as a whole: Save, which writes the whole
// session (what trims took from the console, then the console) to a text file with CR LF line
// ends, and Paste, which puts the clipboard's text into the input area.
#pragma once

// The Save dialog, opened without a proposed name. 1 when a name was chosen (it then stands
// in `fileName`, which holds `size` bytes), 0 when cancelled or failed.
int ChooseSaveFile(char* fileName, int size);

// Writes the session to `fileName` (binary; created or replaced): the kept text as it was
// trimmed (a note where some of it was lost), then one record per line of the console, of any
// length, each ended by CR LF. A file that cannot be opened, or
// a write or close that fails, is reported in an error box naming the file.
void SaveTranscript(const char* fileName);

// The Save command: ChooseSaveFile, then SaveTranscript.
void SaveTranscriptToChosenFile();

// Inserts the clipboard's text at the caret in one step (at the end of the input when the
// selection starts in the prompt or the output), line breaks as CR LF; never sends. Then
// CurrentInput is read back from the console. Without text on the clipboard it does nothing.
// 1 when text was inserted.
int PasteClipboard();
