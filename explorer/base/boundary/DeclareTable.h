#pragma once
// The explorer's declarations of imported functions: one traced wrapper object per
// function, declared by its traced arguments, its result, its library file and its exported
// name. A call writes an entry line, a line with the arguments before the call, binds the
// function on its first call, calls it once, and writes a line with the arguments and the
// result after the call and an exit line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "explorer/base/DebugTrace.h"
#include "platform/find.h"
#include "platform/modules.h"
#include "platform/win_types.h"

namespace DeclareTable {

// VB's integer names for the results: 32-bit Long, 16-bit Integer; void for a procedure.
using Long = std::int32_t;
using Integer = std::int16_t;

// Where the wrappers' trace lines go: DebugTrace::TraceMsg unless a test captures them.
using TraceSink = void (*)(std::int16_t level, std::string_view text, DebugTrace::TraceEntryType type);
// Sets the sink (nullptr: DebugTrace::TraceMsg again) and returns the one it replaces.
TraceSink SetTraceSink(TraceSink sink);

// The four helpers that every wrapper module has.
void TraceEnter(std::string_view prefix, std::string_view label, std::int16_t level);
void TraceExit(std::string_view prefix, std::string_view label, std::int16_t level);
void TraceNote(std::string_view text, std::int16_t level);
std::string ZeroOrNonZero(std::int32_t value);

// Renderings of the argument kinds.
std::string ShowLong(std::int32_t value);
std::string ShowShort(std::int16_t value);
std::string ShowHandle(std::uint32_t value);
// One argument entry: name, " = [", rendering, "]  ".
void AppendEntry(std::string& line, std::string_view name, std::string_view rendering);

// A name given in the declaration, as a template argument.
template <std::size_t N>
struct Name {
    char text[N];
    constexpr Name(const char (&s)[N]) { std::copy_n(s, N, text); }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

// The bytes a wrapper hands over for a text of some length: the text, its terminator and,
// in the sanitizer build, guard bytes behind them. A function may write the text's length
// and the terminator; after the call the guard is checked, and a function that wrote past
// the terminator stops the program with a message naming it and the argument.
class GuardedText {
public:
#ifdef QM_GUARD_BUFFERS
    static constexpr std::size_t kGuard = 16;
#else
    static constexpr std::size_t kGuard = 0;
#endif
    static constexpr char kCanary = '\xA5';

