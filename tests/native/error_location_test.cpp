// Error report reading: the keyword's mark, the old "Characters N-M:" report, and the line
// headers of current toplevels turned into phrase offsets. Every chunk is also fed cut at each
// byte, as a read may end anywhere.
#include "input/error_location.h"

#include "ground/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One row holds an input and the exact answer expected for it. The table of these rows drives two
// tests: one compares the mark and both offsets, the other feeds every prefix of the chunk and
// compares marks alone.
struct LocationCase {
    const char* name;
    // The bytes received from the toplevel, ended by a NUL. The function under test gets no
    // length, so a row cannot hold a NUL inside its text.
    const char* chunk;
    const char* phrase; // CR LF-joined lines of the phrase the recall shows
    // None means that no place was found, and such rows expect 0 for both offsets. The reverse
    // does not hold: "offsets not numbers" expects 0 and 0 with a syntax error, so the mark has to
    // be tested, not the offsets.
    ErrorMark mark;
    // Expected values of the two output parameters, counted in bytes from the start of the phrase,
    // with CR and LF counted too. They need not lie inside the phrase: several old-form rows have
    // an empty phrase and still expect the reported numbers.
    int32_t n, m;
};

const LocationCase LocationCases[] = {
    // The old report.
    {"old form", "Characters 8-10:\r\nSyntax error\r\n# ", "let x = ;;", ErrorMark::SyntaxError, 8,
     10},
    {"old form, offsets not numbers", "Characters x-y:\r\nSyntax error\r\n# ", "x",
     ErrorMark::SyntaxError, 0, 0},
    {"old form, dash and colon on later lines", "Characters 3\r\nSyntax error-7\r\n:", "",
     ErrorMark::SyntaxError, 3, 7},
    {"old form, no dash", "Characters 8\r\nSyntax error\r\n# ", "", ErrorMark::None, 0, 0},
    {"old form, no colon after dash", "Characters 8-10\r\nSyntax error\r\n# ", "", ErrorMark::None,
     0, 0},
    {"old form wins over a line header",
     "Line 1, characters 1-2:\r\nCharacters 5-6:\r\nError: Syntax error\r\n", "abcdefgh",
     ErrorMark::SyntaxError, 5, 6},
    {"old form without keyword", "Characters 3-7:\r\n# ", "abcdefgh", ErrorMark::None, 0, 0},

    // Line headers of OCaml 4.08 and later.
    {"syntax error on line 1",
     "Line 1, characters 8-10:\r\n1 | let x = ;;\r\n            ^^\r\nError: Syntax error\r\n# ",
     "let x = ;;", ErrorMark::SyntaxError, 8, 10},
    {"unbound value on line 1",
     "Line 1, characters 0-3:\r\n1 | foo;;\r\n    ^^^\r\nError: Unbound value foo\r\n# ", "foo;;",
     ErrorMark::UnboundValue, 0, 3},
    {"illegal character",
     "Line 1, characters 8-9:\r\n1 | let x = \x01;;\r\n            ^\r\nError: Illegal character "
     "(\\001)\r\n# ",
     "let x = \x01;;", ErrorMark::IllegalCharacter, 8, 9},
    {"line 2 of a two-line phrase",
     "Line 2, characters 2-3:\r\n2 |   y;;\r\n      ^\r\nError: Unbound value y\r\n# ",
     "let x =\r\n  y;;", ErrorMark::UnboundValue, 11, 12},
    {"span over two lines",
     "Lines 1-2, characters 4-3:\r\n1 | let (x =\r\n2 |   1;;\r\nError: Syntax error\r\n# ",
     "let (x =\r\n  1;;", ErrorMark::SyntaxError, 4, 13},
    {"span over lines 2-3", "Lines 2-3, characters 0-5:\r\nError: Syntax error\r\n",
     "a\r\nbb\r\nccc", ErrorMark::SyntaxError, 3, 12},
    {"no phrase, line 1", "Line 1, characters 2-4:\r\nError: Syntax error\r\n", nullptr,
     ErrorMark::SyntaxError, 2, 4},
    {"line beyond the phrase", "Line 3, characters 0-1:\r\nError: Syntax error\r\n", "a\r\nb",
     ErrorMark::None, 0, 0},
    {"line 0", "Line 0, characters 0-1:\r\nError: Syntax error\r\n", "a", ErrorMark::None, 0, 0},
    {"last header before the keyword wins",
     "Line 1, characters 0-3:\r\nAlert deprecated: foo\r\nLine 1, characters 8-10:\r\nError: "
     "Syntax error\r\nLine 1, characters 4-5:\r\n  This '(' might be unmatched\r\n# ",
     "let x = ;;", ErrorMark::SyntaxError, 8, 10},
    {"header only after the keyword", "Error: Syntax error\r\nLine 1, characters 4-5:\r\n# ",
     "let x = ;;", ErrorMark::None, 0, 0},
    {"after continuation prompts",
     "    Lines 1-3, characters 8-10:\r\n1 | ........function\r\nError: Syntax error\r\n",
     "let f = function\r\n  | 1 -> 2\r\n  | 3 -> 4;;", ErrorMark::SyntaxError, 8, 40},
    {"after a queued prompt", "#   Line 2, characters 2-3:\r\nError: Unbound value y\r\n",
     "let x =\r\n  y;;", ErrorMark::UnboundValue, 11, 12},
    // The toplevel read an empty line before the phrase (left over from an interrupt): the
    // line it shows under the header tells.
    {"one empty line before the phrase",
     "Line 2, characters 8-10:\r\n2 | let x = ;;\r\n            ^^\r\nError: Syntax error\r\n# ",
     "let x = ;;", ErrorMark::SyntaxError, 8, 10},
    {"two empty lines before a two-line phrase",
     "Line 4, characters 2-3:\r\n4 |   y;;\r\n      ^\r\nError: Unbound value y\r\n# ",
     "let x =\r\n  y;;", ErrorMark::UnboundValue, 11, 12},
    {"span after an empty line",
     "Lines 2-3, characters 4-3:\r\n2 | let (x =\r\n3 |   1;;\r\nError: Syntax error\r\n# ",
     "let (x =\r\n  1;;", ErrorMark::SyntaxError, 4, 13},
    {"own line shown: no shift, though an earlier line is the same",
     "Line 2, characters 0-1:\r\n2 | a\r\nError: Syntax error\r\n", "a\r\na",
     ErrorMark::SyntaxError, 3, 4},
    {"shown line in no line of the phrase",
     "Line 2, characters 0-1:\r\n2 | zz\r\nError: Syntax error\r\n", "a\r\nb",
     ErrorMark::SyntaxError, 3, 4},
    {"shown line under another number",
     "Line 2, characters 0-1:\r\n1 | a\r\nError: Syntax error\r\n", "a", ErrorMark::None, 0, 0},
    {"shown line with CR before its LF",
     "Line 2, characters 0-3:\r\n2 | foo;;\r\r\nError: Unbound value foo\r\n# ", "foo;;",
     ErrorMark::UnboundValue, 0, 3},
    {"header after other text on its line", "- Line 1, characters 0-3:\r\nError: Syntax error\r\n",
     "abc", ErrorMark::None, 0, 0},
    {"header inside a line", "xLine 1, characters 0-3:\r\nError: Syntax error\r\n", "abc",
     ErrorMark::None, 0, 0},
    {"file header of #use", "File \"x.ml\", line 3, characters 2-5:\r\nError: Syntax error\r\n# ",
     "#use \"x.ml\";;", ErrorMark::None, 0, 0},
    {"lower-case characters alone", "characters 8-10:\r\nError: Syntax error\r\n# ", "let x = ;;",
     ErrorMark::None, 0, 0},
    {"header without its colon", "Line 1, characters 0-3\r\nError: Syntax error\r\n", "abc",
     ErrorMark::None, 0, 0},
    // Any "Error" body marks, not only the three keywords.
    {"header without keyword", "Line 1, characters 0-3:\r\nError: Unbound module X\r\n# ", "abc",
     ErrorMark::OtherError, 0, 3},
    {"keyword written in lower case", "Line 1, characters 0-3:\r\nError: syntax error\r\n", "abc",
     ErrorMark::OtherError, 0, 3},
    {"old header without keyword", "Characters 3-7:\r\n  abcdefgh\r\n     ^^^^\r\nError: X\r\n",
     "abcdefgh", ErrorMark::OtherError, 3, 7},
    {"a warning marks nothing", "Line 1, characters 0-3:\r\nWarning 26: x\r\n# ", "abc",
     ErrorMark::None, 0, 0},
    {"an alert marks nothing", "Line 1, characters 0-3:\r\nAlert deprecated: x\r\n# ", "abc",
     ErrorMark::None, 0, 0},
    {"an error after a warning",
     "Line 1, characters 0-1:\r\nWarning 26: x\r\n"
     "Line 1, characters 2-3:\r\nError: y\r\n",
     "abc", ErrorMark::OtherError, 2, 3},
    {"a note's header before the error's",
     "Line 1, characters 0-1:\r\n  This '(' might be\r\n"
     "Line 1, characters 2-3:\r\nError: y\r\n",
     "abc", ErrorMark::OtherError, 2, 3},
    {"a header without a body", "Line 1, characters 0-1:\r\n# ", "abc", ErrorMark::None, 0, 0},
    {"Error without a colon", "Line 1, characters 0-1:\r\nErrors: y\r\n", "abc", ErrorMark::None, 0,
     0},

    // Keyword order.
    {"syntax error preferred over unbound value",
     "Characters 1-2:\r\nUnbound value x\r\nSyntax error\r\n", "", ErrorMark::SyntaxError, 1, 2},
    {"illegal character preferred over unbound value",
     "Characters 1-2:\r\nUnbound value x\r\nIllegal character\r\n", "", ErrorMark::IllegalCharacter,
     1, 2},
    {"header before the preferred keyword",
     "Error: Unbound value x\r\nLine 1, characters 1-2:\r\nError: Syntax error\r\n", "abc",
     ErrorMark::SyntaxError, 1, 2},

    // Numbers beyond 32 bits clamp.
    {"old form, huge offsets", "Characters +99999999999--99999999999:\r\nSyntax error", "",
     ErrorMark::SyntaxError, INT32_MAX, INT32_MIN},
    {"header, huge columns",
     "Line 2, characters 99999999999-4294967296:\r\nError: Syntax error\r\n", "a\r\nb",
     ErrorMark::SyntaxError, INT32_MAX, INT32_MAX},
    {"header, huge line number", "Line 99999999999, characters 0-1:\r\nError: Syntax error\r\n",
     "a\r\nb", ErrorMark::None, 0, 0},
};

