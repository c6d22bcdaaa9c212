// Fuzzes the line list with random sequences of its operations, each checked against a model:
// a std::vector for the chain and a separate count, so that sequences which make the two
// disagree (a count set by hand, a chain cut off) also check the documented repairs. After every
// step the chain, its back links and the count must agree with the model.
#include "input/line_list.h"

#include "tests/fuzz/fuzz.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

using Chain = std::vector<std::optional<std::string>>;

struct Model {
    Chain chain;
    int32_t count = 0;

    bool Empty() const {
        return count == 0 || chain.empty();
    }
    bool Names(int32_t index) const {
        return !Empty() && index >= 0 && index < count &&
               index < static_cast<int32_t>(chain.size());
    }
};

void CheckAgainstModel(const LineList* list, const Model& model) {
    FUZZ_CHECK(list->count == model.count);
    const LineNode* previous = nullptr;
    size_t i = 0;
    for (const LineNode* node = list->first; node; node = node->next, ++i) {
        FUZZ_CHECK(i < model.chain.size());
        FUZZ_CHECK(node->previous == previous);
        FUZZ_CHECK(model.chain[i].has_value() == (node->text != nullptr));
        if (node->text)
            FUZZ_CHECK(*model.chain[i] == node->text);
        previous = node;
    }
    FUZZ_CHECK(i == model.chain.size());
}

// Nodes the list lets go of (a chain dropped by a reset, or cut off by a step of this program)
// are freed here, so that only a leak of the list's own making is reported.
void FreeChain(LineNode* first) {
    LineList* orphans = NewLineList();
    orphans->first = first;
    FreeLineList(orphans);
}

// The joins restated: separator only after a non-empty result, lines without text skipped.
std::string Join(const Chain& chain, const std::string& separator, bool blanks) {
    std::string result;
    for (const auto& line : chain) {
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

// A read of an empty list resets it to count 0 and no first line; the chain it held, if any, is
// no longer the list's.
LineNode* ExpectReset(LineList* list, Model* model) {
    LineNode* dropped = list->first;
    model->chain.clear();
    model->count = 0;
    return dropped;
}

int32_t Index(FuzzInput& input, const Model& model) {
    // Mostly inside the list, sometimes just outside or far off.
    int32_t raw = static_cast<int8_t>(input.Byte());
    int32_t size = static_cast<int32_t>(model.chain.size());
    return raw <= size + 2 ? raw : raw % (size + 2);
}

void Append(LineList* list, Model* model, const char* text) {
    FUZZ_CHECK(AppendLine(list, text) == 1);
    if (model->count < 0 || model->chain.empty())
        model->count = 0;
    model->chain.push_back(text ? std::optional<std::string>(text) : std::nullopt);
    model->count++;
}

void Step(FuzzInput& input, LineList* list, Model* model) {
    switch (input.Byte() % 11) {
    case 0: { // append a text, or a null one
        bool null = input.Byte() % 8 == 0;
        std::string text = CString(input.Until('\n'));
        Append(list, model, null ? nullptr : text.c_str());
        break;
    }
    case 1: { // replace
        int32_t index = Index(input, *model);
        std::string text = CString(input.Until('\n'));
        bool names = model->Names(index);
        FUZZ_CHECK(ReplaceLine(list, index, text.c_str()) == (names ? 1 : 0));
        if (names)
            model->chain[index] = text;
        break;
    }
    case 2: { // replace a line with its own text
        int32_t index = Index(input, *model);
        if (!model->Names(index) || !model->chain[index])
            break;
        const LineNode* node = list->first;
        for (int32_t i = 0; i < index; ++i)
            node = node->next;
        FUZZ_CHECK(ReplaceLine(list, index, node->text) == 1);
        break;
    }
    case 3: { // set or append
        int32_t index = Index(input, *model);
        std::string text = CString(input.Until('\n'));
        if (index < 0 || index > model->count) {
            FUZZ_CHECK(SetOrAppendLine(list, index, text.c_str()) == 0);
        } else if (index < model->count && !model->chain.empty()) {
            bool names = model->Names(index);
            FUZZ_CHECK(SetOrAppendLine(list, index, text.c_str()) == (names ? 1 : 0));
            if (names)
                model->chain[index] = text;
        } else {
            FUZZ_CHECK(SetOrAppendLine(list, index, text.c_str()) == 1);
            if (model->count < 0 || model->chain.empty())
                model->count = 0;
            model->chain.push_back(text);
            model->count++;
        }
        break;
    }
    case 4: { // remove
        int32_t index = Index(input, *model);
        bool names = model->Names(index);
        FUZZ_CHECK(RemoveLine(list, index) == (names ? 1 : 0));
        if (names) {
            model->chain.erase(model->chain.begin() + index);
            model->count--;
        }
        break;
    }
    case 5:
    case 6: {
        bool blanks = input.Byte() % 2 == 0;
        LineNode* dropped = model->Empty() ? ExpectReset(list, model) : nullptr;
        char* joined = blanks ? JoinLinesWithBlanks(list) : JoinLinesWithCrLf(list);
        if (dropped || !joined) {
            FUZZ_CHECK(!joined && model->chain.empty());
        } else {
            FUZZ_CHECK(Join(model->chain, blanks ? " " : "\r\n", blanks) == joined);
        }
        std::free(joined);
        FreeChain(dropped);
        break;
    }
    case 7: {
        LineNode* dropped = model->Empty() ? ExpectReset(list, model) : nullptr;
        const char* last = LastLineText(list);
        if (model->chain.empty() || !model->chain.back())
            FUZZ_CHECK(last == nullptr);
        else
            FUZZ_CHECK(last && *model->chain.back() == last);
        FreeChain(dropped);
        break;
    }
    case 8: { // copy: an independent list, null texts made empty; the source unchanged
        LineList* copy = CopyLineList(list);
        Model copied;
        if (!model->chain.empty() && model->count > 0) {
            copied.chain = model->chain;
            for (auto& line : copied.chain)
                if (!line)
                    line = std::string();
            copied.count = static_cast<int32_t>(copied.chain.size());
        }
        CheckAgainstModel(copy, copied);
        if (copy->first && copy->first->text)
            FUZZ_CHECK(copy->first->text != list->first->text);
        FreeLineList(copy);
        break;
    }
    case 9: { // a count that disagrees with the chain
        int32_t size = static_cast<int32_t>(model->chain.size());
        list->count = static_cast<int32_t>(input.Byte() % (size + 6)) - 3;
        model->count = list->count;
        break;
    }
    case 10: // the chain cut off while the count stays
        FreeChain(list->first);
        list->first = nullptr;
        model->chain.clear();
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input{data, size};
    LineList* list = NewLineList();
    Model model;
    while (!input.Done()) {
        Step(input, list, &model);
        CheckAgainstModel(list, model);
    }
    FreeLineList(list);
    return 0;
}
