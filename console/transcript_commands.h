// The command that acts on the transcript as a whole: Save, which writes the whole session
// (what trims took from the console, then the console) to a text file with CR LF line ends.
#pragma once

// The Save dialog, opened without a proposed name. 1 when a name was chosen (it then stands
// in `fileName` as UTF-8, which holds `size` bytes), 0 when cancelled or failed.
int ChooseSaveFile(char* fileName, int size);

// Writes the session to `fileName` (UTF-8; binary; created or replaced): the kept text as it was
// trimmed (a note where some of it was lost), then one record per line of the console, of any
// length, each ended by CR LF. A file that cannot be opened, or
// a write or close that fails, is reported in an error box naming the file.
void SaveTranscript(const char* fileName);

// The Save command: ChooseSaveFile, then SaveTranscript.
void SaveTranscriptToChosenFile();

// Edit > Copy code: the phrases of the selection (those sent and the input) on the clipboard,
// each on its own lines, without the prompts and answers between them. Nothing when the
// selection holds no code.
void CopyCode();