// Answers of the real toplevels (the bare ocaml.exe of each under Wine, the phrase piped in),
// copied byte for byte up to the next prompt, and what of the phrase each one selects.
struct RealAnswer {
    // Shown by the trace when a check fails. The number in front tells which toplevel's wording
    // the row holds, since many phrases appear once for 4.13 and once for 5.3.
    const char* name;
    // Kept with its prompts, source excerpt and caret line, so that the reader is tried on the
    // text around the header as well. Some answers begin with blanks or "# # " left by earlier
    // prompts, and the header after them must still be recognised.
    const char* answer;
    // Must not be null here, because the test builds a std::string from it.
    const char* phrase; // as the console sends it, lines joined with CR LF
    ErrorMark mark;
    // The text between the two offsets, not the numbers, so a row can be checked by eye. It is
    // empty in the rows that expect no mark.
    const char* selected;
};

const RealAnswer RealAnswers[] = {
    {"4.13 type error",
     "Line 1, characters 12-17:\r\n1 | let x = 1 + \"abc\";;\r\n                ^^^^^\r\nError: "
     "This expression has type string but an expression was expected of type\r\n         int\r\n# ",
     "let x = 1 + \"abc\";;", ErrorMark::OtherError, "\"abc\""},
    {"4.13 constructor arity",
     "Line 1, characters 8-11:\r\n1 | let z = A 1;;\r\n            ^^^\r\nError: The constructor A "
     "expects 2 argument(s),\r\n       but is applied here to 1 argument(s)\r\n# ",
     "let z = A 1;;", ErrorMark::OtherError, "A 1"},
    {"4.13 unbound constructor",
     "Line 1, characters 8-9:\r\n1 | let w = B 3;;\r\n            ^\r\nError: Unbound constructor "
     "B\r\n# ",
     "let w = B 3;;", ErrorMark::OtherError, "B"},
    {"4.13 unbound module",
     "Line 1, characters 11-18:\r\n1 | module M = Foo.Bar;;\r\n               ^^^^^^^\r\nError: "
     "Unbound module Foo\r\n# ",
     "module M = Foo.Bar;;", ErrorMark::OtherError, "Foo.Bar"},
    {"4.13 unbound type constructor",
     "Line 1, characters 8-15:\r\n1 | let v : footype = 3;;\r\n            ^^^^^^^\r\nError: "
     "Unbound type constructor footype\r\n# ",
     "let v : footype = 3;;", ErrorMark::OtherError, "footype"},
    {"4.13 unbound record field",
     "Line 1, characters 10-11:\r\n1 | let q = { b = 1 };;\r\n              ^\r\nError: Unbound "
     "record field b\r\n# ",
     "let q = { b = 1 };;", ErrorMark::OtherError, "b"},
    {"4.13 applied to too many arguments",
     "Line 1, characters 2-3:\r\n1 | f 1 2;;\r\n      ^\r\nError: This expression has type int but "
     "an expression was expected of type\r\n         'a -> 'b\r\n# ",
     "f 1 2;;", ErrorMark::OtherError, "1"},
    {"4.13 two places, on a two-line phrase",
     "  Line 1, characters 7-8:\r\n1 | let (u =\r\n           ^\r\nError: Syntax error: ')' "
     "expected\r\nLine 1, characters 4-5:\r\n1 | let (u =\r\n        ^\r\n  This '(' might be "
     "unmatched\r\n# ",
     "let (u =\r\n  1;;", ErrorMark::SyntaxError, "="},
    {"4.13 a warning",
     "Line 1, characters 14-15:\r\n1 | let g x = let y = 1 in x;;\r\n                  "
     "^\r\nWarning 26 [unused-var]: unused variable y.\r\nval g : 'a -> 'a = <fun>\r\n# ",
     "let g x = let y = 1 in x;;", ErrorMark::None, ""},
    {"4.13 type error on line 2",
     "  Line 2, characters 2-5:\r\n2 |   \"a\");;\r\n      ^^^\r\nError: This expression has type "
     "string but an expression was expected of type\r\n         int\r\n# ",
     "let h = (1 +\r\n  \"a\");;", ErrorMark::OtherError, "\"a\""},
    {"4.13 a file's report",
     "val a : int = 1\r\nFile \"bad.ml\", line 2, characters 12-15:\r\n2 | let b = a + \"x\"\r\n   "
     "             ^^^\r\nError: This expression has type string but an expression was expected of "
     "type\r\n         int\r\n# ",
     "#use \"bad.ml\";;", ErrorMark::None, ""},
    {"4.13 a warning as error",
     "# # Line 1, characters 8-28:\r\n1 | let k = function Some x -> x;;\r\n            "
     "^^^^^^^^^^^^^^^^^^^^\r\nError (warning 8 [partial-match]): this pattern-matching is not "
     "exhaustive.\r\nHere is an example of a case that is not matched:\r\nNone\r\n# ",
     "let k = function Some x -> x;;", ErrorMark::OtherError, "function Some x -> x"},
    {"4.13 type error on line 3",
     "    Line 3, characters 2-5:\r\n3 |   \"x\";;\r\n      ^^^\r\nError: This expression has type "
     "string but an expression was expected of type\r\n         int\r\n# ",
     "let s = 1 + \r\n  2 + \r\n  \"x\";;", ErrorMark::OtherError, "\"x\""},
    {"4.13 two places: the error's own",
     "Line 1, characters 8-10:\r\n1 | let ( x ;;\r\n            ^^\r\nError: Syntax error: ')' "
     "expected\r\nLine 1, characters 4-5:\r\n1 | let ( x ;;\r\n        ^\r\n  This '(' might be "
     "unmatched\r\n# ",
     "let ( x ;;", ErrorMark::SyntaxError, ";;"},
    {"4.13 two places, the note first on the line",
     "Line 1, characters 4-6:\r\n1 | [1;2;;\r\n        ^^\r\nError: Syntax error: ']' "
     "expected\r\nLine 1, characters 0-1:\r\n1 | [1;2;;\r\n    ^\r\n  This '[' might be "
     "unmatched\r\n# ",
     "[1;2;;", ErrorMark::SyntaxError, ";;"},
    {"4.13 type error over lines 2-3",
     "    Lines 2-3, characters 2-5:\r\n2 | ..\"a\" ^\r\n3 |   \"b\"..\r\nError: This expression "
     "has type string but an expression was expected of type\r\n         int\r\n# ",
     "let mm : int =\r\n  \"a\" ^\r\n  \"b\";;", ErrorMark::OtherError, "\"a\" ^\r\n  \"b\""},
    {"4.13 pattern of the wrong type",
     "Line 1, characters 23-29:\r\n1 | match Some 1 with Some (a, b) -> a | None -> 0;;\r\n        "
     "                   ^^^^^^\r\nError: This pattern matches values of type 'a * 'b\r\n       "
     "but a pattern was expected which matches values of type int\r\n# ",
     "match Some 1 with Some (a, b) -> a | None -> 0;;", ErrorMark::OtherError, "(a, b)"},
    {"4.13 after multi-byte characters",
     "Line 1, characters 15-19:\r\n1 | let \"\xC3"
     "\xA9"
     "\" = 1 + \"\xC3"
     "\xBC"
     "\";;\r\n                   ^^^^\r\nError: This expression has type string but an expression "
     "was expected of type\r\n         int\r\n# ",
     "let \"\xC3"
     "\xA9"
     "\" = 1 + \"\xC3"
     "\xBC"
     "\";;",
     ErrorMark::OtherError,
     "\"\xC3"
     "\xBC"
     "\""},
    {"5.3 type error",
     "Line 1, characters 12-17:\r\n1 | let x = 1 + \"abc\";;\r\n                ^^^^^\r\nError: "
     "This constant has type \"string\" but an expression was expected of type\r\n         "
     "\"int\"\r\n# ",
     "let x = 1 + \"abc\";;", ErrorMark::OtherError, "\"abc\""},
    {"5.3 constructor arity",
     "Line 1, characters 8-11:\r\n1 | let z = A 1;;\r\n            ^^^\r\nError: The constructor "
     "\"A\" expects 2 argument(s),\r\n       but is applied here to 1 argument(s)\r\n# ",
     "let z = A 1;;", ErrorMark::OtherError, "A 1"},
    {"5.3 unbound constructor",
     "Line 1, characters 8-9:\r\n1 | let w = B 3;;\r\n            ^\r\nError: Unbound constructor "
     "\"B\"\r\n# ",
     "let w = B 3;;", ErrorMark::OtherError, "B"},
    {"5.3 unbound module",
     "Line 1, characters 11-18:\r\n1 | module M = Foo.Bar;;\r\n               ^^^^^^^\r\nError: "
     "Unbound module \"Foo\"\r\n# ",
     "module M = Foo.Bar;;", ErrorMark::OtherError, "Foo.Bar"},
    {"5.3 unbound type constructor",
     "Line 1, characters 8-15:\r\n1 | let v : footype = 3;;\r\n            ^^^^^^^\r\nError: "
     "Unbound type constructor \"footype\"\r\n# ",
     "let v : footype = 3;;", ErrorMark::OtherError, "footype"},
    {"5.3 unbound record field",
     "Line 1, characters 10-11:\r\n1 | let q = { b = 1 };;\r\n              ^\r\nError: Unbound "
     "record field \"b\"\r\n# ",
     "let q = { b = 1 };;", ErrorMark::OtherError, "b"},
    {"5.3 applied to too many arguments",
     "Line 1, characters 2-3:\r\n1 | f 1 2;;\r\n      ^\r\nError: The constant \"1\" has type "
     "\"int\" but an expression was expected of type\r\n         \"'a -> 'b\"\r\n# ",
     "f 1 2;;", ErrorMark::OtherError, "1"},
    {"5.3 two places, on a two-line phrase",
     "  Line 1, characters 7-8:\r\n1 | let (u =\r\n           ^\r\nError: Syntax error: \")\" "
     "expected\r\nLine 1, characters 4-5:\r\n1 | let (u =\r\n        ^\r\n  This \"(\" might be "
     "unmatched\r\n# ",
     "let (u =\r\n  1;;", ErrorMark::SyntaxError, "="},
    {"5.3 a warning",
     "Line 1, characters 14-15:\r\n1 | let g x = let y = 1 in x;;\r\n                  "
     "^\r\nWarning 26 [unused-var]: unused variable y.\r\n\r\nval g : 'a -> 'a = <fun>\r\n# ",
     "let g x = let y = 1 in x;;", ErrorMark::None, ""},
    {"5.3 type error on line 2",
     "  Line 2, characters 2-5:\r\n2 |   \"a\");;\r\n      ^^^\r\nError: This constant has type "
     "\"string\" but an expression was expected of type\r\n         \"int\"\r\n# ",
     "let h = (1 +\r\n  \"a\");;", ErrorMark::OtherError, "\"a\""},
    {"5.3 a file's report",
     "val a : int = 1\r\nFile \"bad.ml\", line 2, characters 12-15:\r\n2 | let b = a + \"x\"\r\n   "
     "             ^^^\r\nError: This constant has type \"string\" but an expression was expected "
     "of type\r\n         \"int\"\r\n# ",
     "#use \"bad.ml\";;", ErrorMark::None, ""},
    {"5.3 a warning as error",
     "# # Line 1, characters 8-28:\r\n1 | let k = function Some x -> x;;\r\n            "
     "^^^^^^^^^^^^^^^^^^^^\r\nError (warning 8 [partial-match]): this pattern-matching is not "
     "exhaustive.\r\nHere is an example of a case that is not matched:\r\nNone\r\n# ",
     "let k = function Some x -> x;;", ErrorMark::OtherError, "function Some x -> x"},
    {"5.3 type error on line 3",
     "    Line 3, characters 2-5:\r\n3 |   \"x\";;\r\n      ^^^\r\nError: This constant has type "
     "\"string\" but an expression was expected of type\r\n         \"int\"\r\n# ",
     "let s = 1 + \r\n  2 + \r\n  \"x\";;", ErrorMark::OtherError, "\"x\""},
    {"5.3 two places: the error's own",
     "Line 1, characters 8-10:\r\n1 | let ( x ;;\r\n            ^^\r\nError: Syntax error: \")\" "
     "expected\r\nLine 1, characters 4-5:\r\n1 | let ( x ;;\r\n        ^\r\n  This \"(\" might be "
     "unmatched\r\n# ",
     "let ( x ;;", ErrorMark::SyntaxError, ";;"},
    {"5.3 two places, the note first on the line",
     "Line 1, characters 4-6:\r\n1 | [1;2;;\r\n        ^^\r\nError: Syntax error: \"]\" "
     "expected\r\nLine 1, characters 0-1:\r\n1 | [1;2;;\r\n    ^\r\n  This \"[\" might be "
     "unmatched\r\n# ",
     "[1;2;;", ErrorMark::SyntaxError, ";;"},
    {"5.3 type error over lines 2-3",
     "    Lines 2-3, characters 2-5:\r\n2 | ..\"a\" ^\r\n3 |   \"b\"..\r\nError: This expression "
     "has type \"string\" but an expression was expected of type\r\n         \"int\"\r\n# ",
     "let mm : int =\r\n  \"a\" ^\r\n  \"b\";;", ErrorMark::OtherError, "\"a\" ^\r\n  \"b\""},
    {"5.3 pattern of the wrong type",
     "Line 1, characters 23-29:\r\n1 | match Some 1 with Some (a, b) -> a | None -> 0;;\r\n        "
     "                   ^^^^^^\r\nError: This pattern matches values of type \"'a * 'b\"\r\n      "
     " but a pattern was expected which matches values of type \"int\"\r\n# ",
     "match Some 1 with Some (a, b) -> a | None -> 0;;", ErrorMark::OtherError, "(a, b)"},
    {"5.3 after multi-byte characters",
     "Line 1, characters 15-19:\r\n1 | let \"\xC3"
     "\xA9"
     "\" = 1 + \"\xC3"
     "\xBC"
     "\";;\r\n                   ^^^^\r\nError: This constant has type \"string\" but an "
     "expression was expected of type\r\n         \"int\"\r\n# ",
     "let \"\xC3"
     "\xA9"
     "\" = 1 + \"\xC3"
     "\xBC"
     "\";;",
     ErrorMark::OtherError,
     "\"\xC3"
     "\xBC"
     "\""},
    // The old header form, as toplevels before 4.08 wrote it.
    {"old form, a type error",
     "Characters 12-17:\r\n  let x = 1 + \"abc\";;\r\n              ^^^^^\r\nError: This "
     "expression "
     "has type string but an expression was expected of type\r\n         int\r\n# ",
     "let x = 1 + \"abc\";;", ErrorMark::OtherError, "\"abc\""},
    {"old form, unbound module",
     "Characters 11-18:\r\n  module M = Foo.Bar;;\r\n             ^^^^^^^\r\nError: Unbound module "
     "Foo\r\n# ",
     "module M = Foo.Bar;;", ErrorMark::OtherError, "Foo.Bar"},
    {"old form, a warning",
     "Characters 14-15:\r\n  let g x = let y = 1 in x;;\r\n                ^\r\nWarning 26: unused "
     "variable y.\r\nval g : 'a -> 'a = <fun>\r\n# ",
     "let g x = let y = 1 in x;;", ErrorMark::None, ""},
};

