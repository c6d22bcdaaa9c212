// The doc thread and the user-interface thread's look into what it indexed. A lookup that
// needs a module's file not found yet (or found for folders the session has changed since)
// queues the module and says Pending; the thread finds the file in the folders handed with the
// work, reads it (up to DocTextLimit) and indexes it unless its time stamp and size are those
// already indexed, and posts MSG_DOCS_READ, at most one waiting at a time. A module found a
// while ago is checked again at its next lookup, which meanwhile answers from the index it has.
#include "assistant/doc_index.h"
#include "assistant/assistant.h"
#include "assistant/doc_comments.h"
#include "assistant/doc_lookup.h"
#include "finding/finding.h"

#include "ground/app_window.h"
#include "ground/files.h"
#include "ground/messages.h"
#include "ground/wide_text.h"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

// A module's file is looked at again when a lookup comes this long after it was.
constexpr DWORD RecheckAfter = 2000;
// An opam switch's lib folder is searched through at most this many package folders.
constexpr size_t SwitchFoldersSearched = 1000;
// Alias hops followed for one name (`List` -> `Stdlib__List`...).
constexpr int AliasHops = 4;

struct DocWork {
    std::string module;
    std::vector<std::string> folders; // searched in order
    std::string switchLib;            // the switch's lib folder, whose package folders come last
    uint32_t generation;
};
struct ModuleFile {
    std::string path; // "" when no folder holds one
    uint32_t generation;
    DWORD checkedAt;
};
struct IndexedFile {
    FILETIME written;
    ULONGLONG size;
    std::shared_ptr<const DocIndex> index;
};

// Made once by the user-interface thread before the thread starts.
bool Prepared;
CRITICAL_SECTION Lock;
HANDLE WorkArrived; // auto-reset
HANDLE Thread;

// Under Lock: written by the user-interface thread (NoteDocFolder by any).
std::vector<std::string> SessionFolders;
uint32_t FolderGeneration = 1;
std::deque<DocWork> Work;
std::set<std::string> Queued; // modules of Work and the one being worked on
bool Stopping;
// Under Lock: written by the doc thread.
std::map<std::string, ModuleFile> ModuleFiles;
std::map<std::string, IndexedFile> Indexes;
bool ReadPosted; // a MSG_DOCS_READ waits, not yet taken

DocListener Listener;

bool IsFile(const std::string& path) {
    DWORD attributes = GetFileAttributesW(Widen(path.c_str()).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string InterfaceIn(const std::string& folder, const std::string& module) {
    for (const std::string& name : InterfaceFileNames(module)) {
        std::string path = folder + "\\" + name;
        if (IsFile(path))
            return path;
    }
    return "";
}

// The interface of `module` in a package folder of the switch's lib folder.
std::string InterfaceInSwitch(const std::string& switchLib, const std::string& module) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Widen((switchLib + "\\*").c_str()).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return "";
    std::string path;
    size_t searched = 0;
    do {
        std::string name = Narrow(found.cFileName);
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || name == "." || name == "..")
            continue;
        path = InterfaceIn(switchLib + "\\" + name, module);
    } while (path.empty() && ++searched < SwitchFoldersSearched && FindNextFileW(search, &found));
    FindClose(search);
    return path;
}

bool ReadText(const std::string& path, std::string* text) {
    HANDLE file = CreateFileW(Widen(path.c_str()).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    text->clear();
    char buffer[65536];
    DWORD read = 0;
    bool ok = true;
    while (text->size() < DocTextLimit) {
        if (!ReadFile(file, buffer, sizeof buffer, &read, nullptr)) {
            ok = false;
            break;
        }
        if (read == 0)
            break;
        text->append(buffer, read);
    }
    CloseHandle(file);
    return ok;
}

// Indexes `path` unless the index of it is of the same time stamp and size.
void Index(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(Widen(path.c_str()).c_str(), GetFileExInfoStandard, &data))
        return;
    ULONGLONG size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    EnterCriticalSection(&Lock);
    auto known = Indexes.find(path);
    bool same = known != Indexes.end() && known->second.size == size &&
                CompareFileTime(&known->second.written, &data.ftLastWriteTime) == 0;
    LeaveCriticalSection(&Lock);
    if (same)
        return;
    std::string text;
    if (!ReadText(path, &text))
        return;
    auto index = std::make_shared<const DocIndex>(ReadDocComments(text));
    EnterCriticalSection(&Lock);
    Indexes[path] = {data.ftLastWriteTime, size, index};
    LeaveCriticalSection(&Lock);
}

void Do(const DocWork& work) {
    std::string path;
    for (const std::string& folder : work.folders)
        if (path.empty())
            path = InterfaceIn(folder, work.module);
    if (path.empty() && !work.switchLib.empty())
        path = InterfaceInSwitch(work.switchLib, work.module);
    if (!path.empty())
        Index(path);
    EnterCriticalSection(&Lock);
    ModuleFiles[work.module] = {path, work.generation, GetTickCount()};
    Queued.erase(work.module);
    bool post = !ReadPosted;
    ReadPosted = true;
    LeaveCriticalSection(&Lock);
    if (post && !PostMessageW(FrameWindow, MSG_DOCS_READ, 0, 0)) {
        EnterCriticalSection(&Lock);
        ReadPosted = false;
        LeaveCriticalSection(&Lock);
    }
}

