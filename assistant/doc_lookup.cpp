// The rules of where a doc is looked for. A path is split at its dots; the standard library's
// modules are reached as "List" or "Stdlib.List" alike, since their files are their own.
#include "assistant/doc_lookup.h"

#include "assistant/toplevel_answer.h"

namespace {

std::vector<std::string> Parts(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        parts.push_back(path.substr(start, dot == std::string::npos ? dot : dot - start));
        if (dot == std::string::npos)
            return parts;
        start = dot + 1;
    }
}

std::string Joined(const std::vector<std::string>& parts, size_t from) {
    std::string text;
    for (size_t i = from; i < parts.size(); ++i)
        text += (i > from ? "." : "") + parts[i];
    return text;
}

// A module path with a leading "Stdlib." dropped when a module follows it.
std::vector<std::string> WithoutStdlib(std::vector<std::string> parts) {
    if (parts.size() > 1 && parts[0] == "Stdlib" && IsCapitalized(parts[1]))
        parts.erase(parts.begin());
    return parts;
}

void Add(std::vector<DocTarget>* targets, const DocTarget& target) {
    for (const DocTarget& known : *targets)
        if (known == target)
            return;
    targets->push_back(target);
}

} // namespace

std::vector<DocTarget> DocTargets(const std::string& name, const std::vector<std::string>& opens) {
    std::vector<DocTarget> targets;
    if (!IsNamePath(name))
        return targets;
    std::vector<std::string> parts = WithoutStdlib(Parts(name));
    if (parts.size() > 1) {
        Add(&targets, {parts[0], Joined(parts, 1)});
        return targets;
    }
    const std::string& bare = parts[0];
    if (IsCapitalized(bare))
        Add(&targets, {bare, ""});
    for (size_t i = opens.size(); i-- > 0;) {
        if (!IsNamePath(opens[i]))
            continue;
        std::vector<std::string> opened = WithoutStdlib(Parts(opens[i]));
        if (opened.size() == 1 && opened[0] == "Stdlib")
            continue; // it comes last anyway
        std::string inner = Joined(opened, 1);
        Add(&targets, {opened[0], inner.empty() ? bare : inner + "." + bare});
    }
    Add(&targets, {"Stdlib", bare});
    return targets;
}

bool FollowDocAlias(const DocTarget& target, const std::string& aliasPath, DocTarget* next) {
    if (aliasPath.empty() || !IsNamePath(aliasPath))
        return false;
    std::vector<std::string> member = Parts(target.member);
    std::vector<std::string> alias = WithoutStdlib(Parts(aliasPath));
    if (member.size() < 2 && target.member.empty())
        return false;
    std::vector<std::string> parts = alias;
    parts.insert(parts.end(), member.begin() + 1, member.end());
    DocTarget followed = {parts[0], Joined(parts, 1)};
    if (followed == target || (alias.size() == 1 && alias[0] == target.module))
        return false;
    *next = followed;
    return true;
}

std::vector<std::string> InterfaceFileNames(const std::string& module) {
    std::vector<std::string> names;
    auto add = [&names](const std::string& base) {
        if (base.empty())
            return;
        std::string lower = base;
        lower[0] = static_cast<char>(lower[0] >= 'A' && lower[0] <= 'Z' ? lower[0] + 32 : lower[0]);
        for (const std::string& name : {lower + ".mli", base + ".mli"}) {
            bool known = false;
            for (const std::string& old : names)
                known = known || old == name;
            if (!known)
                names.push_back(name);
        }
    };
    if (!IsIdentifier(module))
        return names;
    add(module);
    size_t wrapped = module.rfind("__");
    if (wrapped != std::string::npos && wrapped + 2 < module.size())
        add(module.substr(wrapped + 2));
    return names;
}

std::string DirectoryOfDirective(const std::string& directive, const std::string& libraryDir) {
    const std::string head = "#directory \"";
    if (directive.compare(0, head.size(), head) != 0)
        return "";
    std::string folder;
    size_t i = head.size();
    for (; i < directive.size() && directive[i] != '"'; ++i) {
        char c = directive[i];
        if (c != '\\') {
            folder += c;
            continue;
        }
        if (++i >= directive.size())
            return "";
        char e = directive[i];
        if (e >= '0' && e <= '9') {
            if (i + 2 >= directive.size() || directive[i + 1] < '0' || directive[i + 1] > '9' ||
                directive[i + 2] < '0' || directive[i + 2] > '9')
                return "";
            int code = (e - '0') * 100 + (directive[i + 1] - '0') * 10 + (directive[i + 2] - '0');
            if (code > 255)
                return "";
            folder += static_cast<char>(code);
            i += 2;
        } else {
            folder += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e == 'b' ? '\b' : e;
        }
    }
    // Control bytes make no folder anyone has, and no file name.
    if (i >= directive.size() || folder.empty())
        return "";
    for (char c : folder)
        if (static_cast<unsigned char>(c) < 0x20)
            return "";
    if (folder[0] == '+')
        return libraryDir.empty() ? "" : libraryDir + "\\" + folder.substr(1);
    bool absolute =
        folder[0] == '\\' || folder[0] == '/' ||
        (folder.size() > 2 && folder[1] == ':' && (folder[2] == '\\' || folder[2] == '/'));
    return absolute ? folder : "";
}
