// Paste: the clipboard's text into the input area.
#pragma once

// Inserts the clipboard's text at the caret in one step (at the end of the input when the
// selection starts in the prompt or the output), line breaks as CR LF; never sends. Then
// CurrentInput is read back from the console. Without text on the clipboard it does nothing.
// 1 when text was inserted.
int PasteClipboard();
