#pragma once
// The entry and exit lines of a procedure: BEG on construction, END when the procedure
// returns normally. An error that leaves the procedure writes no exit line; what its
// error path writes instead is the procedure's own.
#include <cstdint>
#include <exception>
#include <string>

#include "explorer/base/DebugTrace.h"

namespace DebugTrace {

class TraceScope {
public:
    TraceScope(std::int16_t level, std::string label)
        : level_(level), label_(std::move(label)), exceptions_(std::uncaught_exceptions()) {
        TraceMsg(level_, label_, BEG);
    }
    ~TraceScope() {
        if (std::uncaught_exceptions() == exceptions_) TraceMsg(level_, label_, END);
    }
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

private:
    std::int16_t level_;
    std::string label_;
    int exceptions_;
};

}  // namespace DebugTrace
