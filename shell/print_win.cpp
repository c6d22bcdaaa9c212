// Print Setup and Print. Print Setup only shows the page-setup dialog on the default
// printer's settings and keeps nothing; Print puts the transcript on paper in the console
// font, one line of the control per printed line, cut at the right margin, each style in its
// colour as derived for the text colour on white paper (the paper is white whatever the
// console's background), so that every colour keeps its contrast there too.
#include "shell/commands.h"

#include "appearance/appearance.h"
#include "appearance/style_palette.h"
#include "console/transcript.h"
#include "console/transcript_file.h"
#include "ground/alloc.h"
#include "ground/app_window.h"
#include "ground/dpi_scale.h"
#include "ground/code_view.h"
#include "ground/errors.h"
#include "ground/wide_text.h"

#include <commdlg.h>

#include <cstdlib>
#include <string>

namespace {

bool AnyPrinterInstalled() {
    DWORD needed = 0;
    DWORD count = 0;
    EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed,
                  &count);
    return needed > 0;
}

// The console font at the printer's resolution: the font is kept for 96 DPI, as on a screen.
HFONT CreatePrinterFont(HDC printer) {
    int printerDpi = GetDeviceCaps(printer, LOGPIXELSY);
    LOGFONTW font = ConsoleLogFont;
    if (printerDpi > 0) {
        font.lfHeight = ScaleToDpi(font.lfHeight, static_cast<UINT>(printerDpi));
        font.lfWidth = ScaleToDpi(font.lfWidth, static_cast<UINT>(printerDpi));
    }
    return CreateFontIndirectW(&font);
}

constexpr uint32_t Paper = 0xFFFFFF;

} // namespace

void PrintConsoleLine(HDC dc, int x, int y, HWND edit, int line, int tabOrigin) {
    int length = 0;
    char* text = CodeViewReadWholeLine(edit, line, &length);
    std::string styles;
    int start = CodeViewLineIndex(edit, line);
    CodeViewStyles(edit, start, start + length, &styles);
    styles.resize(static_cast<size_t>(length), '\0');
    int32_t units = 0;
    for (int from = 0; from < length && units < TranscriptRecordLimit;) {
        int to = from + 1;
        while (to < length && styles[static_cast<size_t>(to)] == styles[static_cast<size_t>(from)])
            ++to;
        int style = static_cast<unsigned char>(styles[static_cast<size_t>(from)]);
        std::wstring run = Widen(text + from, to - from);
        if (units + static_cast<int32_t>(run.size()) > TranscriptRecordLimit)
            run.resize(static_cast<size_t>(TranscriptRecordLimit - units));
        units += static_cast<int32_t>(run.size());
        auto own = static_cast<ConsoleStyle>(style < ConsoleStyleCount ? style : 0);
        SetTextColor(
            dc, StyleColoursFor(ColouringOn ? own : ConsoleStyle::Plain, TextColour, Paper).fore);
        DWORD extent = TabbedTextOutW(dc, x, y, run.c_str(), static_cast<int>(run.size()), 0,
                                      nullptr, tabOrigin);
        x += LOWORD(extent);
        from = to;
    }
    std::free(text);
}

namespace {

// Prints every line of TranscriptEdit into the open document. False when the printer
// refused a page.
bool PrintPages(HDC printer, HWND edit) {
    TEXTMETRICA metrics = {};
    GetTextMetricsA(printer, &metrics);
    int lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    if (lineHeight < 1)
        lineHeight = 1;
    int marginX = GetDeviceCaps(printer, LOGPIXELSX) / 2;
    int marginY = GetDeviceCaps(printer, LOGPIXELSY) / 2;
    int linesPerPage = (GetDeviceCaps(printer, VERTRES) - 2 * marginY) / lineHeight;
    if (linesPerPage < 1)
        linesPerPage = 1;
    int count = CodeViewLineCount(edit);
    for (int i = 0; i < count; ++i) {
        int row = i % linesPerPage;
        if (row == 0 && StartPage(printer) <= 0)
            return false;
        PrintConsoleLine(printer, marginX, marginY + row * lineHeight, edit, i, marginX);
        if ((row == linesPerPage - 1 || i == count - 1) && EndPage(printer) <= 0)
            return false;
    }
    return true;
}

} // namespace

static_assert(sizeof(PAGESETUPDLGA) == 84, "the 32-bit PAGESETUPDLGA");

void ShowPageSetup() {
    PAGESETUPDLGA setup = {};
    setup.lStructSize = sizeof setup;
    setup.Flags = PSD_RETURNDEFAULT;
    if (!PageSetupDlgA(&setup))
        return;
    setup.Flags = 0;
    PageSetupDlgA(&setup);
    // Nothing is printed with these settings: Print asks for its own printer.
    GlobalFree(setup.hDevMode);
    GlobalFree(setup.hDevNames);
}

int PrintTranscript() {
    HWND edit = GetTranscriptEdit();
    if (!edit)
        return 0;
    // Checked first: the Print dialog of some platforms shows nothing useful without one.
    if (!AnyPrinterInstalled()) {
        ShowError("No printer is installed: the transcript cannot be printed.");
        return 0;
    }
    PRINTDLGA choice = {};
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = FrameWindow;
    choice.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_HIDEPRINTTOFILE;
    if (!PrintDlgA(&choice)) {
        if (CommDlgExtendedError() != 0)
            ShowError("The printer could not be opened: the transcript was not printed.");
        return 0;
    }
    HDC printer = choice.hDC;
    HFONT font = CreatePrinterFont(printer);
    HGDIOBJ oldFont = SelectObject(printer, font);
    DOCINFOA document = {};
    document.cbSize = sizeof document;
    document.lpszDocName = "Kestrune transcript";
    bool printed = false;
    if (StartDocA(printer, &document) > 0) {
        printed = PrintPages(printer, edit);
        if (printed)
            printed = EndDoc(printer) > 0;
        else
            AbortDoc(printer);
    }
    if (!printed)
        ShowError("Printing failed: the transcript was not printed.");
    SelectObject(printer, oldFont);
    DeleteObject(font);
    DeleteDC(printer);
    GlobalFree(choice.hDevMode);
    GlobalFree(choice.hDevNames);
    return printed ? 1 : 0;
}
