// Names outside any code page where the program meets the system: an interpreter stored in the
// registry under a folder named in three scripts starts with its library, the registry's
// string rules hold for wide values, a font face of any name is kept and an older ASCII one
// still read, and a history file under such a profile folder with a line of an older 8-bit
// file loads every phrase. The folders are made and the processes started through the wide
// calls, with this process's own environment, so that nothing passes through a code page.
#include "tests/win/checked_steps.h"
#include "tests/win/children.h"
#include "tests/win/harness.h"

#include "appearance/appearance.h"
#include "ground/registry.h"
#include "ground/wide_text.h"
#include "input/history_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr DWORD Patience = 30000;

// "Ünïcødé λ 天": Latin letters with diacritics, Greek and a CJK ideograph.
const char UnicodeFolder[] = "\xc3\x9cn\xc3\xaf"
                             "c\xc3\xb8"
                             "d\xc3\xa9 \xce\xbb \xe5\xa4\xa9";

// Copies folder `from` into `to` (made when missing), subfolders included.
bool CopyTree(const std::wstring& from, const std::wstring& to) {
    CreateDirectoryW(to.c_str(), nullptr);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((from + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    do {
        std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ok = CopyTree(from + L"\\" + name, to + L"\\" + name) && ok;
        else if (!CopyFileW((from + L"\\" + name).c_str(), (to + L"\\" + name).c_str(), FALSE)) {
            std::fprintf(stderr, "could not copy %s: error %lu\n",
                         Utf8FromWide(from + L"\\" + name).c_str(), GetLastError());
            ok = false;
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return ok;
}

// Writes the raw `bytes` as value InterpreterPath of root\Software\Objective Caml.
void SetRawInterpreterPath(HKEY root, DWORD type, const void* bytes, DWORD size) {
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(root, L"Software\\Objective Caml", 0, nullptr, 0,
                                             KEY_SET_VALUE, nullptr, &key, nullptr));
    EXPECT_EQ(ERROR_SUCCESS, RegSetValueExW(key, L"InterpreterPath", 0, type,
                                            static_cast<const BYTE*>(bytes), size));
    RegCloseKey(key);
}

void SetWideInterpreterPath(const std::wstring& path) {
    SetRawInterpreterPath(HKEY_CURRENT_USER, REG_SZ, path.c_str(),
                          static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
}

// Types `phrase` and Enter into the console of another process, and waits for `answer`.
bool Ask(HWND edit, const std::string& phrase, const std::string& answer) {
    size_t from = ConsoleText(edit).size();
    for (unsigned char c : phrase)
        SendMessageA(edit, WM_CHAR, c, 1);
    SendMessageA(edit, WM_CHAR, '\r', 1);
    return WaitForConsoleText(edit, answer, Patience, from);
}

HWND WaitForConsoleOf(const Child& program) {
    HWND edit = nullptr;
    WaitFor([&] { return (edit = FindConsoleEdit(program.Id())) != nullptr; }, Patience);
    return edit;
}

class UnicodeInterpreterPath : public StoredPathTest {
  protected:
    Child program;
};

TEST_F(UnicodeInterpreterPath, ToplevelInAFolderOfThreeScriptsStartsWithItsLibrary) {
    std::string exe = OcamlExe();
    std::wstring sourceRoot = Widen(exe.substr(0, exe.rfind("\\bin\\")).c_str());
    std::wstring root = Widen((TempDir() + "\\" + UnicodeFolder).c_str());
    ASSERT_TRUE(CreateDirectoryW(root.c_str(), nullptr));
    ASSERT_TRUE(CopyTree(sourceRoot + L"\\bin", root + L"\\bin"));
    ASSERT_TRUE(CopyTree(sourceRoot + L"\\lib", root + L"\\lib"));
    SetWideInterpreterPath(root + L"\\bin\\ocaml.exe");

    ASSERT_TRUE(StartChild(&program, KestruneExe()));
    HWND edit = WaitForConsoleOf(program);
    ASSERT_NE(nullptr, edit) << "no console window";
    ASSERT_TRUE(WaitForConsoleText(edit, "OCaml version " + OcamlVersion(), Patience))
        << ConsoleText(edit);
    ASSERT_TRUE(WaitForConsolePrompt(edit, Patience)) << ConsoleText(edit);
    // The toplevel runs from the copy, whose folder's name it reads as UTF-8 (18 bytes), and
    // OCAMLLIB names the copy's library: the toplevel's built-in default would find the
    // original's and hide a mangled name. Typed in ASCII, so that only the paths are tested.
    EXPECT_TRUE(Ask(edit,
                    "let root = Filename.dirname (Filename.dirname Sys.executable_name) and lib = "
                    "Sys.getenv \"OCAMLLIB\" in (String.length (Filename.basename root), "
                    "Sys.file_exists Sys.executable_name, String.length lib > String.length root "
                    "&& String.sub lib 0 (String.length root) = root, Sys.file_exists "
                    "(Filename.concat lib \"stdlib.cma\"));;",
                    "- : int * bool * bool * bool = (18, true, true, true)"))
        << ConsoleText(edit);
    CloseWithYes(&program);
}

TEST_F(UnicodeInterpreterPath, WideValuesWithoutTerminatorOrTooLongForTheBufferAreNotFound) {
    std::wstring ideographs300(300, L'\u5929'); // 900 bytes of UTF-8: fits the read, not the path
    const struct {
        const char* name;
        std::wstring units;
        bool terminated;
    } cases[] = {
        {"no terminator", Widen(OcamlExe().c_str()), false},
        // 1200 bytes of UTF-8 from 800 bytes of units: the read takes them, the buffer not.
        {"UTF-8 longer than the buffer", std::wstring(400, L'\u5929'), true},
        {"more units than the buffer's bytes", std::wstring(1100, L'a'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearInterpreterPaths();
        size_t units = c.units.size() + (c.terminated ? 1 : 0);
        SetRawInterpreterPath(HKEY_CURRENT_USER, REG_SZ, c.units.c_str(),
                              static_cast<DWORD>(units * sizeof(wchar_t)));
        SetInterpreterPath(HKEY_LOCAL_MACHINE, OcamlExe());
        Child run;
        ASSERT_TRUE(StartChild(&run, KestruneExe()));
        HWND edit = WaitForConsoleOf(run);
        ASSERT_NE(nullptr, edit) << "no console window";
        EXPECT_TRUE(WaitForConsolePrompt(edit, Patience)) << ConsoleText(edit);
        CloseWithYes(&run);
    }

    // Read whole, but longer than any path the program holds: reported as incorrect.
    ClearInterpreterPaths();
    SetWideInterpreterPath(ideographs300);
    ASSERT_TRUE(StartChild(&program, KestruneExe()));
    HWND box = WaitForWindow(program.Id(), "#32770", "Error", Patience);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(0u, MessageBoxText(box).rfind("Incorrect path for ocaml.exe:\n", 0));
    PressButton(box, IDOK);
    HWND dialog =
        WaitForWindow(program.Id(), "#32770", "Open Ocaml interpreter|ocaml.exe", Patience);
    ASSERT_NE(nullptr, dialog);
    PressButton(dialog, IDCANCEL);
}

// The appearance settings as the registry holds them.
class FontFace : public testing::Test {
  protected:
    void TearDown() override {
        HKEY key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Objective Caml", 0, KEY_SET_VALUE, &key) ==
            ERROR_SUCCESS) {
            for (const char* name : {FontFaceSetting, FontSizeSetting, FontStyleSetting,
                                     TextColourSetting, BackColourSetting})
                RegDeleteValueW(key, Widen(name).c_str());
            RegCloseKey(key);
        }
    }
};

std::wstring StoredFace() {
    wchar_t face[64] = {};
    DWORD size = sizeof face - sizeof face[0];
    DWORD type = REG_NONE;
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Objective Caml", 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return L"";
    LONG status =
        RegQueryValueExW(key, L"FontFace", nullptr, &type, reinterpret_cast<BYTE*>(face), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS && type == REG_SZ ? face : L"(not a string)";
}

TEST_F(FontFace, ANonAsciiFaceRoundTripsAndOlderAsciiOnesAreStillRead) {
    InitAppearance();
    EXPECT_STREQ(L"Courier New", ConsoleLogFont.lfFaceName) << "the default";

    // "Courier Ωμέγα": kept as the wide string it is, and read back by the next run.
    const wchar_t greek[] = L"Courier \u03a9\u03bc\u03ad\u03b3\u03b1";
    lstrcpynW(ConsoleLogFont.lfFaceName, greek, LF_FACESIZE);
    SaveAppearanceSettings();
    EXPECT_EQ(greek, StoredFace());
    InitAppearance();
    EXPECT_STREQ(greek, ConsoleLogFont.lfFaceName);
    LOGFONTW made = {};
    GetObjectW(ConsoleFont, sizeof made, &made);
    EXPECT_STREQ(greek, made.lfFaceName);

    // Values an earlier version wrote with the 8-bit calls: ASCII, and a letter of the code page.
    const struct {
        const char* bytes;
        const wchar_t* face;
    } older[] = {
        {"Lucida Console", L"Lucida Console"},
        {"Caf\xe9 Mono", L"Caf\u00e9 Mono"},
    };
    for (const auto& c : older) {
        SCOPED_TRACE(c.bytes);
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Objective Caml", 0,
                                               KEY_SET_VALUE, &key));
        RegSetValueExA(key, FontFaceSetting, 0, REG_SZ, reinterpret_cast<const BYTE*>(c.bytes),
                       static_cast<DWORD>(std::strlen(c.bytes) + 1));
        RegCloseKey(key);
        InitAppearance();
        EXPECT_STREQ(c.face, ConsoleLogFont.lfFaceName);
    }

    // 32 units do not fit a LOGFONTW's face: the default stands.
    ASSERT_TRUE(WriteRegistryString(std::string(32, 'x').c_str(), HKEY_CURRENT_USER, "Software",
                                    "Objective Caml", FontFaceSetting));
    InitAppearance();
    EXPECT_STREQ(L"Courier New", ConsoleLogFont.lfFaceName);
}

TEST(UnicodeHistoryFile, AnOlderFilesLatin1LineLoadsUnderAProfileFolderOfAnyName) {
    // "Prøfile Σ", set in this process, wide, for the child to inherit.
    std::string appData = TempDir() + "\\Pr\xc3\xb8"
                                      "file \xce\xa3";
    std::wstring wideAppData = Widen(appData.c_str());
    ASSERT_TRUE(CreateDirectoryW(wideAppData.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((wideAppData + L"\\Kestrune").c_str(), nullptr));
    std::wstring history = wideAppData + L"\\Kestrune\\history.ml";
    // Written by a run of an 8-bit version: "café" in Windows-1252, then a UTF-8 phrase.
    std::string text =
        std::string(HistoryFileHeader) + "\r\nlet s = \"caf\xe9\";;\r\n\r\n\"\xce\xbb\";;\r\n\r\n";
    HANDLE file = CreateFileW(history.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    ASSERT_EQ(text.size(), written);

    ClearInterpreterPaths();
    SetInterpreterPath(HKEY_CURRENT_USER, OcamlExe());
    std::string dump = TempDir() + "\\history.txt";
    wchar_t ownAppData[MAX_PATH] = {};
    GetEnvironmentVariableW(L"APPDATA", ownAppData, MAX_PATH);
    SetEnvironmentVariableW(L"APPDATA", wideAppData.c_str());
    SetEnvironmentVariableW(L"KESTRUNE_TEST_HISTORY_OUT", Widen(dump.c_str()).c_str());
    Child program;
    bool started = StartTestChild(&program, "kestrune-history");
    SetEnvironmentVariableW(L"APPDATA", ownAppData);
    SetEnvironmentVariableW(L"KESTRUNE_TEST_HISTORY_OUT", nullptr);
    ASSERT_TRUE(started);

    HWND edit = WaitForConsoleOf(program);
    ASSERT_NE(nullptr, edit);
    ASSERT_TRUE(WaitFor([&] { return FileExists(dump.c_str()); }, Patience));
    // Newest first, both as UTF-8, and no note of a damaged file.
    EXPECT_EQ("\"\xce\xbb\";;\nlet s = \"caf\xc3\xa9\";;\n", ReadTextFile(dump));
    EXPECT_EQ(std::string::npos, ConsoleText(edit).find("history file")) << ConsoleText(edit);

    // The next save, at the same path, writes the older line as UTF-8.
    ASSERT_TRUE(Ask(edit, "1+1;;", "- : int = 2"));
    CloseWithYes(&program);
    std::string saved;
    file = CreateFileW(history.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        saved.append(buffer, read);
    CloseHandle(file);
    EXPECT_EQ(std::string(HistoryFileHeader) +
                  "\r\nlet s = \"caf\xc3\xa9\";;\r\n\r\n\"\xce\xbb\";;\r\n\r\n1+1;;\r\n\r\n",
              saved);
    ClearInterpreterPaths();
}

} // namespace
