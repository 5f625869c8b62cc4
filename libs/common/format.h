#pragma once
// Formatting with the printf forms the system uses (%d %i %ld %hd %u %x %X %o %c %s %f
// %e %g with the flags "-+ 0#", a width and a precision, either of which may be "*").
// The format is a string literal checked at compile time against the types of the
// arguments: a mismatch, a 64-bit integer, a missing or a surplus argument does not
// build. A format that arrives at run time (a caller's, a string resource's) goes only
// through FormatTexts, which takes texts and nothing else.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace qmcommon {

// What an argument is to the conversions.
enum class FormatArg : uint8_t { Integer, Character, Real, Text, Refused };

// Integers of at most 32 bits (a Windows int, long or short, signed or not), a char, a
// floating value, or a text (a pointer to a NUL-terminated text, a char array, a
// std::string or string_view); anything else is refused.
template <class T>
consteval FormatArg FormatArgOf() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) return FormatArg::Refused;
    else if constexpr (std::is_same_v<U, char>) return FormatArg::Character;
    else if constexpr (std::is_integral_v<U>) return sizeof(U) <= 4 ? FormatArg::Integer : FormatArg::Refused;
    else if constexpr (std::is_floating_point_v<U>) return FormatArg::Real;
    else if constexpr (std::is_convertible_v<const U&, std::string_view>) return FormatArg::Text;
    else return FormatArg::Refused;
}

// One conversion of a format, from its "%" to its conversion letter.
struct Conversion {
    static constexpr int kNone = -1;
    static constexpr int kStar = -2;
    bool valid = false;
    std::size_t end = 0;  // one past the conversion letter
    std::string_view flags;
    int width = kNone;
    int precision = kNone;
    char length = '\0';  // 'h', 'l' or none
    char letter = '\0';  // '%' for "%%"
};

