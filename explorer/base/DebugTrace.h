#pragma once
// The trace facility: every explorer procedure reports its entry, data and exit here;
// the module decides what becomes a line of QM_TRACE.TXT.
#include <cstdint>
#include <string>
#include <string_view>

namespace DebugTrace {

// The type of a trace line.
enum TraceEntryType : std::int16_t { BEG = 1, DATA = 2, END = 3, ERR = 4 };

// The one trace call: level 1..20 (others ignored), text, type.
void TraceMsg(std::int16_t level, std::string_view text, TraceEntryType type);

// Starts the facility; `requested` when the command line asked for tracing. Returns true.
bool InitTrace(bool requested);

// Ctrl+Alt+Shift+F12: switches tracing off when it is on and on when it is off.
void ToggleTrace();

// The caption with " - TRACING" added or removed to match whether tracing is on.
std::string TraceCaption(const std::string& caption);

// Writes the text as a level-10 data line, while tracing is on and when it differs from
// the last text written this way.
void TraceChangedText(const std::string& text);

// Stops all tracing for a while (closing the trace file) and takes it up again.
void SuspendTrace();
void ResumeTrace();

// In turbo mode, makes the lines written so far reach the disk.
void FlushTraceFile();

}  // namespace DebugTrace
