// Completion rules over UTF-8 lines: bytes from 0x80 on count as identifier letters (OCaml 5
// takes them in identifiers), so a site never starts inside a character.
#include "input/completion.h"

#include "ground/ocaml_lex.h"

#include <algorithm>

namespace {

bool Completes(const NameItem& item) {
    if (!IsIdentifier(item.name))
        return false;
    return item.kind == NameKind::Value || item.kind == NameKind::Module ||
           item.kind == NameKind::Exception;
}

} // namespace

namespace {

bool IsBlankText(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

// Whether `before` (the line before a directive's `#`) is only the prompt and blanks.
bool StartsAPhrase(const std::string& before) {
    return IsBlankText(before) ||
           (before.compare(0, 2, "# ") == 0 && IsBlankText(before.substr(2)));
}

bool IsPackageByte(char c) {
    return IsIdentifierByte(c) || c == '-' || c == '.';
}

// Inside `#require "...` at `column`: the start of the package name being typed there, or -1.
int32_t PackageStemBegin(const char* line, int32_t column) {
    std::string before(line, static_cast<size_t>(column));
    size_t quote = before.rfind('"');
    if (quote == std::string::npos || before.find('"') != quote)
        return -1; // the caret is not inside the directive's one string
    size_t directive = before.find("#require");
    if (directive == std::string::npos || !StartsAPhrase(before.substr(0, directive)) ||
        !IsBlankText(before.substr(directive + 8, quote - directive - 8)))
        return -1;
    int32_t begin = column;
    while (begin > static_cast<int32_t>(quote) + 1 && IsPackageByte(line[begin - 1]))
        --begin;
    // Several packages stand apart by blanks or commas.
    if (begin > static_cast<int32_t>(quote) + 1 && line[begin - 1] != ' ' && line[begin - 1] != ',')
        return -1;
    return begin;
}

// The function applied to the label at `tilde`: the first name of the application that holds
// it, found by going back over its arguments (bracketed groups whole) to an opening bracket, a
// separator or a keyword that starts an expression.
std::string AppliedFunction(const char* line, int32_t tilde) {
    int depth = 0;
    int32_t i = tilde;
    std::string first;
    while (i > 0) {
        char c = line[i - 1];
        if (c == ')' || c == ']' || c == '}') {
            ++depth;
            --i;
            continue;
        }
        if (c == '(' || c == '[' || c == '{') {
            if (depth == 0)
                break;
            --depth;
            --i;
            continue;
        }
        if (depth == 0 && (c == ';' || c == '=' || c == '>' || c == '|' || c == ','))
            break;
        if (IsIdentifierByte(c) || c == '.') {
            int32_t end = i;
            while (i > 0 && (IsIdentifierByte(line[i - 1]) || line[i - 1] == '.'))
                --i;
            std::string word(line + i, static_cast<size_t>(end - i));
            if (depth == 0) {
                static const char* const starts[] = {"in",  "then",     "else",  "do",
                                                     "let", "begin",    "match", "with",
                                                     "fun", "function", "if"};
                bool keyword = false;
                for (const char* start : starts)
                    keyword = keyword || word == start;
                if (keyword)
                    break;
                // A label's own argument (~f:x) or a label before it is not the function.
                bool labelled =
                    i > 0 && (line[i - 1] == '~' || line[i - 1] == '?' || line[i - 1] == ':');
                if (!labelled)
                    first = word;
            }
            continue;
        }
        --i;
    }
    return IsNamePath(first) && !IsCapitalized(first.substr(first.rfind('.') + 1)) ? first : "";
}

} // namespace

CompletionSite FindCompletionSite(const char* line, int32_t length, int32_t column) {
    CompletionSite site = {false, 0, "", "", SiteKind::Name, ""};
    if (!line || column <= 0 || column > length)
        return site;
    int32_t package = PackageStemBegin(line, column);
    if (package >= 0) {
        site.found = true;
        site.kind = SiteKind::Package;
        site.stemBegin = package;
        site.stem.assign(line + package, static_cast<size_t>(column - package));
        return site;
    }
    int32_t begin = column;
    while (begin > 0 && (IsIdentifierByte(line[begin - 1]) || line[begin - 1] == '.'))
        --begin;
    std::string run(line + begin, static_cast<size_t>(column - begin));
    size_t dot = run.rfind('.');
    std::string stem = dot == std::string::npos ? run : run.substr(dot + 1);
    std::string path = dot == std::string::npos ? "" : run.substr(0, dot);
    if (dot != std::string::npos && path.empty())
        return site;
    if (path.empty() && begin > 0 && (stem.empty() || IsIdentifier(stem))) {
        char before = line[begin - 1];
        std::string earlier(line, static_cast<size_t>(begin - 1));
        if (before == '#' && StartsAPhrase(earlier))
            site.kind = SiteKind::Directive;
        else if ((before == '~' || before == '?') && !IsCapitalized(stem)) {
            site.owner = AppliedFunction(line, begin - 1);
            if (site.owner.empty())
                return site;
            site.kind = SiteKind::Label;
        }
        if (site.kind != SiteKind::Name) {
            site.found = true;
            site.stemBegin = begin;
            site.stem = stem;
            return site;
        }
    }
    if (IsIdentifier(path) && !IsCapitalized(path)) {
        // A value's name before the dot: the fields of its record.
        if (!stem.empty() && !IsIdentifier(stem))
            return site;
        site.found = true;
        site.kind = SiteKind::Field;
        site.owner = path;
        site.stemBegin = column - static_cast<int32_t>(stem.size());
        site.stem = stem;
        return site;
    }
    if (!path.empty() && (!IsNamePath(path) || !IsCapitalized(path.substr(path.rfind('.') + 1))))
        return site;
    if (path.empty() && stem.empty())
        return site;
    if (!stem.empty() && !IsIdentifier(stem))
        return site;
    site.found = true;
    site.stemBegin = column - static_cast<int32_t>(stem.size());
    site.path = path;
    site.stem = stem;
    return site;
}

std::string NameAtColumn(const char* line, int32_t length, int32_t column) {
    if (!line || column < 0 || column > length)
        return "";
    int32_t begin = column;
    while (begin > 0 && (IsIdentifierByte(line[begin - 1]) || line[begin - 1] == '.'))
        --begin;
    int32_t end = column;
    while (end < length && IsIdentifierByte(line[end]))
        ++end;
    while (begin < end && line[begin] == '.')
        ++begin;
    std::string name(line + begin, static_cast<size_t>(end - begin));
    return IsNamePath(name) ? name : "";
}

void AddCompletable(const std::vector<NameItem>& items, NameOrigin origin,
                    std::vector<NameCandidate>* candidates) {
    for (const NameItem& item : items)
        if (Completes(item))
            candidates->push_back({item.name, origin});
}

std::vector<std::string> RankCompletions(const std::vector<NameCandidate>& candidates,
                                         const std::string& stem) {
    std::vector<NameCandidate> matching;
    for (const NameCandidate& candidate : candidates)
        if (candidate.name.compare(0, stem.size(), stem) == 0)
            matching.push_back(candidate);
    // Equal names become neighbours with their best origin first, because the unique step below
    // keeps the first of each group.
    std::sort(matching.begin(), matching.end(), [](const NameCandidate& a, const NameCandidate& b) {
        if (a.name != b.name)
            return a.name < b.name;
        return a.origin < b.origin;
    });
    matching.erase(std::unique(matching.begin(), matching.end(),
                               [](const NameCandidate& a, const NameCandidate& b) {
                                   return a.name == b.name;
                               }),
                   matching.end());
    // Stability matters here: within one origin the names keep the byte order of the first sort.
    std::stable_sort(
        matching.begin(), matching.end(),
        [](const NameCandidate& a, const NameCandidate& b) { return a.origin < b.origin; });
    std::vector<std::string> names;
    for (const NameCandidate& candidate : matching)
        names.push_back(candidate.name);
    return names;
}

std::string SharedPrefix(const std::vector<std::string>& names) {
    if (names.empty())
        return "";
    size_t length = names[0].size();
    for (const std::string& name : names) {
        size_t same = 0;
        while (same < length && same < name.size() && name[same] == names[0][same])
            ++same;
        length = same;
    }
    // Back to a character's first byte: a continuation byte is 10xxxxxx.
    while (length > 0 && length < names[0].size() &&
           (static_cast<unsigned char>(names[0][length]) & 0xC0) == 0x80)
        --length;
    return names[0].substr(0, length);
}

std::vector<const NameItem*> ItemsNamed(const std::vector<NameItem>& items,
                                        const std::string& name) {
    // The kind's value is the index, so it must stay below 6. Later items overwrite earlier ones
    // of their kind, and walking the slots gives kind order.
    const NameItem* latest[6] = {};
    for (const NameItem& item : items)
        if (item.name == name)
            latest[static_cast<int>(item.kind)] = &item;
    std::vector<const NameItem*> found;
    for (const NameItem* item : latest)
        if (item)
            found.push_back(item);
    return found;
}

const std::vector<NameItem>* ModuleMembers(const std::vector<NameItem>& items,
                                           const std::string& path) {
    const std::vector<NameItem>* level = &items;
    size_t start = 0;
    // Each turn resolves one part of the path. For "Geometry.Inner" the first finds "Geometry" and
    // moves start to 9; the second finds "Inner" among its members, sees no further dot and
    // returns that level.
    for (;;) {
        size_t dot = path.find('.', start);
        std::string part = path.substr(start, dot == std::string::npos ? dot : dot - start);
        const NameItem* module = nullptr;
        for (const NameItem& item : *level)
            if (item.kind == NameKind::Module && item.name == part)
                module = &item; // the last: a later definition shadows
        // The last definition alone decides: if it has no members, an earlier module of the same
        // name that has them is not used.
        if (!module || !module->hasMembers)
            return nullptr;
        level = &module->members;
        if (dot == std::string::npos)
            return level;
        start = dot + 1;
    }
}

std::string DescribeItem(const NameItem& item) {
    if (item.kind != NameKind::Module || !item.hasMembers)
        return item.text;
    std::string text = "module " + item.name + " : sig";
    size_t shown = 0;
    for (const NameItem& member : item.members) {
        // Tested before a member is added, so exactly 30 members show without dots and a 31st
        // turns into "...".
        if (shown == MembersDescribed) {
            text += "\n  ...";
            break;
        }
        // A nested module with members is folded into one line, so its own members don't appear.
        text += "\n  " + (member.kind == NameKind::Module && member.hasMembers
                              ? "module " + member.name + " : sig ... end"
                              : member.text);
        ++shown;
    }
    return text + "\nend";
}

const std::vector<std::string>& ToplevelDirectives() {
    static const std::vector<std::string> directives = {
        "cd",
        "camlp4o",
        "camlp4r",
        "directory",
        "help",
        "install_printer",
        "labels",
        "list",
        "load",
        "load_rec",
        "mod_use",
        "predicates",
        "principal",
        "print_depth",
        "print_length",
        "quit",
        "rectypes",
        "remove_directory",
        "remove_printer",
        "require",
        "show",
        "show_class",
        "show_class_type",
        "show_exception",
        "show_module",
        "show_module_type",
        "show_type",
        "show_val",
        "thread",
        "topfind_log",
        "trace",
        "untrace",
        "untrace_all",
        "use",
        "warn_error",
        "warnings",
    };
    return directives;
}

namespace {

// `text` split at `separator` where no bracket is open (and not inside a "->" for '>').
std::vector<std::string> SplitAtTopLevel(const std::string& text, char separator) {
    std::vector<std::string> parts;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '(' || c == '[' || c == '{' || c == '<')
            ++depth;
        else if ((c == ')' || c == ']' || c == '}' || c == '>') &&
                 !(c == '>' && i > 0 && text[i - 1] == '-'))
            --depth;
        else if (depth == 0 && c == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::string Trimmed(const std::string& text) {
    size_t from = text.find_first_not_of(" \t");
    if (from == std::string::npos)
        return "";
    size_t to = text.find_last_not_of(" \t");
    return text.substr(from, to - from + 1);
}

// The word at the start of `text` made of identifier bytes.
std::string LeadingWord(const std::string& text) {
    size_t end = 0;
    while (end < text.size() && IsIdentifierByte(text[end]))
        ++end;
    return text.substr(0, end);
}

// The definition of a type's item text: after its last "=" outside brackets ("type t = u = A"
// gives " A"); "" for an abstract type.
std::string TypeDefinition(const std::string& text) {
    int depth = 0;
    size_t after = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '(' || c == '[' || c == '{')
            ++depth;
        else if (c == ')' || c == ']' || c == '}')
            --depth;
        else if (depth == 0 && c == '=' && (i + 1 >= text.size() || text[i + 1] != '>'))
            after = i + 1;
    }
    if (after == std::string::npos || text.compare(0, 5, "type ") != 0)
        return "";
    std::string definition = Trimmed(text.substr(after));
    if (definition.compare(0, 8, "private ") == 0)
        definition = Trimmed(definition.substr(8));
    return definition;
}

} // namespace

