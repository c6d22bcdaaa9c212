// Fuzzes the readers of the toplevel's answers: the items of a session's answers and of the
// assistant's `#show` answers (and the completion and F1 rules over them), the folders topfind
// tells, and the directives the assistant is given. Items are one-line texts with a name;
// every directive rebuilt is a fixed point (read again, it is itself), so nothing but a safe
// form ever reaches the assistant.
#include "input/completion.h"
#include "assistant/repeated_directives.h"
#include "assistant/toplevel_answer.h"

#include "tests/fuzz/fuzz.h"

namespace {

void CheckItems(const std::vector<NameItem>& items, int depth) {
    FUZZ_CHECK(depth < 1000);
    for (const NameItem& item : items) {
        FUZZ_CHECK(!item.name.empty());
        FUZZ_CHECK(item.text.find('\n') == std::string::npos);
        FUZZ_CHECK(item.hasMembers || item.members.empty());
        FUZZ_CHECK(!item.hasMembers || item.kind == NameKind::Module ||
                   item.kind == NameKind::ModuleType);
        DescribeItem(item);
        LabelsOfType(item.text);
        ConstructorsOfType(item.text);
        FieldsOfType(item.text);
        CheckItems(item.members, depth + 1);
    }
}

void CheckDirectives(const std::string& phrase) {
    for (const AssistantDirective& directive : RepeatedDirectives(phrase)) {
        FUZZ_CHECK(!directive.text.empty());
        if (directive.kind == DirectiveKind::PackageFolders) {
            std::string question = PackageFoldersQuestion(directive.text);
            // One phrase, on one line: nothing of the package list ends it early.
            FUZZ_CHECK(question.find('\n') == question.size() - 1);
            FUZZ_CHECK(question.find(";;") == question.size() - 3);
            continue;
        }
        const std::string& text = directive.text;
        FUZZ_CHECK(text.size() >= 3 && text.compare(text.size() - 3, 3, ";;\n") == 0);
        FUZZ_CHECK(text.find('\n') == text.size() - 1);
        std::vector<AssistantDirective> again = RepeatedDirectives(text);
        FUZZ_CHECK(again.size() == 1 && again[0] == directive);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input = {data, size};
    uint8_t which = input.Byte();
    std::string text = input.Rest();
    switch (which % 3) {
    case 0: {
        std::vector<NameItem> items = ReadAnswerItems(text);
        SealModules(&items, 0);
        CheckItems(items, 0);
        for (const NameItem& item : items) {
            ItemsNamed(items, item.name);
            if (IsNamePath(item.name))
                ModuleMembers(items, item.name);
        }
        std::vector<NameCandidate> candidates;
        AddCompletable(items, NameOrigin::Session, &candidates);
        std::vector<std::string> names = RankCompletions(candidates, "");
        std::string shared = SharedPrefix(names);
        for (const std::string& name : names)
            FUZZ_CHECK(name.compare(0, shared.size(), shared) == 0 && IsIdentifier(name));
        break;
    }
    case 1: {
        std::vector<std::string> folders = ReadPackageFolders(text);
        for (size_t i = 0; i < folders.size(); ++i) {
            FUZZ_CHECK(!folders[i].empty());
            for (size_t j = 0; j < i; ++j)
                FUZZ_CHECK(folders[i] != folders[j]);
            std::vector<AssistantDirective> given =
                RepeatedDirectives(DirectoryDirective(folders[i]));
            FUZZ_CHECK(given.size() == 1 && given[0].text == DirectoryDirective(folders[i]));
        }
        break;
    }
    default:
        CheckDirectives(text);
        break;
    }
    return 0;
}