// Checks the offsets by cutting the phrase with them. This finds a place that is off by one byte
// or lies on the wrong line, and it shows the wrongly chosen text in the failure message.
TEST(ErrorLocation, RealAnswersSelectTheErrorsOwnPlace) {
    for (const RealAnswer& c : RealAnswers) {
        SCOPED_TRACE(c.name);
        // Starting from -1 makes the range checks below fail if the call leaves an output
        // unwritten, also in the rows where nothing is to be marked.
        int32_t n = -1, m = -1;
        // A wrong mark ends the test at once, since the offsets that come with it would say
        // nothing about the expected text.
        ASSERT_EQ(FindErrorLocation(c.answer, c.phrase, &n, &m), c.mark);
        std::string phrase = c.phrase;
        // These three checks have to come before the cut. A negative offset would turn into a huge
        // size_t, and substr throws when its start lies past the end of the string.
        ASSERT_LE(0, n);
        ASSERT_LE(n, m);
        ASSERT_LE(static_cast<size_t>(m), phrase.size());
        // The second offset is exclusive, so the length is the plain difference: 12 and 17 in "let
        // x = 1 + "abc";;" give five bytes, the string with both its quotes.
        EXPECT_EQ(phrase.substr(static_cast<size_t>(n), static_cast<size_t>(m - n)), c.selected);
    }
}

