// The output's colouring, one byte at a time with a line's start held until it is decided.
// A line is read in phases: its prompts ("# ", the toplevel's own at the start of an answer
// to a phrase typed ahead) and, after them, continuation blanks are skipped; an indented line
// continues the block of lines before it (an answer's type or value, a report); any other
// line's start (its head) is held until it tells what the line is, and then the head and the
// rest of the line are styled as that. Program output is decided at its first byte in most
// lines, and the rest of the line is skipped to its end without a look.
#include "console/output_style.h"

#include "console/report_header.h"
#include "ground/ocaml_lex.h"

#include <cstring>
#include <string>

namespace {

enum Phase : uint8_t { LineStart, PromptHash, Head, Body };
// How a decided line's bytes are styled.
enum Mode : uint8_t { Whole, Pending, Item };
// The lines that belong together.
enum Block : uint8_t {
    NoBlock,
    ItemBlock,
    ReportBlock,
    ErrorBlock,
    WarningBlock,
    HintBlock,
    ExceptionBlock
};
enum ItemKind : uint8_t { ValItem, AnonItem, DefItem };
enum ItemPart : uint8_t { BeforeColon, TypePart, ValuePart, DefinitionPart };

// What a line's head says it is.
enum class LineKind {
    Undecided,
    Val,
    Anon,
    Definition,
    AndDefinition, // "and" goes on a type's or a class's answer
    Header,
    Body, // an error's or a warning's, as KindOfBodyLine reads it
    Hint,
    Exception,
    Complaint,
    WarningMore, // the line that introduces a partial match's example
    Other,
};

struct HeadPattern {
    const char* text;
    LineKind kind;
};
constexpr HeadPattern HeadPatterns[] = {
    {"val ", LineKind::Val},
    {"external ", LineKind::Val},
    {"- : ", LineKind::Anon},
    {"type ", LineKind::Definition},
    {"module ", LineKind::Definition},
    {"exception ", LineKind::Definition},
    {"class ", LineKind::Definition},
    {"and ", LineKind::AndDefinition},
    {"Line ", LineKind::Header},
    {"Lines ", LineKind::Header},
    {"Characters ", LineKind::Header},
    {"File \"", LineKind::Header},
    {"Error", LineKind::Body},
    {"Warning", LineKind::Body},
    {"Alert", LineKind::Body},
    {"Syntax error", LineKind::Body},
    {"Illegal character", LineKind::Body},
    {"Unbound value", LineKind::Body},
    {"Hint:", LineKind::Hint},
    {"Exception:", LineKind::Exception},
    {"Unknown directive", LineKind::Complaint},
    {"Cannot find file", LineKind::Complaint},
    // the toplevel's words for an evaluation it gave up, and the runtime's for its own end
    {"Interrupted.", LineKind::Complaint},
    {"Stack overflow during evaluation", LineKind::Complaint},
    {"Out of memory during evaluation", LineKind::Complaint},
    {"Fatal error:", LineKind::Complaint},
    // lines a warning goes on with though the line before does not end in ':' or ','
    {"Here is an example of a case that is not matched:", LineKind::WarningMore},
    {"Either bind these labels explicitly", LineKind::WarningMore},
    {"The first one was selected.", LineKind::WarningMore},
    {"It is not visible in the current scope", LineKind::WarningMore},
};
// "Error (" or "Error:" tells an error's body from a program's "Errors..."
constexpr int32_t BodyHeadNeeded = 7;

constexpr uint8_t StyleOf(ConsoleStyle style) {
    return static_cast<uint8_t>(style);
}
constexpr uint8_t PlainStyle = StyleOf(ConsoleStyle::Plain);

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
// A name's bytes, a module path's dots among them.
bool IsNameByte(unsigned char c) {
    return IsIdentifierByte(static_cast<char>(c)) || c == '.';
}

void Emit(std::vector<StyleRun>* runs, int64_t start, int64_t length, uint8_t style) {
    if (style == PlainStyle || length <= 0)
        return;
    if (!runs->empty()) {
        StyleRun& last = runs->back();
        if (last.style == style && last.start + last.length == start &&
            last.length + length <= INT32_MAX) {
            last.length += static_cast<int32_t>(length);
            return;
        }
    }
    runs->push_back({start, static_cast<int32_t>(length), style});
}

// ---- a report waiting for its body ----

void OpenReport(OutputStyler* s, int64_t start) {
    s->block = ReportBlock;
    s->reportStart = start;
}

// The report's lines so far, up to `end`, take the style its body (or its end) gave it.
void CloseReport(OutputStyler* s, int64_t end, uint8_t style, std::vector<StyleRun>* runs) {
    if (s->block != ReportBlock)
        return;
    if (end - s->reportStart <= StylePendingLimit)
        Emit(runs, s->reportStart, end - s->reportStart, style);
    s->block = NoBlock;
}

// ---- answer items ----

uint8_t PartStyle(uint8_t part) {
    switch (part) {
    case TypePart:
    case DefinitionPart:
        return StyleOf(ConsoleStyle::AnswerType);
    case ValuePart:
        return StyleOf(ConsoleStyle::AnswerValue);
    default:
        return PlainStyle;
    }
}

void BeginItem(OutputStyler* s, uint8_t kind, uint8_t part) {
    s->block = ItemBlock;
    s->mode = Item;
    s->itemKind = kind;
    s->itemPart = part;
    s->depth = 0;
    s->inString = s->inCharacter = s->escaped = false;
    s->lastBlank = false;
    s->valueBytes = 0;
    s->valueStarted = false;
    s->valueExpected = false;
}

void TrackBracket(OutputStyler* s, char c) {
    if (c == '(' || c == '[' || c == '{')
        ++s->depth;
    else if ((c == ')' || c == ']' || c == '}') && s->depth > 0)
        --s->depth;
}

// The style of one byte of an item after its name, the item's state moved on.
uint8_t StepItem(OutputStyler* s, char c) {
    switch (s->itemPart) {
    case BeforeColon:
        // The separators and blanks go with the type: the control draws fewer pieces.
        if (c == ':') {
            s->itemPart = TypePart;
            s->lastBlank = false;
            return PartStyle(TypePart);
        }
        if (IsBlank(c) || c == '\r')
            return PartStyle(TypePart);
        s->itemPart = TypePart;
        return StepItem(s, c);
    case TypePart:
        // The value follows the first "=" outside brackets: a type holds one only inside them
        // ("(module S with type t = int)").
        if (c == '=' && s->depth == 0 && s->lastBlank && s->itemKind != DefItem) {
            s->itemPart = ValuePart;
            s->valueBytes = 0;
            s->valueStarted = false;
            return PartStyle(TypePart);
        }
        TrackBracket(s, c);
        s->lastBlank = IsBlank(c);
        return PartStyle(TypePart);
    case DefinitionPart:
        TrackBracket(s, c);
        return PartStyle(DefinitionPart);
    default:
        break;
    }
    // The value: strings and characters are skipped whole, so that brackets and quotes in
    // them do not count. The blanks before it go with the type.
    if (IsBlank(c) && !s->valueStarted)
        return PartStyle(TypePart);
    if (!IsBlank(c) && c != '\r') {
        ++s->valueBytes;
        s->valueStarted = true;
    }
    if (s->escaped) {
        s->escaped = false;
    } else if (s->inString || s->inCharacter) {
        if (c == '\\')
            s->escaped = true;
        else if ((s->inString && c == '"') || (s->inCharacter && c == '\''))
            s->inString = s->inCharacter = false;
    } else if (c == '"') {
        s->inString = true;
    } else if (c == '\'') {
        s->inCharacter = true;
    } else {
        TrackBracket(s, c);
    }
    return PartStyle(ValuePart);
}

// Whether the next line still belongs to the item even when it is not indented: its value is
// still to come, or a bracket or a string is open (a record type's closing brace).
bool ItemGoesOn(const OutputStyler* s) {
    return s->valueExpected || s->depth > 0 || s->inString;
}

// ---- the head of a line ----

struct HeadLayout {
    int32_t keywordEnd;       // the keywords: "val", "type nonrec", "module type"...
    int32_t nameFrom, nameTo; // between the keywords and the name: a definition's parameters
};

bool IsWord(const char* head, int32_t from, int32_t to, const char* word) {
    size_t length = std::strlen(word);
    return static_cast<size_t>(to - from) == length && std::memcmp(head + from, word, length) == 0;
}

bool IsModifier(const char* head, int32_t from, int32_t to) {
    return IsWord(head, from, to, "type") || IsWord(head, from, to, "rec") ||
           IsWord(head, from, to, "nonrec") || IsWord(head, from, to, "virtual") ||
           IsWord(head, from, to, "private");
}

// Where the item's name stands in the head: after "val" (an operator name in parentheses
// included), or after a definition's keywords and type parameters. False while the head
// ends before the name does and more of the line may come.
bool FindItemName(const OutputStyler* s, LineKind kind, bool complete, HeadLayout* layout) {
    const char* head = s->head;
    int32_t length = s->headLength;
    int32_t i = 0;
    while (i < length && !IsBlank(head[i]))
        ++i;
    layout->keywordEnd = i;
    if (kind == LineKind::Anon) {
        layout->keywordEnd = 1;
        layout->nameFrom = layout->nameTo = 1;
        return true;
    }
    bool parameters = false;
    for (;;) {
        while (i < length && IsBlank(head[i]))
            ++i;
        if (i >= length)
            break;
        int32_t from = i;
        if (head[i] == '(' || (head[i] == '[' && kind != LineKind::Val)) {
            // An operator's name, or a definition's parameters.
            char close = head[i] == '(' ? ')' : ']';
            while (i < length && head[i] != close)
                ++i;
            if (i >= length)
                break;
            ++i;
            if (kind == LineKind::Val) {
                layout->nameFrom = from;
                layout->nameTo = i;
                return true;
            }
            parameters = true;
            continue;
        }
        while (i < length && (IsNameByte(static_cast<unsigned char>(head[i])) || head[i] == '+' ||
                              head[i] == '-'))
            ++i;
        if (i >= length && !complete)
            return false;
        if (kind != LineKind::Val && i > from) {
            if (!parameters && IsModifier(head, from, i)) {
                layout->keywordEnd = i;
                continue;
            }
            if (head[from] == '\'' || head[from] == '+' || head[from] == '-' ||
                IsWord(head, from, i, "_")) {
                parameters = true;
                continue;
            }
        }
        layout->nameFrom = from;
        layout->nameTo = i;
        return true;
    }
    if (!complete)
        return false;
    layout->nameFrom = layout->nameTo = length;
    return true;
}

LineKind HeadKind(const OutputStyler* s, bool complete) {
    int32_t length = s->headLength;
    bool partial = false;
    for (const HeadPattern& pattern : HeadPatterns) {
        int32_t size = static_cast<int32_t>(std::strlen(pattern.text));
        int32_t compared = length < size ? length : size;
        if (std::memcmp(s->head, pattern.text, static_cast<size_t>(compared)) != 0)
            continue;
        if (length < size) {
            partial = true;
            continue;
        }
        if (pattern.kind == LineKind::Body && length < BodyHeadNeeded && !complete)
            return LineKind::Undecided;
        if (pattern.kind == LineKind::Header && !complete)
            return s->headLength >= StyleHeadCapacity ? LineKind::Other : LineKind::Undecided;
        return pattern.kind;
    }
    return partial && !complete ? LineKind::Undecided : LineKind::Other;
}

std::string HeadText(const OutputStyler* s) {
    return std::string(s->head, static_cast<size_t>(s->headLength));
}

// The style of a line that belongs to no item or report by its start: by the block before it.
void ContinueBlock(OutputStyler* s, bool indented) {
    s->mode = Whole;
    switch (s->block) {
    case ItemBlock:
        if (indented || ItemGoesOn(s)) {
            s->mode = Item;
            s->valueExpected = false;
            s->valueBytes = 0;
            return;
        }
        break;
    case ReportBlock:
        s->mode = Pending;
        return;
    case ErrorBlock:
    case ExceptionBlock:
        if (indented || s->block == ErrorBlock) {
            s->lineStyle = StyleOf(ConsoleStyle::Error);
            return;
        }
        break;
    case WarningBlock:
        if (indented || s->extraLines > 0) {
            if (!indented)
                --s->extraLines;
            s->lineStyle = StyleOf(ConsoleStyle::Warning);
            return;
        }
        break;
    case HintBlock:
        if (indented) {
            s->lineStyle = StyleOf(ConsoleStyle::Hint);
            return;
        }
        break;
    default:
        break;
    }
    s->block = s->errorSeen ? ErrorBlock : NoBlock;
    s->lineStyle = s->errorSeen ? StyleOf(ConsoleStyle::Error) : PlainStyle;
}

void StyleWhole(OutputStyler* s, uint8_t block, ConsoleStyle style) {
    s->mode = Whole;
    s->block = block;
    s->lineStyle = StyleOf(style);
}

// Decides the line by its head; false while it cannot yet. The head's bytes are then styled,
// and the line goes on in its mode.
bool DecideHead(OutputStyler* s, bool complete, std::vector<StyleRun>* runs) {
    LineKind kind = HeadKind(s, complete);
    if (kind == LineKind::Undecided)
        return false;
    if (kind == LineKind::AndDefinition)
        kind = s->block == ItemBlock ? LineKind::Definition : LineKind::Other;
    if (kind == LineKind::WarningMore)
        kind = s->block == WarningBlock ? kind : LineKind::Other;
    if (kind == LineKind::Header) {
        ReportHeader header;
        if (!ReadReportHeader(HeadText(s).c_str(), &header))
            kind = LineKind::Other;
    }
    ReportKind body = ReportKind::Note;
    if (kind == LineKind::Body) {
        body = KindOfBodyLine(HeadText(s).c_str());
        if (body == ReportKind::Note)
            kind = LineKind::Other;
    }
    HeadLayout layout = {0, 0, 0};
    bool item = kind == LineKind::Val || kind == LineKind::Anon || kind == LineKind::Definition;
    if (item && !FindItemName(s, kind, complete || s->headLength >= StyleHeadCapacity, &layout))
        return false;
    int64_t at = s->headStart;
    // A report waiting for its body ends at any line but its own source lines and headers.
    if (s->block == ReportBlock && kind != LineKind::Other && kind != LineKind::Header) {
        bool warning = kind == LineKind::Body && body == ReportKind::Warning;
        CloseReport(s, at, StyleOf(warning ? ConsoleStyle::Warning : ConsoleStyle::Error), runs);
    }
    switch (kind) {
    case LineKind::Val:
    case LineKind::Anon:
    case LineKind::Definition: {
        BeginItem(s,
                  kind == LineKind::Val    ? ValItem
                  : kind == LineKind::Anon ? AnonItem
                                           : DefItem,
                  kind == LineKind::Definition ? DefinitionPart : BeforeColon);
        // The blanks after the keywords go with them.
        int32_t keywords = layout.keywordEnd;
        while (keywords < layout.nameFrom && IsBlank(s->head[keywords]))
            ++keywords;
        Emit(runs, at, keywords, StyleOf(ConsoleStyle::Keyword));
        // A definition's parameters read as its type.
        Emit(runs, at + keywords, layout.nameFrom - keywords, StyleOf(ConsoleStyle::AnswerType));
        Emit(runs, at + layout.nameFrom, layout.nameTo - layout.nameFrom,
             StyleOf(ConsoleStyle::AnswerName));
        for (int32_t i = layout.nameTo; i < s->headLength; ++i)
            Emit(runs, at + i, 1, StepItem(s, s->head[i]));
        return true;
    }
    case LineKind::Header:
        if (s->errorSeen) {
            StyleWhole(s, ErrorBlock, ConsoleStyle::Error);
            break;
        }
        if (s->block != ReportBlock)
            OpenReport(s, at);
        s->mode = Pending;
        return true;
    case LineKind::Body:
        if (body == ReportKind::Error) {
            s->errorSeen = true;
            StyleWhole(s, ErrorBlock, ConsoleStyle::Error);
        } else {
            StyleWhole(s, WarningBlock, ConsoleStyle::Warning);
            // An alert's message stands on the line after it.
            s->extraLines = s->head[0] == 'A' ? 1 : 0;
        }
        break;
    case LineKind::Hint:
        StyleWhole(s, HintBlock, ConsoleStyle::Hint);
        break;
    case LineKind::Exception:
    case LineKind::Complaint:
        StyleWhole(s, ExceptionBlock, ConsoleStyle::Error);
        break;
    case LineKind::WarningMore:
        StyleWhole(s, WarningBlock, ConsoleStyle::Warning);
        s->extraLines = 0; // an introduction's ':' brings its example
        break;
    default:
        ContinueBlock(s, false);
        if (s->mode == Item) {
            for (int32_t i = 0; i < s->headLength; ++i)
                Emit(runs, at + i, 1, StepItem(s, s->head[i]));
            return true;
        }
        break;
    }
    if (s->mode == Whole)
        Emit(runs, at, s->headLength, s->lineStyle);
    return true;
}

// ---- lines ----

void StartLine(OutputStyler* s, int64_t at) {
    s->phase = LineStart;
    s->promptSkipped = false;
    s->headLength = 0;
    s->lineStart = at;
}

// A prompt at a line's start begins a new answer: the old one's report is done.
void SkipPrompt(OutputStyler* s, int64_t at, std::vector<StyleRun>* runs) {
    CloseReport(s, at - 1, StyleOf(ConsoleStyle::Error), runs);
    s->block = NoBlock;
    s->errorSeen = false;
    s->promptSkipped = true;
    s->phase = LineStart;
}

// An empty line ends a warning, a hint, an exception and an item that needs no more.
void EndEmptyLine(OutputStyler* s) {
    if (s->block == WarningBlock || s->block == HintBlock || s->block == ExceptionBlock ||
        (s->block == ItemBlock && !ItemGoesOn(s)))
        s->block = s->errorSeen ? ErrorBlock : NoBlock;
}

void EndLine(OutputStyler* s, int64_t at, std::vector<StyleRun>* runs) {
    if (s->phase == Head)
        DecideHead(s, true, runs);
    if (s->phase == Body || s->phase == Head) {
        // A warning's line that ends in ':' (a list, an example follows) or ',' (the toplevel
        // broke a long message) goes on with the next line.
        if (s->mode == Whole && s->block == WarningBlock && s->extraLines == 0 &&
            (s->lastByte == ':' || s->lastByte == ','))
            s->extraLines = 1;
        if (s->mode == Whole)
            Emit(runs, at, 1, s->lineStyle);
        else if (s->mode == Item) {
            Emit(runs, at, 1, PartStyle(s->itemPart));
            s->valueExpected = s->itemPart == ValuePart && s->valueBytes == 0;
        }
        if (s->block == ReportBlock && at - s->reportStart > StylePendingLimit)
            s->block = NoBlock; // too far from a header to be its report: left plain
    } else {
        EndEmptyLine(s);
    }
    StartLine(s, at + 1);
}

void BeginHead(OutputStyler* s, int64_t at) {
    s->phase = Head;
    s->headStart = at;
    s->headLength = 0;
}

void AddToHead(OutputStyler* s, char c, std::vector<StyleRun>* runs) {
    s->head[s->headLength++] = c;
    if (c != '\r')
        s->lastByte = c;
    if (DecideHead(s, s->headLength >= StyleHeadCapacity, runs))
        s->phase = Body;
}

void StepBody(OutputStyler* s, int64_t at, char c, std::vector<StyleRun>* runs) {
    if (c != '\r')
        s->lastByte = c;
    if (s->mode == Whole)
        Emit(runs, at, 1, s->lineStyle);
    else if (s->mode == Item)
        Emit(runs, at, 1, StepItem(s, c));
}

void StepLineStart(OutputStyler* s, int64_t at, char c, std::vector<StyleRun>* runs) {
    if (c == '#') {
        s->phase = PromptHash;
        return;
    }
    if (IsBlank(c)) {
        if (s->promptSkipped)
            return; // a continuation prompt's blanks
        ContinueBlock(s, true);
        s->phase = Body;
        StepBody(s, at, c, runs);
        return;
    }
    if (c == '\r')
        return;
    BeginHead(s, at);
    AddToHead(s, c, runs);
}

} // namespace

