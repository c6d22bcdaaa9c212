// Fuzzes the line list with random sequences of its operations, each checked against a
// std::vector model; after every step the chain, its back links and the count must agree with
// the model.
#include "input/line_list.h"

#include "tests/fuzz/fuzz.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

using Model = std::vector<std::optional<std::string>>;

void CheckAgainstModel(const LineList* list, const Model& model) {
    FUZZ_CHECK(list->count == static_cast<int32_t>(model.size()));
    const LineNode* previous = nullptr;
    size_t i = 0;
    for (const LineNode* node = list->first; node; node = node->next, ++i) {
        FUZZ_CHECK(i < model.size());
        FUZZ_CHECK(node->previous == previous);
        FUZZ_CHECK(model[i].has_value() == (node->text != nullptr));
        if (node->text)
            FUZZ_CHECK(*model[i] == node->text);
        previous = node;
    }
    FUZZ_CHECK(i == model.size());
}

// The joins restated: separator only after a non-empty result, lines without text skipped.
std::optional<std::string> Join(const Model& model, const std::string& separator, bool blanks) {
    if (model.empty())
        return std::nullopt;
    std::string result;
    for (const auto& line : model) {
        if (!line)
            continue;
        if (!result.empty())
            result += separator;
        result += *line;
    }
    if (blanks)
        for (char& c : result)
            if (c == '\t' || c == '\n' || c == '\r')
                c = ' ';
    return result;
}

void CheckJoin(char* joined, const std::optional<std::string>& expected) {
    FUZZ_CHECK((joined != nullptr) == expected.has_value());
    if (joined)
        FUZZ_CHECK(*expected == joined);
    std::free(joined);
}

int32_t Index(FuzzInput& input, const Model& model) {
    // Mostly inside the list, sometimes just outside or far off.
    int32_t raw = static_cast<int8_t>(input.Byte());
    return raw <= static_cast<int32_t>(model.size()) + 2 ? raw : raw % (int32_t(model.size()) + 2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input{data, size};
    LineList* list = NewLineList();
    Model model;
    while (!input.Done()) {
        uint8_t op = input.Byte() % 9;
        switch (op) {
        case 0: { // append a text, or a null one
            bool null = input.Byte() % 8 == 0;
            std::string text = CString(input.Until('\n'));
            FUZZ_CHECK(AppendLine(list, null ? nullptr : text.c_str()) == 1);
            model.push_back(null ? std::nullopt : std::optional<std::string>(text));
            break;
        }
        case 1: { // replace
            int32_t index = Index(input, model);
            std::string text = CString(input.Until('\n'));
            bool names = index >= 0 && index < static_cast<int32_t>(model.size());
            FUZZ_CHECK(ReplaceLine(list, index, text.c_str()) == (names ? 1 : 0));
            if (names)
                model[index] = text;
            break;
        }
        case 2: { // replace a line with its own text
            int32_t index = Index(input, model);
            bool names = index >= 0 && index < static_cast<int32_t>(model.size());
            if (!names || !model[index])
                break;
            const LineNode* node = list->first;
            for (int32_t i = 0; i < index; ++i)
                node = node->next;
            FUZZ_CHECK(ReplaceLine(list, index, node->text) == 1);
            break;
        }
        case 3: { // set or append
            int32_t index = Index(input, model);
            std::string text = CString(input.Until('\n'));
            int32_t count = static_cast<int32_t>(model.size());
            bool valid = index >= 0 && index <= count;
            FUZZ_CHECK(SetOrAppendLine(list, index, text.c_str()) == (valid ? 1 : 0));
            if (valid && index < count)
                model[index] = text;
            else if (valid)
                model.push_back(text);
            break;
        }
        case 4: { // remove
            int32_t index = Index(input, model);
            bool names = index >= 0 && index < static_cast<int32_t>(model.size());
            FUZZ_CHECK(RemoveLine(list, index) == (names ? 1 : 0));
            if (names)
                model.erase(model.begin() + index);
            break;
        }
        case 5:
            CheckJoin(JoinLinesWithBlanks(list), Join(model, " ", true));
            break;
        case 6:
            CheckJoin(JoinLinesWithCrLf(list), Join(model, "\r\n", false));
            break;
        case 7: {
            const char* last = LastLineText(list);
            if (model.empty() || !model.back())
                FUZZ_CHECK(last == nullptr);
            else
                FUZZ_CHECK(last && *model.back() == last);
            break;
        }
        case 8: { // copy: an independent list, null texts made empty; the source unchanged
            LineList* copy = CopyLineList(list);
            Model copied = model;
            for (auto& line : copied)
                if (!line)
                    line = std::string();
            CheckAgainstModel(copy, copied);
            if (!model.empty() && copy->first && copy->first->text)
                FUZZ_CHECK(copy->first->text != list->first->text);
            FreeLineList(copy);
            break;
        }
        }
        CheckAgainstModel(list, model);
    }
    FreeLineList(list);
    return 0;
}