std::vector<std::string> LabelsOfType(const std::string& text) {
    std::vector<std::string> labels;
    size_t colon = text.find(" : ");
    if (text.compare(0, 4, "val ") != 0 || colon == std::string::npos)
        return labels;
    std::string type = text.substr(colon + 3);
    // The arrows at the top level: split at each "->" by splitting at '-' pieces.
    std::vector<std::string> arguments;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i + 1 < type.size(); ++i) {
        char c = type[i];
        if (c == '(' || c == '[' || c == '{')
            ++depth;
        else if (c == ')' || c == ']' || c == '}')
            --depth;
        else if (depth == 0 && c == '-' && type[i + 1] == '>') {
            arguments.push_back(Trimmed(type.substr(start, i - start)));
            start = i + 2;
        }
    }
    for (const std::string& argument : arguments) {
        std::string part = argument[0] == '?' ? argument.substr(1) : argument;
        std::string name = LeadingWord(part);
        if (!name.empty() && name.size() < part.size() && part[name.size()] == ':' &&
            IsIdentifier(name) && !IsCapitalized(name))
            labels.push_back(name);
    }
    return labels;
}

std::vector<std::string> ConstructorsOfType(const std::string& text) {
    std::vector<std::string> constructors;
    std::string definition = TypeDefinition(text);
    if (definition.empty() || definition[0] == '{' || definition[0] == '[')
        return constructors;
    std::vector<std::string> cases = SplitAtTopLevel(definition, '|');
    // An abbreviation ("int list", "Foo.t") has one case that is no constructor alone.
    for (const std::string& alternative : cases) {
        std::string name = LeadingWord(Trimmed(alternative));
        std::string rest = Trimmed(Trimmed(alternative).substr(name.size()));
        if (!IsIdentifier(name) || !IsCapitalized(name) ||
            (!rest.empty() && rest.compare(0, 3, "of ") && rest[0] != ':'))
            continue;
        constructors.push_back(name);
    }
    return constructors;
}