TEST(ErrorLocation, EveryReportedPlaceWithItsKind) {
    const struct {
        const char* name;
        const char* answer;
        const char* phrase;
        std::vector<std::pair<ReportKind, std::string>> spans; // the kind, the text marked
    } cases[] = {
        {"two warnings (5.3.0)",
         "Line 1, characters 14-15:\r\n1 | let h x = let a = 1 in let b = 2 in x;;\r\n      "
         "            ^\r\nWarning 26 [unused-var]: unused variable a.\r\n\r\nLine 1, characters "
         "27-28:\r\n1 | let h x = let a = 1 in let b = 2 in x;;\r\n                              "
         " ^\r\nWarning 26 [unused-var]: unused variable b.\r\n\r\nval h : 'a -> 'a = <fun>\r\n# ",
         "let h x = let a = 1 in let b = 2 in x;;",
         {{ReportKind::Warning, "a"}, {ReportKind::Warning, "b"}}},
        {"an error and its note (4.13.1)",
         "Line 1, characters 14-16:\r\n1 | let g = (1 + 2;;\r\n                  ^^\r\nError: "
         "Syntax error: ')' expected\r\nLine 1, characters 8-9:\r\n1 | let g = (1 + 2;;\r\n   "
         "         ^\r\n  This '(' might be unmatched\r\n# ",
         "let g = (1 + 2;;",
         {{ReportKind::Error, ";;"}, {ReportKind::Error, "("}}},
        {"an error on the second line",
         "Line 2, characters 6-9:\r\n2 |   x + \"a\"\r\n          ^^^\r\nError: This constant has "
         "type \"string\"\r\n# ",
         "let f = (fun x ->\r\n  x + \"a\"\r\n  );;",
         {{ReportKind::Error, "\"a\""}}},
        {"an alert is a warning",
         "Line 1, characters 8-24:\r\n1 | let u = String.lowercase \"A\";;\r\n            "
         "^^^^^^^^^^^^^^^^\r\nAlert deprecated: Stdlib.String.lowercase\r\nUse "
         "String.lowercase_ascii instead.\r\nval u : string = \"a\"\r\n# ",
         "let u = String.lowercase \"A\";;",
         {{ReportKind::Warning, "String.lowercase"}}},
        {"a file's place and a whole line mark nothing",
         "File \"bad.ml\", line 2, characters 8-10:\r\n2 | let y = ;;\r\n            "
         "^^\r\nError: Syntax error\r\n# Line 1:\r\nError: Unbound module Nope\r\n# ",
         "#use \"bad.ml\";;",
         {}},
        {"a place past the phrase",
         "Line 3, characters 0-1:\r\nError: Syntax error\r\n# ",
         "x;;",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ReportSpan> spans = ReportSpans(c.answer, c.phrase);
        ASSERT_EQ(spans.size(), c.spans.size());
        std::string phrase = c.phrase;
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].kind, c.spans[i].first) << i;
            ASSERT_LE(0, spans[i].from);
            ASSERT_LE(spans[i].from, spans[i].to);
            ASSERT_LE(static_cast<size_t>(spans[i].to), phrase.size());
            EXPECT_EQ(phrase.substr(static_cast<size_t>(spans[i].from),
                                    static_cast<size_t>(spans[i].to - spans[i].from)),
                      c.spans[i].second)
                << i;
        }
    }
    EXPECT_TRUE(ReportSpans(nullptr, nullptr).empty());
}

