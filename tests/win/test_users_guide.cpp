// Help > User's guide in kestrune.exe as a user meets it: the guide is looked for beside the
// program, wherever the program stands, and handed to the program the system has for .html
// files; when it is missing, or nothing opens .html files, a box says which file it wanted.
#include "tests/win/harness.h"

#include "res/resource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr DWORD Patience = 30000;

std::string FolderOf(const std::string& path) {
    return path.substr(0, path.find_last_of("\\/"));
}

// kestrune.exe at `exe` started on the real toplevel; its frame, null when none came.
HWND StartKestrune(Child* program, const std::string& exe) {
    ClearInterpreterPaths();
    SetInterpreterPath(HKEY_CURRENT_USER, OcamlExe());
    if (!StartChild(program, exe))
        return nullptr;
    return WaitForWindow(program->Id(), "vastiWndClass", nullptr, Patience);
}

// Exit, Yes to the question, and a clean end.
void Quit(Child* program, HWND frame) {
    PostMessageW(frame, WM_CLOSE, 0, 0);
    HWND question = WaitForWindow(program->Id(), "#32770", "Ocaml", Patience);
    ASSERT_NE(nullptr, question);
    PressButton(question, IDYES);
    EXPECT_EQ(0u, WaitForExit(program, Patience));
}

// Help > User's guide; the text of the error box it opens, answered with OK ("" when none
// opened within `patience`).
std::string GuideCommandBox(const Child& program, HWND frame, DWORD patience) {
    PostMessageW(frame, WM_COMMAND, IDM_USERS_GUIDE, 0);
    HWND box = WaitForWindow(program.Id(), "#32770", "Error", patience);
    if (!box)
        return "";
    std::string text = MessageBoxText(box);
    PressButton(box, IDOK);
    WaitFor([&] { return !IsWindow(box); }, Patience);
    return text;
}

void SetDefaultValue(const wchar_t* key, const std::wstring& value) {
    HKEY opened;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_SET_VALUE,
                                             nullptr, &opened, nullptr));
    EXPECT_EQ(ERROR_SUCCESS,
              RegSetValueExW(opened, nullptr, 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))));
    RegCloseKey(opened);
}

// The program for .html files, as the system would start a browser: one that writes the
// file it was asked to open into `record`.
void RegisterRecordingBrowser(const std::string& record) {
    SetDefaultValue(L"Software\\Classes\\.html", L"KestruneTestPage");
    SetDefaultValue(L"Software\\Classes\\KestruneTestPage\\shell\\open\\command",
                    L"C:\\windows\\system32\\cmd.exe /c echo %1>\"" + WideFromUtf8(record) + L"\"");
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

TEST(UsersGuide, MissingItABoxNamesTheFullPathItWasLookedFor) {
    // The build's own program, which has no guide beside it, and a copy in a folder whose
    // name no code page holds.
    std::string unicode = TempDir() + "\\\xc3\x9cn\xc3\xaf"
                                      "c\xc3\xb8"
                                      "d\xc3\xa9 \xce\xbb \xe5\xa4\xa9";
    ASSERT_TRUE(MakeFolder(unicode));
    ASSERT_TRUE(CopyFileW(WideFromUtf8(KestruneExe()).c_str(),
                          WideFromUtf8(unicode + "\\kestrune.exe").c_str(), FALSE));
    for (const std::string& exe : {KestruneExe(), unicode + "\\kestrune.exe"}) {
        SCOPED_TRACE(exe);
        Child program;
        HWND frame = StartKestrune(&program, exe);
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ("The user's guide is not there. It was looked for at:\n" + FolderOf(exe) +
                      "\\guide.html",
                  GuideCommandBox(program, frame, Patience));
        EXPECT_EQ(STILL_ACTIVE, WaitForExit(&program, 100)) << "the box ends nothing";
        Quit(&program, frame);
    }
}

TEST(UsersGuide, TheGuideBesideTheProgramGoesToTheSystemsProgramForPages) {
    std::string folder = TempDir() + "\\Kestrune app";
    ASSERT_TRUE(MakeFolder(folder));
    std::string exe = folder + "\\kestrune.exe";
    std::string guide = folder + "\\guide.html";
    ASSERT_TRUE(CopyFileW(WideFromUtf8(KestruneExe()).c_str(), WideFromUtf8(exe).c_str(), FALSE));
    ASSERT_TRUE(WriteTextFile(guide, "<!DOCTYPE html><title>Guide</title><p>Guide</p>\n"));
    std::string record = FolderOf(folder) + "\\opened.txt";
    Child program;
    HWND frame = StartKestrune(&program, exe);
    ASSERT_NE(nullptr, frame);

    // A fresh prefix has no program for .html files: the request is refused, and said so.
    EXPECT_EQ("No program would open the user's guide:\n" + guide,
              GuideCommandBox(program, frame, Patience));

    RegisterRecordingBrowser(record);
    EXPECT_EQ("", GuideCommandBox(program, frame, 2000)) << "no box once a program opens it";
    EXPECT_TRUE(WaitFor([&] { return FileExists(record.c_str()); }, Patience));
    EXPECT_EQ(guide, Trimmed(ReadTextFile(record)));
    Quit(&program, frame);
}

} // namespace