    explicit GuardedText(std::string_view text);
    char* Data() { return bytes_.data(); }
    std::string_view Text() const { return std::string_view(bytes_).substr(0, length_); }
    // Stops the program when the guard was overwritten.
    void Check(const char* function, std::string_view argument) const;

private:
    std::size_t length_;
    std::string bytes_;
};

// A text argument: a copy of the caller's text, or the null text (nullptr), which crosses
// as a null address where an empty text crosses as the address of an empty text.
class TextArg {
public:
    TextArg(std::nullptr_t) : copy_("") {}
    TextArg(const char* text) : null_(text == nullptr), copy_(text == nullptr ? "" : text) {}
    TextArg(const std::string& text) : null_(false), copy_(text) {}
    TextArg(std::string_view text) : null_(false), copy_(text) {}
    char* Data() { return null_ ? nullptr : copy_.Data(); }
    std::string_view Shown() const { return copy_.Text(); }
    void Check(const char* function, std::string_view argument) const {
        if (!null_) copy_.Check(function, argument);
    }

private:
    bool null_ = true;
    GuardedText copy_;
};

// A text buffer argument: the caller's text, which the function fills in place and which
// comes back whole, terminator and remaining fill included; or the null text (nullptr).
// The function fills a guarded copy, which goes back to the caller's text after the call.
class BufferArg {
public:
    BufferArg(std::nullptr_t) {}
    BufferArg(std::string& text) : text_(&text) {}
    char* Data();
    std::string_view Shown() const { return text_ == nullptr ? std::string_view() : std::string_view(*text_); }
    void Settle(const char* function, std::string_view argument);

private:
    std::string* text_ = nullptr;
    std::optional<GuardedText> copy_;
};

// Calls kind.Settle(function) for the kinds that hand over buffers.
template <class K>
void SettleArgument(K& kind, const char* function) {
    if constexpr (requires { kind.Settle(function); }) kind.Settle(function);
}

// Argument kinds. Each has Param (what the wrapper takes), C (what the function takes when
// the declaration gives no function type), Cross() (the value that crosses) and Trace()
// (appends its entries to an argument line).

// A value passed by value and rendered by Show.
template <Name N, class V, std::string (*Show)(V)>
struct Scalar {
    using Value = V;
    using Param = V;
    using C = V;
    V value;
    V Cross() const { return value; }
    static void Render(std::string& line, V v) { AppendEntry(line, N.view(), Show(v)); }
    void Trace(std::string& line) const { Render(line, value); }
};

// A 32-bit number, in signed decimal.
template <Name N>
using Number = Scalar<N, std::int32_t, &ShowLong>;
// A 16-bit number, in signed decimal.
template <Name N>
using Short = Scalar<N, std::int16_t, &ShowShort>;
// A handle, rendered "Zero" or "Non-Zero".
template <Name N>
using Handle = Scalar<N, std::uint32_t, &ShowHandle>;

// A number that stands for a reserved address: traced as the number, crossing as a null
// address (every caller passes 0; a 32-bit number cannot carry an address here).
template <Name N>
struct Reserved {
    using Param = std::int32_t;
    using C = std::int32_t*;
    std::int32_t value;
    std::int32_t* Cross() const { return nullptr; }
    void Trace(std::string& line) const { AppendEntry(line, N.view(), ShowLong(value)); }
};

// A text: its copy crosses; what the function writes into the copy shows in the after-call
// line and goes no further.
template <Name N>
struct Text {
    using Param = TextArg;
    using C = char*;
    TextArg value;
    char* Cross() { return value.Data(); }
    void Settle(const char* function) const { value.Check(function, N.view()); }
    void Trace(std::string& line) const { AppendEntry(line, N.view(), value.Shown()); }
};

// A text buffer that the function fills for the caller.
template <Name N>
struct Buffer {
    using Param = BufferArg;
    using C = char*;
    BufferArg value;
    char* Cross() { return value.Data(); }
    void Settle(const char* function) { value.Settle(function, N.view()); }
    void Trace(std::string& line) const { AppendEntry(line, N.view(), value.Shown()); }
};

// Member-by-member renderings of the Windows records, each member an entry named after
// the argument, a point and the member.
void RenderFileTime(std::string& line, std::string_view name, const win::FILETIME& time);
void RenderFindData(std::string& line, std::string_view name, const win::WIN32_FIND_DATA& data);

// A FILETIME, traced as two numbers, the high half first; it crosses unchanged.
template <Name N>
struct FileTime {
    using Value = win::FILETIME;
    using Param = const win::FILETIME&;
    using C = win::FILETIME*;
    win::FILETIME value;
    win::FILETIME* Cross() { return &value; }
    static void Render(std::string& line, const win::FILETIME& t) { RenderFileTime(line, N.view(), t); }
    void Trace(std::string& line) const { Render(line, value); }
};

// The find record: 13 entries, its two texts at their full widths.
template <Name N>
struct FindData {
    using Value = win::WIN32_FIND_DATA;
    static void Render(std::string& line, const win::WIN32_FIND_DATA& d) { RenderFindData(line, N.view(), d); }
};

// A record of the system, traced by its dump, with no name entry of its own.
template <class R, std::string (*Dump)(const R&)>
struct Record {
    using Value = R;
    static void Render(std::string& line, const R& record) { line += Dump(record); }
};

// An argument through which the function gives a value back: the caller's variable, whose
// address crosses; the after-call line shows the value the function left in it.
template <class K>
struct Back {
    using Value = typename K::Value;
    using Param = Value&;
    using C = Value*;
    Value& value;
    Value* Cross() const { return &value; }
    void Trace(std::string& line) const { K::Render(line, value); }
};

// An argument that crosses but is left out of both argument lines.
template <class K>
struct Untraced {
    using Param = typename K::Param;
    using C = typename K::C;
    K kind;
    auto Cross() { return kind.Cross(); }
    void Settle(const char* function) { SettleArgument(kind, function); }
    void Trace(std::string&) const {}
};

// Where a row departs from the pattern: other levels, another start of the after-call line,
// or the result in brackets after an entry closed by "]" alone (QueryRegistryKeyInfo_ZZ).
struct Style {
    std::int16_t entryLevel = 6;
    std::int16_t argLevel = 7;
    const char* afterStart = " After Call ==> ";
    bool bracketedResult = false;
};

// The function type that the kinds describe, for a function that no header declares.
template <class Sig>
struct DerivedFn;
template <class R, class... K>
struct DerivedFn<R(K...)> {
    using type = R (*)(typename K::C...);
};

// Binds one exported function by library file and name on first use; a failed binding is
// not kept, and a reset of the platform's state (a new program folder) binds afresh. A
// missing file raises error 53, a file that does not load 48, a missing export 453. A
// library once loaded stays loaded.
class Binding {
public:
    constexpr Binding(const char* library, const char* function) : library_(library), function_(function) {}
    win::FARPROC Proc();
    const char* Library() const { return library_; }
    const char* Function() const { return function_; }

private:
    const char* library_;
    const char* function_;
    win::FARPROC proc_ = nullptr;
    unsigned generation_ = 0;
};

// A text of the calling thread in which a trace line is built, reused from call to call
// (nested calls take their own), so that a traced call costs no allocation for its lines
// once their texts have grown to size.
class LineBuffer {
public:
    LineBuffer();
    ~LineBuffer();
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;
    std::string& Text() { return text_; }

private:
    std::string& text_;
};

// The two argument lines, written into `line`.
void BeforeLine(std::string& line, std::string_view entries, bool procedure, const Style& style);
void AfterLine(std::string& line, std::string_view entries, const std::int32_t* result, const Style& style);

// Whether two address types name the same integer but for its sign, which may stand for
// each other (a Long variable where the system takes an unsigned one).
template <class A, class P>
constexpr bool kSignTwin = [] {
    if constexpr (std::is_pointer_v<A> && std::is_pointer_v<P>) {
        using From = std::remove_pointer_t<A>;
        using To = std::remove_pointer_t<P>;
        if constexpr (std::is_integral_v<From> && std::is_integral_v<To>)
            return std::is_same_v<std::make_unsigned_t<From>, std::make_unsigned_t<std::remove_const_t<To>>>;
    }
    return false;
}();

// Whether a value of an argument kind's form can cross as the function's parameter type:
// an address only as an address of a type it converts to (a text as a const text) or of
// its integer's sign twin, or as a message's pointer-wide number; a number as a number.
template <class A, class P>
concept CrossesAs = (std::is_pointer_v<A> && (std::is_convertible_v<A, P> || kSignTwin<A, P> ||
                                              (std::is_integral_v<P> && sizeof(P) == sizeof(A)))) ||
                    (std::is_arithmetic_v<A> && std::is_arithmetic_v<P>);

// A value of the kinds' form as the function's own parameter type takes it.
template <class P, class A>
requires CrossesAs<A, P> P CrossAs(A value) {
    if constexpr (std::is_convertible_v<A, P>) return value;
    else if constexpr (kSignTwin<A, P>) return reinterpret_cast<P>(value);
    else if constexpr (std::is_pointer_v<A>)  // a text as a message's pointer-wide parameter
        return static_cast<P>(reinterpret_cast<std::intptr_t>(value));
    else return static_cast<P>(value);
}

// A function's result as the wrapper returns it. An address (a function that returns its
// buffer) keeps its low 32 bits, never 0 for an address that is not null, since callers
// test it only against 0.
template <class R, class F>
R ResultAs(F value) {
    if constexpr (std::is_pointer_v<F>) {
        auto bits = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(value));
        return value == nullptr ? 0 : static_cast<R>(bits == 0 ? 1 : bits);
    } else {
        return static_cast<R>(value);
    }
}

template <class Module, class Sig, class Fn = typename DerivedFn<Sig>::type>
class Wrapper;

// A wrapper of Module (which gives the prefix of the entry and exit lines) for a function
// whose traced arguments and result Sig gives, called through the function type Fn.
template <class Module, class R, class... K, class FR, class... P>
class Wrapper<Module, R(K...), FR (*)(P...)> {
    static_assert(sizeof...(K) == sizeof...(P), "one argument kind for each parameter");
    static_assert((CrossesAs<typename K::C, P> && ...), "each argument kind fits the function's parameter");
    using Fn = FR (*)(P...);

public:
    constexpr Wrapper(const char* label, const char* library, const char* function, Style style = {})
        : label_(label), binding_(library, function), style_(style) {}