// Compares the numbers themselves, because many rows have no phrase text that could be cut: the
// phrase is null or empty, or the offsets are clamped to the limits of 32 bits.
TEST(ErrorLocation, MarkAndOffsets) {
    for (const LocationCase& c : LocationCases) {
        SCOPED_TRACE(c.name);
        // No row expects -99, so an output that is left unwritten fails. That makes it part of the
        // contract that both offsets are set to 0 when the answer is None.
        int32_t n = -99, m = -99;
        // This check does not stop the test, so a row with a wrong mark still reports its offsets
        // and the remaining rows still run.
        EXPECT_EQ(FindErrorLocation(c.chunk, c.phrase, &n, &m), c.mark);
        EXPECT_EQ(n, c.n);
        EXPECT_EQ(m, c.m);
    }
}

// A report may be searched before it has fully arrived, so a cut inside a number, a keyword or a
// CR LF pair must neither read past the end nor invent a place that the whole text does not have.
TEST(ErrorLocation, EveryPrefixIsSafe) {
    for (const LocationCase& c : LocationCases) {
        std::string chunk = c.chunk;
        // Both ends are included: length 0 tries the empty text, and the last round passes the
        // whole chunk.
        for (size_t length = 0; length <= chunk.size(); ++length) {
            SCOPED_TRACE(testing::Message() << c.name << ", cut at " << length);
            // A block of exactly the prefix and its NUL, so ASan sees any read beyond it.
            std::vector<char> block(chunk.begin(), chunk.begin() + length);
            // The terminator is the one sign of the end that the callee gets. Without it even a
            // correct scan would run out of the block.
            block.push_back('\0');
            // Left unset on purpose of this loop being about marks: the offsets are outputs and
            // are not read afterwards.
            int32_t n, m;
            ErrorMark mark = FindErrorLocation(block.data(), c.phrase, &n, &m);
            // Other cuts of a row that has a mark are not compared, because a shorter text may
            // rightly give another one. In "syntax error preferred over unbound value", a cut
            // before the last line leaves the unbound value as the sole keyword.
            if (length == chunk.size()) {
                EXPECT_EQ(mark, c.mark);
            } else if (c.mark == ErrorMark::None) {
                // Text that is still missing must not be taken as if it were there. In the row
                // "Error without a colon" the chunk holds "Errors: y", so one cut ends right after
                // "Error", and that must not count as an error body yet.
                EXPECT_EQ(mark, ErrorMark::None) << "a prefix found more than the whole chunk";
            }
        }
    }
}

