#pragma once
// The entry and exit lines of a procedure: BEG on construction, END when the procedure
// returns normally. An error that leaves the procedure writes no exit line; what its
// error path writes instead is the procedure's own.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "explorer/base/DebugTrace.h"

namespace DebugTrace {

class TraceScope {
public:
    // A label given as a literal is kept by reference: most procedures trace a fixed label,
    // and a copy of it would cost an allocation at every call.
    template <std::size_t N>
    TraceScope(std::int16_t level, const char (&label)[N])
        : TraceScope(level, std::string_view(label), std::string()) {}
    TraceScope(std::int16_t level, std::string label) : TraceScope(level, std::string_view(), std::move(label)) {}
    ~TraceScope() {
        if (std::uncaught_exceptions() == exceptions_) TraceMsg(level_, label_, END);
    }
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

private:
    // The label is `fixed` when `owned` is empty, else `owned`.
    TraceScope(std::int16_t level, std::string_view fixed, std::string owned)
        : level_(level),
          owned_(std::move(owned)),
          label_(owned_.empty() ? fixed : std::string_view(owned_)),
          exceptions_(std::uncaught_exceptions()) {
        TraceMsg(level_, label_, BEG);
    }

    std::int16_t level_;
    std::string owned_;
    std::string_view label_;
    int exceptions_;
};

}  // namespace DebugTrace
