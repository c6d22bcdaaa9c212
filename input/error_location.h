// Reading an interpreter error report: which kind of error it names and which characters of the
// failed phrase it points at. Older toplevels write "Characters N-M:" with offsets into the
// phrase; since OCaml 4.08 the toplevel writes "Line L, characters C1-C2:" (or "Lines L1-L2,
// ...") with per-line columns, which are turned here into the same phrase offsets.
#pragma once

#include <cstdint>

// Which error a report names, by its keyword.
enum class ErrorMark { None, SyntaxError, UnboundValue, IllegalCharacter };

// The mark for the first of "Syntax error", "Illegal character", "Unbound value" (in that order
// of preference, case-sensitive) that `chunk` holds anywhere; None for none or a null chunk.
ErrorMark ErrorKeywordMark(const char* chunk);

// Decimal value of text[0..end) read as C's atoi does (leading white space, optional sign,
// digits up to the first non-digit; 0 without digits), but clamped to the int32 range instead
// of overflowing.
int32_t ParseClampedInt(const char* text, const char* end);

// The old report: the first "Characters ", the first "-" after it, the first ":" after that,
// wherever they stand; N and M are the texts between, converted by ParseClampedInt. 1 when all
// three are found, else 0 and *n, *m untouched.
int ParseCharactersReport(const char* chunk, int32_t* n, int32_t* m);

// The whole decision for one chunk of output. `phraseCrLf` is the phrase that the recall will
// show (its lines joined with CR LF), needed only for the line-based report; null is taken as
// an empty phrase. Returns the mark and sets *n and *m to the span's phrase offsets (M
// exclusive) when something must be marked; returns None and sets both to 0 otherwise.
//
// With a keyword and "Characters " in the chunk the old report decides. With a keyword and no
// "Characters ", the last header standing at the start of a line (after any continuation-prompt
// blanks and "# " prompts) before the keyword's first occurrence decides: "Line L, characters
// C1-C2:" or "Lines L1-L2, characters C1-C2:". Line L starts just after the (L-1)-th LF of the
// phrase, and C counts bytes from there, as the interpreter counts; but when the source line
// the toplevel shows under the header ("L | text") is not the phrase's line L and is its line
// L - k (k up to 16), the toplevel read k empty lines before the phrase and every line named
// counts k less. A header naming a line the phrase does not have marks nothing; so does a
// "File ..., line ..." header (a file read with #use) or a lone "characters ".
ErrorMark FindErrorLocation(const char* chunk, const char* phraseCrLf, int32_t* n, int32_t* m);

// A span's phrase offset as FindErrorLocation gives it (bytes, as the toplevel counts) as the
// control counts it (UTF-16 units) in `phraseCrLf` (null as empty): the characters wholly
// before it, by utf8.h's rules. An offset past the phrase's end keeps its distance past the
// end, and one below 0 stays as it is.
int32_t PhraseOffsetInUnits(const char* phraseCrLf, int32_t byteOffset);

// The output of one answer, gathered poll by poll until its prompt arrives, so that a report
// and its prompt may come in different chunks. Holds the last ReportTextCapacity - 1 bytes:
// a report stands at the end of its answer, just before the prompt.
constexpr int32_t ReportTextCapacity = 32768;
struct AnswerReport {
    char text[ReportTextCapacity]; // NUL-terminated
    int32_t length;
};

// Empties the gathered text.
void ClearReport(AnswerReport* report);
// Adds chunk[0..length), which holds no NUL byte; the oldest bytes go when it is full.
void GatherReport(AnswerReport* report, const char* chunk, int32_t length);