// Tries the keyword search by itself, with no header and no phrase. The kind decides and not the
// position: in the row with three keywords "Syntax error" comes last and still wins. "Unbound
// module" gives None here, while the full search reports such a body as OtherError once a header
// stands before it.
TEST(ErrorLocation, KeywordChoice) {
    const struct {
        const char* chunk;
        ErrorMark mark;
    } cases[] = {
        {"Error: Syntax error", ErrorMark::SyntaxError},
        {"Error: Illegal character (\\000)", ErrorMark::IllegalCharacter},
        {"Error: Unbound value foo", ErrorMark::UnboundValue},
        {"Unbound value a Illegal character b Syntax error", ErrorMark::SyntaxError},
        {"Error: Unbound module Foo", ErrorMark::None},
        {"", ErrorMark::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chunk);
        EXPECT_EQ(ErrorKeywordMark(c.chunk), c.mark);
    }
    // A null pointer counts as text without a keyword, so a caller needs no check of its own
    // before asking.
    EXPECT_EQ(ErrorKeywordMark(nullptr), ErrorMark::None);
}

// Leading blanks, including CR and LF, are skipped, then one sign is taken, then digits up to the
// first other character; no digits give 0. The sign matters for "+99999999999--99999999999" in the
// location table: the first dash separates the numbers and the second makes the latter negative,
// so it clamps to INT32_MIN.
TEST(ErrorLocation, NumbersReadLikeAtoiButClamped) {
    const struct {
        const char* text;
        // Both limits are tried on the exact value and one step beyond it. The row of thirty nines
        // does not fit in 64 bits either, so clamping only after a 64-bit sum would not be enough.
        int32_t value;
    } cases[] = {
        {"42", 42},
        {" \t\r\n 7", 7},
        {"-7", -7},
        {"+5", 5},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"999999999999999999999999999999", INT32_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The function takes a begin and an end pointer, and the string supplies the end. For the
        // empty row the two are equal, and the result must be 0.
        std::string text = c.text;
        EXPECT_EQ(ParseClampedInt(text.data(), text.data() + text.size()), c.value);
    }
    const char* digits = "123";
    // The digits 2 and 3 follow in memory but lie outside the range, so reading up to the NUL
    // would give 123 where 1 is expected.
    EXPECT_EQ(ParseClampedInt(digits, digits + 1), 1) << "stops at the end bound";
}

