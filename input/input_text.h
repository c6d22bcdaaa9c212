// Text rules of the input editor and of phrase submission: the prompt
// mark of a captured line, the lines of the input area, the phrase-end test, the wire forms of a
// phrase and of program input, and the line breaks of pasted text. The Win32 layer reads text
// from the edit control and hands it here.
#pragma once

#include "input/line_list.h"

#include <cstdint>
#include <string>
#include <vector>

// The lines of `text` (the input area, from its start to the end of the console) as a new list
// owned by the caller: split at CR LF, and at a CR or LF alone. An empty text is one empty
// line, as the control shows it; null gives an empty list.
LineList* SplitInputLines(const char* text);

// `text` with every line break (CR LF, CR or LF alone) made CR LF, the control's own line end, so
// that a paste is inserted in one step and shows as many lines as it holds. A new text owned
// by the caller (free()); "" for null.
char* PasteText(const char* text);

// What a program reading standard input receives for the input area's `text`: each line break
// made one LF, then one LF at the end. A new text owned by the caller (free()); "\n" for null.
char* ProgramInputWireText(const char* text);

// Where the first ";;" of OCaml code at or after byte `from` of text[0..length) stands, or -1,
// by OCaml's lexical rules (OcamlPhraseEnd): one inside a string ("...", {|...|},
// {id|...|id}), a character literal (';') or a comment ends nothing.
int32_t CodePhraseEnd(const char* text, int32_t length, int32_t from);

// The phrase-complete test: the last line that holds more than blanks and tabs (a line break
// pasted or made after ";;" leaves empty lines behind it) holds a ";;" of code, read with the
// lines before it; 0 for an empty list or one of blank lines only.
int LastLineEndsPhrase(LineList* input);

// The phrase of `input` without the blank lines after its last filled one (a paste that ended
// with a line break leaves one): a new list owned by the caller; the lines as they are when
// none is filled. Null for null.
LineList* PhraseLines(LineList* input);

// What the interpreter receives: the lines joined with "\r\n", then "\n". A new text owned by
// the caller (free()); null for a null or empty list.
char* PhraseWireText(LineList* input);

// What the History dialog lists: JoinLinesWithBlanks of the lines. Ownership as above.
char* PhraseDisplayText(LineList* input);

// Pasted text as typed: each finished line (one a line break follows) that holds the first
// ";;" of code since the last phrase ended (CodePhraseEnd) ends a phrase there, as Enter at
// the end of that line would. `phrases` are the complete phrases in order, each its lines
// joined with CR LF, without the blank lines before it; `rest` is what follows the last one
// (the unfinished tail, its line breaks as they were), which stays in the input.
struct PastedPhrases {
    std::vector<std::string> phrases;
    std::string rest;
};
PastedPhrases SplitPastedPhrases(const char* text);

// A recalled phrase that the user typed over: `input` is the input area now, `before` and
// `after` the recalled text on either side of the span that was selected. When the input still
// holds both around what was typed, and what was typed is itself a whole phrase (it holds a
// ";;" of code, so the phrase ends before the recalled text resumes), that phrase is put in
// *typed and the answer is true: it goes alone. False otherwise (the span mended in place, or
// the recalled text changed), and *typed is left alone.
bool PhraseTypedOverRecall(const std::string& input, const std::string& before,
                           const std::string& after, std::string* typed);
