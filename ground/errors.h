// The shared ways of telling the user: the error box and the yes/no question, both owned by
// FrameWindow, and a notice box. Texts are UTF-8.
#pragma once

// Error box captioned "Error" (text cut to 254 characters), owned by FrameWindow, which is
// restored first when minimized. Returns the pressed button's id. Safe from any thread.
int ShowError(const char* text);

// Yes/No box captioned "Ocaml"; true exactly when the answer is Yes.
bool AskYesNo(const char* text);

// A box of its own (no owner) with `text`, `caption` and an OK button.
void ShowNotice(const char* text, const char* caption);