    R operator()(typename K::Param... params) {
        std::tuple<K...> args{K{std::forward<typename K::Param>(params)}...};
        TraceEnter(Module::prefix, label_, style_.entryLevel);
        {
            LineBuffer entries, line;
            Entries(entries.Text(), args);
            BeforeLine(line.Text(), entries.Text(), std::is_void_v<R>, style_);
            TraceNote(line.Text(), style_.argLevel);
        }
        Fn fn = reinterpret_cast<Fn>(binding_.Proc());
        if constexpr (std::is_void_v<R>) {
            Call(fn, args, std::index_sequence_for<K...>{});
            Finish(args, nullptr);
        } else {
            R result = ResultAs<R>(Call(fn, args, std::index_sequence_for<K...>{}));
            std::int32_t shown = result;
            Finish(args, &shown);
            return result;
        }
    }

    const char* Label() const { return label_; }
    const char* Library() const { return binding_.Library(); }
    const char* Function() const { return binding_.Function(); }

private:
    static void Entries(std::string& line, const std::tuple<K...>& args) {
        std::apply([&](const K&... k) { (k.Trace(line), ...); }, args);
    }

    template <std::size_t... I>
    FR Call(Fn fn, std::tuple<K...>& args, std::index_sequence<I...>) const {
        if constexpr (std::is_void_v<FR>) {
            fn(CrossAs<P>(std::get<I>(args).Cross())...);
            Settle(args);
        } else {
            FR result = fn(CrossAs<P>(std::get<I>(args).Cross())...);
            Settle(args);
            return result;
        }
    }

    void Settle(std::tuple<K...>& args) const {
        std::apply([&](K&... k) { (SettleArgument(k, binding_.Function()), ...); }, args);
    }

    void Finish(const std::tuple<K...>& args, const std::int32_t* result) const {
        {
            LineBuffer entries, line;
            Entries(entries.Text(), args);
            AfterLine(line.Text(), entries.Text(), result, style_);
            TraceNote(line.Text(), style_.argLevel);
        }
        TraceExit(Module::prefix, label_, style_.entryLevel);
    }

    const char* label_;
    Binding binding_;
    Style style_;
};

}  // namespace DeclareTable