// Splits one report at every possible point and appends the two parts. The stored text must equal
// the unsplit report, and the search must find the same place in it, even if the cut falls inside
// "Characters" or between the digits of 10.
TEST(ErrorLocation, ReportGatheredOverPollsReadsAsOne) {
    const std::string report = "Characters 8-10:\r\nSyntax error\r\n# ";
    static AnswerReport gathered; // too large for the stack of a test
    // The first and the last split make one of the two parts empty, so appending zero bytes must
    // leave the text as it is.
    for (size_t cut = 0; cut <= report.size(); ++cut) {
        SCOPED_TRACE("split at " + std::to_string(cut));
        // The buffer is static and keeps its content from one round to the next. Without clearing
        // it, the second round would append to the first report.
        ClearReport(&gathered);
        GatherReport(&gathered, report.data(), static_cast<int32_t>(cut));
        // Starts where the first part ended and takes the rest, so no byte is lost or given twice.
        GatherReport(&gathered, report.data() + cut, static_cast<int32_t>(report.size() - cut));
        // The stored text is compared as a C string, which requires a NUL right after the last
        // gathered byte.
        EXPECT_EQ(report, gathered.text);
        int32_t n = 0;
        int32_t m = 0;
        // Offsets 8 and 10 enclose the ";;" of this phrase. The old form has no line number, so
        // they come straight from the report.
        EXPECT_EQ(ErrorMark::SyntaxError, FindErrorLocation(gathered.text, "let x = ;;", &n, &m));
        EXPECT_EQ(8, n);
        EXPECT_EQ(10, m);
    }
}

// When more arrives than fits, the oldest bytes go and the newest stay in their order. The rows
// reach the limit from below, exactly, by one byte, with a single oversized chunk and over several
// calls.
TEST(ErrorLocation, FullReportKeepsTheNewestBytes) {
    static AnswerReport gathered;
    // One byte of the capacity is set aside for the terminating NUL, so this is the largest number
    // of text bytes the report can hold.
    const int32_t room = ReportTextCapacity - 1;
    const struct {
        const char* name;
        std::vector<int32_t> chunks; // lengths, filled with letters counting on
        // Number of bytes expected to remain, which is the sum of the chunks or the room,
        // whichever is smaller.
        int32_t length;
    } cases[] = {
        {"fits", {10, 20}, 30},
        {"fills exactly", {room - 5, 5}, room},
        {"overflows by one", {room, 1}, room},
        {"one chunk larger than the room", {room + 100}, room},
        {"many chunks", {20000, 20000, 20000}, room},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearReport(&gathered);
        std::string all;
        for (int32_t length : c.chunks) {
            std::string chunk;
            // The letter depends on the position in the whole stream, not in the chunk: after a
            // first chunk of 10 the second starts with 'k'. Text that is dropped, doubled or moved
            // therefore shows, unless the shift is a multiple of 26.
            for (int32_t i = 0; i < length; ++i)
                chunk += static_cast<char>('a' + (all.size() + chunk.size()) % 26);
            GatherReport(&gathered, chunk.data(), length);
            all += chunk;
        }
        // Has to hold before the text is compared, as a wrong length already means that the wrong
        // number of bytes was dropped.
        ASSERT_EQ(c.length, gathered.length);
        // The expected text is the tail of everything sent. For one chunk of room + 100 letters it
        // starts at index 100, which is the letter 'w' since 100 % 26 is 22. A plain truth check
        // also keeps a failure from printing two very long texts.
        EXPECT_TRUE(all.substr(all.size() - static_cast<size_t>(c.length)) == gathered.text);
    }
}

} // namespace

