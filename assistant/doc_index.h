// The doc comments of the names a session reaches, read from the interfaces (.mli) in the
// folders the session knows: the toplevel's library folder, the folders of its `#directory`
// directives and of its `#require`d packages (as topfind names them to the assistant), and the
// packages' folders of its opam switch. A thread of its own finds a module's file and reads and
// indexes it, once per file and again when its time stamp changes; the user-interface thread
// only looks into what is indexed, and hears through MSG_DOCS_READ when more is.
//
// Shared state: the folders, the modules' files and the indexes, and the work queued, under one
// lock; the user-interface thread writes the folders and the work, the doc thread the files and
// the indexes (which, once made, are never changed, only replaced).
#pragma once

#include <string>

enum class DocLookup {
    Found,   // the doc is in *doc
    None,    // no interface the session reaches documents the name
    Pending, // a file is being found or read: the listener hears when it is
};
// The doc comment of `name` (a dotted path as F1 takes it: "List.map", "map" after the
// session's `open`s, "Stdlib.List.map"), its markup as written. User-interface thread.
DocLookup NameDoc(const std::string& name, std::string* doc);
// The first sentence of the doc of `name`, as plain text; "" when it has none or it is not read
// yet (it is asked for then). Never waits. User-interface thread.
std::string NameDocFirstSentence(const std::string& name);

// A directive given to the assistant: a `#directory` adds its folder. User-interface thread.
void NoteDocDirective(const std::string& directive);
// A folder topfind named for a `#require`d package. Any thread.
void NoteDocFolder(const std::string& folder);
// A new session: its folders and the modules found in them are forgotten (the indexes of the
// files stay, checked again against their time stamps). User-interface thread.
void ForgetDocFolders();

using DocListener = void (*)();
// Set once by the start-up (the type tip, a layer above).
void ListenToDocs(DocListener listener);
// MSG_DOCS_READ: tells the listener that more is indexed.
void TakeDocsRead();
// At the program's end: the doc thread is asked to stop and waited for up to `milliseconds`.
void EndDocReader(unsigned milliseconds);
