// Tab and F1 in an editor window, over the completion rules of the input area
// (input/completion.h): the names are the file's own top-level names and the session's, then
// the assistant's (its members of a module path, else Stdlib's). An answer the assistant has
// not given yet is asked for and the key does nothing this time: the next Tab finds it.
// Several names open the code view's own list at the caret.
#include "editor/editor_names.h"

#include "editor/file_names.h"
#include "assistant/assistant.h"
#include "ground/code_view.h"
#include "input/completion.h"
#include "input/completion_ui.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The module path the names of the list shown are members of ("" for bare names), or none when
// they are no names with types (labels, directives, ...): one list at a time.
std::string ListedPath;
bool ListedNames;

// The caret's line and the caret's byte column in it.
std::string CaretLine(HWND view, int* column) {
    int caret = 0;
    int end = 0;
    CodeViewSelection(view, &caret, &end);
    int line = CodeViewLineFromChar(view, caret);
    int length = 0;
    char* text = CodeViewReadWholeLine(view, line, &length);
    std::string copy(text, static_cast<size_t>(length));
    std::free(text);
    *column = caret - CodeViewLineIndex(view, line);
    return copy;
}

const std::vector<NameItem>* AssistantMembers(const std::string& path) {
    const std::vector<NameItem>* members = nullptr;
    return AssistantModule(path, &members) == AssistantLookup::Found ? members : nullptr;
}

std::vector<std::string> NamesFor(HWND view, const CompletionSite& site) {
    std::vector<NameCandidate> candidates;
    if (!site.path.empty()) {
        const std::vector<NameItem>* members = ModuleMembers(SessionItems(), site.path);
        if (!members)
            members = AssistantMembers(site.path);
        if (members)
            AddCompletable(*members, NameOrigin::Library, &candidates);
        return RankCompletions(candidates, site.stem);
    }
    std::string text;
    CodeViewText(view, 0, -1, &text);
    for (const std::string& name : TopLevelNames(text))
        candidates.push_back({name, NameOrigin::Session});
    AddCompletable(SessionItems(), NameOrigin::Session, &candidates);
    if (const std::vector<NameItem>* library = AssistantMembers("Stdlib"))
        AddCompletable(*library, NameOrigin::Library, &candidates);
    return RankCompletions(candidates, site.stem);
}

} // namespace

bool CompleteInEditor(HWND view) {
    int start = 0;
    int end = 0;
    CodeViewSelection(view, &start, &end);
    if (start != end)
        return false;
    int column = 0;
    std::string line = CaretLine(view, &column);
    CompletionSite site =
        FindCompletionSite(line.data(), static_cast<int32_t>(line.size()), column);
    if (!site.found)
        return false; // Tab indents
    std::vector<std::string> names = NamesFor(view, site);
    if (names.empty())
        return true;
    std::string shared = names.size() == 1 ? names.front() : SharedPrefix(names);
    if (shared.size() > site.stem.size())
        CodeViewReplaceSelection(view, shared.c_str() + site.stem.size(),
                                 static_cast<int>(shared.size() - site.stem.size()), true);
    if (names.size() > 1) {
        CodeViewShowPlainChoices(
            view,
            static_cast<int>(shared.size() > site.stem.size() ? shared.size() : site.stem.size()),
            names);
        ListedPath = site.path;
        ListedNames = site.kind == SiteKind::Name;
        FollowEditorList(view);
    }
    return true;
}

void FollowEditorList(HWND view) {
    if (ListedNames)
        FollowListHighlight(view, ListedPath);
    else
        HideListHighlightTip();
}

bool ShowEditorNameHelp(HWND view) {
    int column = 0;
    std::string line = CaretLine(view, &column);
    if (NameAtColumn(line.data(), static_cast<int32_t>(line.size()), column).empty())
        return false;
    // The console's own F1: the same words and doc wherever the name is typed.
    ShowNameHelp(view);
    return true;
}