std::vector<std::string> FieldsOfType(const std::string& text) {
    std::vector<std::string> fields;
    std::string definition = TypeDefinition(text);
    if (definition.size() < 2 || definition[0] != '{' || definition.back() != '}')
        return fields;
    for (const std::string& field :
         SplitAtTopLevel(definition.substr(1, definition.size() - 2), ';')) {
        std::string entry = Trimmed(field);
        if (entry.compare(0, 8, "mutable ") == 0)
            entry = Trimmed(entry.substr(8));
        std::string name = LeadingWord(entry);
        if (IsIdentifier(name) && !IsCapitalized(name))
            fields.push_back(name);
    }
    return fields;
}

std::vector<std::string> FieldsOfValue(const std::vector<NameItem>& items,
                                       const std::string& value) {
    const NameItem* found = nullptr;
    for (const NameItem& item : items)
        if (item.kind == NameKind::Value && item.name == value)
            found = &item;
    size_t colon = found ? found->text.find(" : ") : std::string::npos;
    if (colon == std::string::npos)
        return {};
    // The type's name: the last word of the value's type ("point", "int point").
    std::string type = Trimmed(found->text.substr(colon + 3));
    size_t blank = type.rfind(' ');
    std::string name = blank == std::string::npos ? type : type.substr(blank + 1);
    const NameItem* record = nullptr;
    for (const NameItem& item : items)
        if (item.kind == NameKind::Type && item.name == name)
            record = &item;
    return record ? FieldsOfType(record->text) : std::vector<std::string>();
}
