/*
 * Holds the parts of the traced wrappers that do not depend on a function's types. For each call a
 * Wrapper sends an entry line, renders its arguments into line buffers, gets the function's
 * address from its Binding, lets the text arguments check and copy back their buffers, and then
 * sends the result and exit lines. The trace sink and the generation counter are shared by the
 * whole program, while the line texts belong to one thread each.
 */
#include "explorer/base/boundary/DeclareTable.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <initializer_list>

#include "platform/last_error.h"
#include "platform/state.h"
#include "platform/vb_error.h"

namespace DeclareTable {

namespace {

TraceSink theSink = &DebugTrace::TraceMsg;

// Bumped by every reset of the platform's state, which may have changed the program folder.
std::atomic<unsigned> theGeneration{1};
// The constant exists for its initializer, which registers the hook during static initialization;
// from then on a reset makes each Binding look up its function again.
const bool theResetRegistered = [] {
    win::RegisterStateReset([] { ++theGeneration; });
    return true;
}();

constexpr std::string_view kNoResult = "Return value = SUBROUTINE - No return value";

// The width is passed on, so the text does not end at the first NUL: the whole array is shown,
// with whatever follows the name in it.
std::string Fixed(const char* member, std::size_t width) { return std::string(member, width); }

// The texts one after another, in `line`.
void Join(std::string& line, std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) line.append(part);
}

// The texts of the line buffers in use on this thread, by depth; a deque, since a text
// must stay where it is while deeper buffers are added.
struct LineTexts {
    std::deque<std::string> texts;
    std::size_t inUse = 0;
};

thread_local LineTexts theLineTexts;

std::string& TakeLineText() {
    LineTexts& lines = theLineTexts;
    // A new text is added only when this depth is reached for the first time. A wrapper's entries
    // and line usually take texts 0 and 1, and the next call gets the same two back, emptied but
    // already grown.
    if (lines.inUse == lines.texts.size()) lines.texts.emplace_back();
    std::string& text = lines.texts[lines.inUse++];
    text.clear();
    return text;
}

}  // namespace

// "abc" with 16 guard bytes becomes 20 bytes: 3 of text, the terminator and the guard. The length
// is kept apart, so Text() returns all 3 even when the function has written a NUL among them.
GuardedText::GuardedText(std::string_view text) : length_(text.size()), bytes_(text) {
    bytes_.push_back('\0');
    bytes_.append(kGuard, kCanary);
}

void GuardedText::Check(const char* function, std::string_view argument) const {
    // The guard starts behind the terminator, which the function may write. With kGuard 0 this
    // view is empty and the check passes.
    const std::string_view guard = std::string_view(bytes_).substr(length_ + 1);
    if (guard.find_first_not_of(kCanary) == std::string_view::npos) return;
    std::fprintf(stderr, "%s wrote past the end of its argument %.*s (%zu bytes)\n", function,
                 static_cast<int>(argument.size()), argument.data(), length_ + 1);
    std::abort();
}

LineBuffer::LineBuffer() : text_(TakeLineText()) {}

// Only the count goes down, so line buffers must end in the reverse order of their creation and on
// the thread that created them, as local variables do.
LineBuffer::~LineBuffer() { --theLineTexts.inUse; }

char* BufferArg::Data() {
    if (text_ == nullptr) return nullptr;
    // The copy is made only when the argument crosses. Shown() reads the caller's text throughout,
    // so the line before the call has the old content and the line after Settle the filled one.
    copy_.emplace(*text_);
    return copy_->Data();
}

void BufferArg::Settle(const char* function, std::string_view argument) {
    if (!copy_) return;
    // The check comes before the copying, so a buffer written past its end stops the program
    // before its text reaches the caller. The text goes back at its full length: 512 characters
    // stay 512.
    copy_->Check(function, argument);
    text_->assign(copy_->Text());
    copy_.reset();
}

TraceSink SetTraceSink(TraceSink sink) {
    TraceSink previous = theSink;
    theSink = sink != nullptr ? sink : &DebugTrace::TraceMsg;
    return previous;
}

void TraceEnter(std::string_view prefix, std::string_view label, std::int16_t level) {
    LineBuffer line;
    Join(line.Text(), {prefix, label});
    theSink(level, line.Text(), DebugTrace::BEG);
}