// The toplevel counts bytes, as the console does: a report after multi-byte text names the
// bytes of the characters it means.
TEST(ErrorLocation, ByteOffsetsAfterMultiByteText) {
    const struct {
        const char* name;
        const char* report;
        const char* phrase;
        const char* token; // the characters that must be marked
    } cases[] = {
        {"after an accent", "Line 1, characters 22-23:\r\nError: Unbound value y\r\n",
         "let caf\xC3\xA9 = \"\xC3\xA9t\xC3\xA9\" ^ y;;", "y"},
        {"after Greek and CJK", "Line 1, characters 22-25:\r\nError: Syntax error\r\n",
         "\"\xCE\xBB\xE5\xA4\xA9\" ^ \"a\" ^ (* *) let;;", "let"},
        {"after an emoji (a surrogate pair)",
         "Line 1, characters 14-19:\r\nError: Unbound value zzzzz\r\n",
         "\"\xF0\x9F\x98\x80\" ^ \"\" ^ zzzzz;;", "zzzzz"},
        {"second line, multi-byte on the first",
         "Line 2, characters 2-3:\r\nError: Unbound value q\r\n",
         "let \xCE\xB1 = \"\xE5\xA4\xA9\" in\r\n  q;;", "q"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t n = 0, m = 0;
        ASSERT_NE(ErrorMark::None, FindErrorLocation(c.report, c.phrase, &n, &m));
        std::string phrase = c.phrase;
        ASSERT_LE(0, n);
        ASSERT_LE(m, static_cast<int32_t>(phrase.size()));
        EXPECT_EQ(phrase.substr(static_cast<size_t>(n), static_cast<size_t>(m - n)), c.token);
    }
}

// A double click on a line of the console: the place its header names, in the phrase shown
// above it.
TEST(ErrorLocation, PlaceOfAClickedReportLine) {
    // One text with several phrases and their reports, so the lookup has to choose the right
    // phrase: the one nearest above the clicked line, not the first in the session. That phrase
    // may span several lines, and an earlier report may stand between it and the header, as with
    // the note about the unmatched parenthesis.
    const std::string session =
        "# 1;;\r\n- : int = 1\r\n"
        "# let h = (1 +\r\n  \"a\");;\r\n"
        "Line 2, characters 2-5:\r\n2 |   \"a\");;\r\n      ^^^\r\n"
        "Error: This constant has type \"string\" but an expression was expected of type\r\n"
        "         \"int\"\r\n"
        "# let g x = let y = 1 in x;;\r\n"
        "Line 1, characters 14-15:\r\n1 | let g x = let y = 1 in x;;\r\n                  ^\r\n"
        "Warning 26 [unused-var]: unused variable y.\r\n\r\nval g : 'a -> 'a = <fun>\r\n"
        "# let ( x ;;\r\n"
        "Line 1, characters 8-10:\r\n1 | let ( x ;;\r\n            ^^\r\n"
        "Error: Syntax error: \")\" expected\r\n"
        "Line 1, characters 4-5:\r\n1 | let ( x ;;\r\n        ^\r\n"
        "  This \"(\" might be unmatched\r\n"
        "# let mm : int =\r\n  \"a\" ^\r\n  \"b\";;\r\n"
        "Lines 2-3, characters 2-5:\r\n2 | ..\"a\" ^\r\n3 |   \"b\"..\r\n"
        "Error: This expression has type \"string\" but an expression was expected of type\r\n"
        "# #use \"bad.ml\";;\r\nval a : int = 1\r\n"
        "File \"bad.ml\", line 2, characters 12-15:\r\n2 | let b = a + \"x\"\r\n"
        "# let x = \xC3\xA9 + zz;;\r\n"
        "Characters 13-15:\r\nError: Unbound value zz\r\n"
        "# ";
    const struct {
        const char* name;
        const char* line; // the clicked line, found by its text
        // Phrase stands for a range in the session text, File for a name and a line, None for a
        // line that leads nowhere. Unlike the search for an error, a click also follows the header
        // of a warning or of a note.
        PlaceKind kind;
        // Compared in the Phrase rows alone and left empty in the others.
        const char* selected;
    } cases[] = {
        {"error on line 2", "Line 2, characters 2-5:", PlaceKind::Phrase, "\"a\""},
        {"a warning", "Line 1, characters 14-15:", PlaceKind::Phrase, "y"},
        {"the error of two places", "Line 1, characters 8-10:", PlaceKind::Phrase, ";;"},
        {"the note of two places", "Line 1, characters 4-5:", PlaceKind::Phrase, "("},
        {"over lines 2-3", "Lines 2-3, characters 2-5:", PlaceKind::Phrase, "\"a\" ^\r\n  \"b\""},
        {"the old form, after a multi-byte character", "Characters 13-15:", PlaceKind::Phrase,
         "zz"},
        {"a file's header", "File \"bad.ml\", line 2, characters 12-15:", PlaceKind::File, ""},
        {"a source line", "2 |   \"a\");;", PlaceKind::None, ""},
        {"an error line", "Error: Syntax error", PlaceKind::None, ""},
        {"a phrase line", "# let h = (1 +", PlaceKind::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The line break in front ties the match to the start of a line, so the same words in the
        // middle of another line are not found. The text may be just the beginning of the line, as
        // in "Error: Syntax error".
        size_t at = session.find(std::string("\n") + c.line);
        // If the text were missing, npos + 1 would wrap to 0 and the test would silently click the
        // first line of the session.
        ASSERT_NE(std::string::npos, at);
        // Adding 1 steps over the line break that was searched for, to the first byte of the
        // clicked line.
        ReportPlace place = PlaceOfReportLine(session.c_str(), static_cast<int32_t>(at + 1));
        ASSERT_EQ(place.kind, c.kind);
        if (c.kind == PlaceKind::Phrase) {
            ASSERT_LE(place.from, place.to);
            // The range counts bytes from the start of the whole session, not of the phrase, so it
            // is cut from the session directly. In the old-form row the two-byte letter is counted
            // as two, which puts "zz" at 13 to 15 of its phrase.
            EXPECT_EQ(session.substr(static_cast<size_t>(place.from),
                                     static_cast<size_t>(place.to - place.from)),
                      c.selected);
        }
        // A file header sends the reader to the file, although a "#use" phrase stands above it.
        // The name comes without its quotes, and the line number is the one in that file.
        if (c.kind == PlaceKind::File) {
            EXPECT_EQ(place.file, "bad.ml");
            EXPECT_EQ(place.line, 2);
        }
    }

    // Without a phrase above, a header goes nowhere; a span past the phrase stops at its end.
    EXPECT_EQ(PlaceOfReportLine("Line 1, characters 0-3:\r\nError: x\r\n", 0).kind,
              PlaceKind::None);
    // The phrase starts at offset 2, after the prompt, and ends at 6. Column 2 gives 4, while
    // column 40 would give 42, deep in the report, so the end is held at 6 and ";;" remains.
    const std::string shortPhrase = "# ab;;\r\nLine 1, characters 2-40:\r\nError: x\r\n";
    // The phrase line takes six bytes and its CR LF two, so 8 is the first byte of the header.
    ReportPlace place = PlaceOfReportLine(shortPhrase.c_str(), 8);
    ASSERT_EQ(place.kind, PlaceKind::Phrase);
    EXPECT_EQ(shortPhrase.substr(static_cast<size_t>(place.from),
                                 static_cast<size_t>(place.to - place.from)),
              ";;");
    // An offset past the end of the text names no line and must give None without reading there.
    EXPECT_EQ(PlaceOfReportLine(shortPhrase.c_str(), 999).kind, PlaceKind::None);
}
