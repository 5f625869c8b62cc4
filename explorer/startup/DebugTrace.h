#pragma once
// The trace facility: every explorer procedure reports its entry, data and exit here;
// the module decides what becomes a line of QM_TRACE.TXT.
#include <cstdint>
#include <string>

namespace DebugTrace {

// The type of a trace line.
enum TraceEntryType : std::int16_t { BEG = 1, DATA = 2, END = 3, ERR = 4 };

// The one trace call: level 1..20 (others ignored), text, type.
void TraceMsg(std::int16_t level, const std::string& text, TraceEntryType type);

// Starts the facility; `requested` when the command line asked for tracing. Returns true.
bool InitTrace(bool requested);

}  // namespace DebugTrace