DWORD WINAPI DocThread(LPVOID) {
    while (true) {
        WaitForSingleObject(WorkArrived, INFINITE);
        while (true) {
            EnterCriticalSection(&Lock);
            if (Stopping || Work.empty()) {
                bool stop = Stopping;
                LeaveCriticalSection(&Lock);
                if (stop)
                    return 0;
                break;
            }
            DocWork work = Work.front();
            Work.pop_front();
            LeaveCriticalSection(&Lock);
            Do(work);
        }
    }
}

// The lock and the event, made at the start-up by ListenToDocs before any other thread runs.
void PrepareShared() {
    if (Prepared)
        return;
    InitializeCriticalSection(&Lock);
    WorkArrived = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    Prepared = true;
}

// The thread, started at the first lookup. User-interface thread.
bool Prepare() {
    PrepareShared();
    if (!Thread && WorkArrived)
        Thread = CreateThread(nullptr, 0, DocThread, nullptr, 0, nullptr);
    return Thread != nullptr;
}

// Under Lock: queues `module` with the folders as they are now.
void QueueLocked(const std::string& module) {
    if (Queued.count(module))
        return;
    DocWork work = {module, {}, "", FolderGeneration};
    if (LibraryDir()[0])
        work.folders.push_back(LibraryDir());
    work.folders.insert(work.folders.end(), SessionFolders.begin(), SessionFolders.end());
    if (InterpreterSwitch()[0])
        work.switchLib = std::string(InterpreterSwitch()) + "\\lib";
    Work.push_back(work);
    Queued.insert(module);
    SetEvent(WorkArrived);
}

// The index of `module`'s interface: null when it has none or it is not known yet (*pending).
std::shared_ptr<const DocIndex> IndexOf(const std::string& module, bool* pending) {
    *pending = false;
    if (!Prepare())
        return nullptr;
    EnterCriticalSection(&Lock);
    std::shared_ptr<const DocIndex> index;
    auto file = ModuleFiles.find(module);
    if (file == ModuleFiles.end() || file->second.generation != FolderGeneration) {
        QueueLocked(module);
        *pending = true;
    } else {
        if (GetTickCount() - file->second.checkedAt > RecheckAfter)
            QueueLocked(module); // its file may have changed: this answer stands meanwhile
        auto indexed = Indexes.find(file->second.path);
        if (indexed != Indexes.end())
            index = indexed->second.index;
    }
    LeaveCriticalSection(&Lock);
    return index;
}

std::string FirstPart(const std::string& path) {
    return path.substr(0, path.find('.'));
}

} // namespace

DocLookup NameDoc(const std::string& name, std::string* doc) {
    bool pending = false;
    for (DocTarget target : DocTargets(name, SessionOpens())) {
        for (int hop = 0; hop < AliasHops; ++hop) {
            bool waits = false;
            std::shared_ptr<const DocIndex> index = IndexOf(target.module, &waits);
            if (waits) {
                pending = true;
                break;
            }
            DocTarget next = target;
            if (!index) {
                // A module without a file of its own may be an alias the standard library
                // makes (`module List = Stdlib__List`).
                std::shared_ptr<const DocIndex> stdlib =
                    target.module == "Stdlib" ? nullptr : IndexOf("Stdlib", &waits);
                if (waits) {
                    pending = true;
                    break;
                }
                if (!stdlib)
                    break;
                auto alias = stdlib->aliases.find(target.module);
                std::string member = target.member.empty() ? "" : "." + target.member;
                if (alias == stdlib->aliases.end() ||
                    !FollowDocAlias({"Stdlib", target.module + member}, alias->second, &next))
                    break;
                target = next;
                continue;
            }
            if (const std::string* found = FindDoc(*index, target.member)) {
                if (pending)
                    return DocLookup::Pending; // a better place is not read yet
                *doc = *found;
                return DocLookup::Found;
            }
            auto alias = index->aliases.find(FirstPart(target.member));
            if (alias == index->aliases.end() || !FollowDocAlias(target, alias->second, &next))
                break;
            target = next;
        }
    }
    return pending ? DocLookup::Pending : DocLookup::None;
}

std::string NameDocFirstSentence(const std::string& name) {
    std::string doc;
    if (NameDoc(name, &doc) != DocLookup::Found)
        return "";
    return FirstSentence(DocPlainText(doc));
}

void NoteDocDirective(const std::string& directive) {
    std::string folder = DirectoryOfDirective(directive, LibraryDir());
    if (!folder.empty())
        NoteDocFolder(folder);
}

void NoteDocFolder(const std::string& folder) {
    if (folder.empty() || !Prepared)
        return;
    EnterCriticalSection(&Lock);
    bool known = false;
    for (const std::string& old : SessionFolders)
        known = known || old == folder;
    if (!known) {
        SessionFolders.push_back(folder);
        ++FolderGeneration;
    }
    LeaveCriticalSection(&Lock);
}

void ForgetDocFolders() {
    if (!Prepared)
        return;
    EnterCriticalSection(&Lock);
    SessionFolders.clear();
    ++FolderGeneration;
    LeaveCriticalSection(&Lock);
}

void ListenToDocs(DocListener listener) {
    PrepareShared();
    Listener = listener;
}

void TakeDocsRead() {
    if (Prepared) {
        EnterCriticalSection(&Lock);
        ReadPosted = false;
        LeaveCriticalSection(&Lock);
    }
    if (Listener)
        Listener();
}

void EndDocReader(unsigned milliseconds) {
    if (!Thread)
        return;
    EnterCriticalSection(&Lock);
    Stopping = true;
    LeaveCriticalSection(&Lock);
    SetEvent(WorkArrived);
    WaitForSingleObject(Thread, milliseconds);
}
