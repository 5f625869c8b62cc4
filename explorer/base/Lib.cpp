/*
 * Shows the standard message box for the pending VB error and writes trace lines under the
 * module's prefix. MyErr takes its error from the shared vb::Err(), so a caller sets that first
 * and passes only the end of the sentence, such as " while attempting to write to file " and the
 * path.
 */
#include "explorer/base/Lib.h"

#include "explorer/base/DebugTrace.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace Lib {
namespace {

constexpr const char* kPrefix = "Lib : ";

}  // namespace

void MyErr(const std::string& sMsg) {
    // Number and description are copied before anything else runs, so the message and the trace
    // lines report the same error even if a call in between changes the shared one.
    const std::int32_t number = vb::Err().Number;
    const std::string description = vb::Err().Description;
    DebugTrace::TraceScope scope(3, "Lib:MyErr");
    ui::CurrentHandler().Beep();
    ui::ShowMessage(
        "The following error occurred " + sMsg + "\r\n\r\nError: " + std::to_string(number) + " - " + description,
        Startup::AppTitle(), win::MB_OK | win::MB_ICONEXCLAMATION);
    DebugTrace::TraceMsg(3, "sMsg = " + sMsg, DebugTrace::DATA);
    DebugTrace::TraceMsg(3, "Err = " + std::to_string(number), DebugTrace::DATA);
    DebugTrace::TraceMsg(3, "Err.Description = " + description, DebugTrace::DATA);
}

void TraceEnter(const std::string& name, std::int16_t level) {
    DebugTrace::TraceMsg(level, kPrefix + name, DebugTrace::BEG);
}

void TraceExit(const std::string& name, std::int16_t level) {
    DebugTrace::TraceMsg(level, kPrefix + name, DebugTrace::END);
}

void TraceNoteAlt(const std::string& text, std::int16_t) { DebugTrace::TraceChangedText(kPrefix + text); }

}  // namespace Lib