void StyleOutputBytes(OutputStyler* s, const char* chunk, int32_t length,
                      std::vector<StyleRun>* runs) {
    for (int32_t i = 0; i < length; ++i) {
        int64_t at = s->seen + i;
        char c = chunk[i];
        if (c == '\n') {
            if (s->phase == PromptHash) { // a lone "#" line
                BeginHead(s, at - 1);
                s->head[s->headLength++] = '#';
            }
            EndLine(s, at, runs);
            continue;
        }
        switch (s->phase) {
        case LineStart:
            StepLineStart(s, at, c, runs);
            break;
        case PromptHash:
            if (c == ' ') {
                SkipPrompt(s, at, runs);
                break;
            }
            BeginHead(s, at - 1);
            AddToHead(s, '#', runs);
            if (s->phase == Head)
                AddToHead(s, c, runs);
            else
                StepBody(s, at, c, runs);
            break;
        case Head:
            AddToHead(s, c, runs);
            break;
        case Body:
            // The rest of a plain line needs no look.
            if (s->mode == Whole && s->lineStyle == PlainStyle) {
                const void* lineFeed =
                    std::memchr(chunk + i, '\n', static_cast<size_t>(length - i));
                int32_t end = lineFeed
                                  ? static_cast<int32_t>(static_cast<const char*>(lineFeed) - chunk)
                                  : length;
                i = end - 1;
                break;
            }
            StepBody(s, at, c, runs);
            break;
        }
    }
    s->seen += length;
}

void FinishOutputStyling(OutputStyler* s, std::vector<StyleRun>* runs) {
    if (s->phase == Head)
        DecideHead(s, true, runs);
    CloseReport(s, s->seen, StyleOf(ConsoleStyle::Error), runs);
    s->block = NoBlock;
    s->errorSeen = false;
    s->extraLines = 0;
    s->mode = Whole;
    s->lineStyle = PlainStyle;
    StartLine(s, s->seen);
}