namespace format_detail {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr bool Has(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

// A width or precision: "*", digits, or none (kNone); the digits' value at most 9999.
constexpr int ReadCount(std::string_view format, std::size_t& at, bool emptyIsZero) {
    if (at < format.size() && format[at] == '*') {
        ++at;
        return Conversion::kStar;
    }
    int value = 0;
    const std::size_t start = at;
    while (at < format.size() && IsDigit(format[at]) && value <= 9999) value = value * 10 + (format[at++] - '0');
    if (at == start) return emptyIsZero ? 0 : Conversion::kNone;
    return value;
}

// Whether the letter takes the flags, the precision and the length it was given.
constexpr bool Allowed(const Conversion& c) {
    if (Has("di", c.letter)) return !Has(c.flags, '#');
    if (Has("uoxX", c.letter)) return true;
    if (Has("feEgG", c.letter)) return c.length == '\0';
    if (Has("cs", c.letter)) {
        const bool onlyLeft = c.flags.find_first_not_of('-') == std::string_view::npos;
        const bool noPrecision = c.letter == 's' || c.precision == Conversion::kNone;
        return onlyLeft && noPrecision && c.length == '\0';
    }
    return false;
}

}  // namespace format_detail

// The conversion that starts at the "%" at `at`; not valid when it is malformed.
constexpr Conversion ParseConversion(std::string_view format, std::size_t at) {
    using namespace format_detail;
    Conversion c;
    std::size_t i = at + 1;
    if (i < format.size() && format[i] == '%') {
        c.valid = true;
        c.letter = '%';
        c.end = i + 1;
        return c;
    }
    const std::size_t flagsStart = i;
    while (i < format.size() && Has("-+ 0#", format[i])) ++i;
    c.flags = format.substr(flagsStart, i - flagsStart);
    c.width = ReadCount(format, i, false);
    if (i < format.size() && format[i] == '.') c.precision = ReadCount(format, ++i, true);
    if (i < format.size() && (format[i] == 'h' || format[i] == 'l')) c.length = format[i++];
    if (i >= format.size() || c.width > 9999 || c.precision > 9999) return c;
    c.letter = format[i];
    c.end = i + 1;
    c.valid = Allowed(c);
    return c;
}

// The argument that a conversion letter takes.
constexpr bool Takes(char letter, FormatArg arg) {
    using format_detail::Has;
    if (Has("diuoxX", letter)) return arg == FormatArg::Integer;
    if (letter == 'c') return arg == FormatArg::Integer || arg == FormatArg::Character;
    if (letter == 's') return arg == FormatArg::Text;
    return arg == FormatArg::Real;
}

// True when `format` is well formed and its conversions take exactly `args`, in order
// (a "*" width or precision takes an integer before the value).
constexpr bool FormatFits(std::string_view format, std::span<const FormatArg> args) {
    std::size_t next = 0;
    auto take = [&](char letter) { return next < args.size() && Takes(letter, args[next++]); };
    for (std::size_t at = format.find('%'); at != std::string_view::npos; at = format.find('%', at)) {
        const Conversion c = ParseConversion(format, at);
        if (!c.valid) return false;
        at = c.end;
        if (c.letter == '%') continue;
        if (c.width == Conversion::kStar && !take('d')) return false;
        if (c.precision == Conversion::kStar && !take('d')) return false;
        if (!take(c.letter)) return false;
    }
    return next == args.size();
}

// A format literal checked against the argument types.
template <class... Args>
class FormatString {
public:
    template <std::size_t N>
    consteval FormatString(const char (&text)[N]) : text_(text, N - 1) {
        constexpr std::array<FormatArg, sizeof...(Args)> kArgs{FormatArgOf<Args>()...};
        if (!FormatFits(text_, kArgs)) FormatDoesNotFitArguments();
    }
    constexpr std::string_view text() const { return text_; }

private:
    // Not constexpr: reaching it stops the build with its name in the message.
    static void FormatDoesNotFitArguments() {}
    std::string_view text_;
};

// One argument as the formatter reads it.
struct FormatValue {
    FormatArg kind = FormatArg::Refused;
    int64_t integer = 0;
    double real = 0;
    std::string_view text;
};

namespace format_detail {

// The length of a text in a fixed field, which need not be NUL-terminated.
inline std::size_t BoundedLength(const char* text, std::size_t size) {
    const char* nul = std::char_traits<char>::find(text, size, '\0');
    return nul == nullptr ? size : static_cast<std::size_t>(nul - text);
}

template <class T>
FormatValue ValueOf(const T& value) {
    constexpr FormatArg kind = FormatArgOf<T>();
    if constexpr (kind == FormatArg::Integer || kind == FormatArg::Character)
        return {kind, static_cast<int64_t>(value), 0, {}};
    else if constexpr (kind == FormatArg::Real) return {kind, 0, static_cast<double>(value), {}};
    else if constexpr (std::is_array_v<T>)
        return {kind, 0, 0, std::string_view(value, BoundedLength(value, std::extent_v<T>))};
    else if constexpr (std::is_pointer_v<std::decay_t<T>>)
        return {kind, 0, 0, value == nullptr ? std::string_view("(null)") : std::string_view(value)};
    else return {kind, 0, 0, std::string_view(value)};
}

}  // namespace format_detail

// The text of an already checked format over its values.
std::string FormatValues(std::string_view format, std::span<const FormatValue> values);

// The same text appended to `out`, for a writer that keeps its buffer from one text to the next.
void AppendFormatValues(std::string& out, std::string_view format, std::span<const FormatValue> values);

// Copies `text` into the buffer (at most size - 1 bytes and a NUL; nothing for size 0)
// and returns the length of the whole text, as snprintf does.
int32_t CopyFormatted(const std::string& text, char* buffer, std::size_t size);

// The formatted text.
template <class... Args>
std::string Format(FormatString<std::type_identity_t<Args>...> format, const Args&... args) {
    const std::array<FormatValue, sizeof...(Args)> values{format_detail::ValueOf(args)...};
    return FormatValues(format.text(), values);
}

// snprintf into a caller buffer: at most size - 1 bytes and a NUL (nothing for size 0);
// returns the length of the whole text, so it was cut when the result is size or more.
template <class... Args>
int32_t FormatInto(char* buffer, std::size_t size, FormatString<std::type_identity_t<Args>...> format,
                   const Args&... args) {
    return CopyFormatted(Format<Args...>(format, args...), buffer, size);
}

// The same into a char array, whose size is its own.
template <std::size_t N, class... Args>
int32_t FormatInto(char (&buffer)[N], FormatString<std::type_identity_t<Args>...> format, const Args&... args) {
    return FormatInto<Args...>(buffer, N, format, args...);
}

// A format that arrives at run time, over texts only: each conversion must be a "%s"
// (with a width, a precision or "-", but no "*") taking the next text, and "%%" is a
// percent sign. Any other conversion, a "%s" without a text left or a null text refuses
// the format, so such a format can never read past its arguments. Texts left over are
// not used, as sprintf leaves them.
std::optional<std::string> FormatTexts(const char* format, std::initializer_list<const char*> texts);

}  // namespace qmcommon
