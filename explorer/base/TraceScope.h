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
    // A label in a buffer of the caller's that outlives the scope, kept by reference.
    struct Kept {
        std::string_view label;
    };
    TraceScope(std::int16_t level, Kept kept) : level_(level), label_(kept.label) { Begin(); }
    // A label given as a literal is kept by reference too: most procedures trace a fixed
    // label, and a copy of it would cost an allocation at every call.
    template <std::size_t N>
    TraceScope(std::int16_t level, const char (&label)[N]) : TraceScope(level, Kept{label}) {}
    TraceScope(std::int16_t level, std::string label) : level_(level), owned_(std::move(label)), label_(owned_) {
        Begin();
    }
    ~TraceScope() {
        if (std::uncaught_exceptions() == exceptions_) TraceMsg(level_, label_, END);
    }
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

private:
    void Begin() {
        exceptions_ = std::uncaught_exceptions();
        TraceMsg(level_, label_, BEG);
    }

    std::int16_t level_;
    std::string owned_;
    std::string_view label_;
    int exceptions_ = 0;
};

}  // namespace DebugTrace
