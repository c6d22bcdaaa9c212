// A toplevel that ends before its first prompt (no standard library, a bad option) is never
// silent: its output up to then is kept as it is read, and shown in the error box before the
// program closes.
#include "interp/interp.h"
#include "finding/opam.h"
#include "interp/startup_output.h"

#include "ground/errors.h"

namespace {

bool ToplevelPrompted;

StartupTail StartupOutput;
// Whether this run's banner version was taken.
bool BannerVersionTaken;

} // namespace

bool ToplevelHasPrompted() {
    return ToplevelPrompted;
}

void NoteToplevelPrompted() {
    ToplevelPrompted = true;
}

void NoteStartupOutput(const char* chunk, int length) {
    if (ToplevelPrompted || length <= 0)
        return;
    KeepStartupOutput(&StartupOutput, chunk, static_cast<size_t>(length));
}

void ResetStartupOutput() {
    ToplevelPrompted = false;
    StartupOutput = {};
    BannerVersionTaken = false;
}

bool TakeBannerVersion(std::string* version) {
    if (!ToplevelPrompted || BannerVersionTaken)
        return false;
    BannerVersionTaken = true;
    return VersionFromBanner(std::string(StartupOutput.text, StartupOutput.length), version);
}

void ReportEndAtStartup() {
    if (ToplevelPrompted)
        return;
    // Everything it wrote is gathered by now: the interpreter thread let the reader finish.
    OutputTake take;
    while (TakeInterpreterOutput(&take) > 0) {
    }
    // The error box keeps 254 characters.
    char message[255];
    FormatStartupFailure(&StartupOutput, message, sizeof message);
    ShowError(message);
}
