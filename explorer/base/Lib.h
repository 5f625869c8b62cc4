#pragma once
// The explorer's common services: the standard error report and the module's trace
// helpers.
#include <cstdint>
#include <string>

namespace Lib {

// The standard error report of the pending error (vb::Err()): beeps, shows "The following
// error occurred " + sMsg with the error's number and description, and traces it. The
// pending error is left as it is.
void MyErr(const std::string& sMsg);

// Entry and exit lines "Lib : " + name at that level.
void TraceEnter(const std::string& name, std::int16_t level);
void TraceExit(const std::string& name, std::int16_t level);

// A changed-text note "Lib : " + text; the level is ignored (changed-text notes are 10).
void TraceNoteAlt(const std::string& text, std::int16_t level);

}  // namespace Lib