void TraceExit(std::string_view prefix, std::string_view label, std::int16_t level) {
    LineBuffer line;
    Join(line.Text(), {prefix, label});
    theSink(level, line.Text(), DebugTrace::END);
}

void TraceNote(std::string_view text, std::int16_t level) { theSink(level, text, DebugTrace::DATA); }

std::string ZeroOrNonZero(std::int32_t value) { return value == 0 ? "Zero" : "Non-Zero"; }

std::string ShowLong(std::int32_t value) { return std::to_string(value); }

std::string ShowShort(std::int16_t value) { return std::to_string(value); }

std::string ShowHandle(std::uint32_t value) { return ZeroOrNonZero(static_cast<std::int32_t>(value)); }

void AppendEntry(std::string& line, std::string_view name, std::string_view rendering) {
    line.append(name).append(" = [").append(rendering).append("]  ");
}

void RenderFileTime(std::string& line, std::string_view name, const win::FILETIME& time) {
    const std::string n(name);
    // Both halves are shown as signed numbers, so 0xFFFFFFFF appears as -1.
    AppendEntry(line, n + ".dwHighDateTime", ShowLong(static_cast<std::int32_t>(time.dwHighDateTime)));
    AppendEntry(line, n + ".dwLowDateTime", ShowLong(static_cast<std::int32_t>(time.dwLowDateTime)));
}

void RenderFindData(std::string& line, std::string_view name, const win::WIN32_FIND_DATA& d) {
    const std::string n = std::string(name) + ".";
    auto number = [&](const char* member, win::DWORD value) {
        AppendEntry(line, n + member, ShowLong(static_cast<std::int32_t>(value)));
    };
    number("dwFileAttributes", d.dwFileAttributes);
    for (auto [member, time] :
         {std::pair{"ftCreationTime", &d.ftCreationTime}, std::pair{"ftLastAccessTime", &d.ftLastAccessTime},
          std::pair{"ftLastWriteTime", &d.ftLastWriteTime}})
        RenderFileTime(line, n + member, *time);
    number("nFileSizeHigh", d.nFileSizeHigh);
    number("nFileSizeLow", d.nFileSizeLow);
    number("dwReserved0", d.dwReserved0);
    number("dwReserved1", d.dwReserved1);
    AppendEntry(line, n + "cFileName", Fixed(d.cFileName, sizeof d.cFileName));
    AppendEntry(line, n + "cAlternate", Fixed(d.cAlternateFileName, sizeof d.cAlternateFileName));
}

win::FARPROC Binding::Proc() {
    // The generation is read once, before the library is loaded. If a reset comes during the
    // binding, the older number is stored and the next call binds again.
    const unsigned generation = theGeneration;
    if (proc_ != nullptr && generation_ == generation) return proc_;
    // The old address goes first, so that an error thrown below leaves the binding empty and the
    // next call tries again.
    proc_ = nullptr;
    win::HMODULE module = win::LoadLibrary(library_);
    if (module == 0) {
        // The error code is read straight after the failed load, before another system call can
        // replace it.
        if (win::GetLastError() == win::ERROR_BAD_EXE_FORMAT) throw vb::Error(48);
        throw vb::DllFileNotFound(library_);
    }
    proc_ = win::GetProcAddress(module, function_);
    if (proc_ == nullptr) throw vb::DllEntryPointNotFound(function_, library_);
    generation_ = generation;
    return proc_;
}

void BeforeLine(std::string& line, std::string_view entries, bool procedure, const Style& style) {
    constexpr std::string_view start = "Before Call ==> ";
    if (style.bracketedResult) {
        // The last entry closed by "]" alone, no result part.
        Join(line, {start, entries.substr(0, entries.empty() ? 0 : entries.size() - 2)});
        return;
    }
    // The function has not run yet, so the 0 is fixed text and not a result.
    Join(line, {start, entries, procedure ? kNoResult : "Return value = 0"});
}

void AfterLine(std::string& line, std::string_view entries, const std::int32_t* result, const Style& style) {
    // A null pointer marks a procedure; a function that returned 0 arrives as a pointer to 0 and
    // is shown with its number.
    if (result == nullptr) return Join(line, {style.afterStart, entries, kNoResult});
    const std::string shown = ShowLong(*result);
    if (style.bracketedResult) return Join(line, {style.afterStart, entries, "Return Value = [", shown, "]"});
    Join(line, {style.afterStart, entries, "Return value = ", shown});
}

}  // namespace DeclareTable
