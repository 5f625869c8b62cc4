/*
 * Builds text from a printf-style format and a list of values. AppendFormatValues walks the
 * format, copies the literal stretches and hands each conversion to PutConversion, which takes "*"
 * counts and then the value through one shared index, so the values must lie in the order the
 * format reads them. Nothing on that path checks the format again: FormatString does it at compile
 * time and FormatTexts at run time, both with FormatFits.
 */
#include "libs/common/format.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace qmcommon {

namespace {

// Resolves "*" counts from the values; a negative "*" width is "-" with its size and a
// negative "*" precision is none, as printf reads them.
struct Resolved {
    std::string flags;
    // kNone or 0 to 9999 once resolved; kStar does not remain.
    int width;
    int precision;
};

// Moves `next` past each "*" it reads, width before precision. For "%*.*f" over 8, 2 and 3.5 it
// goes from 0 to 2, where the caller finds 3.5.
Resolved Resolve(const Conversion& c, std::span<const FormatValue> values, std::size_t& next) {
    Resolved r{std::string(c.flags), c.width, c.precision};
    if (r.width == Conversion::kStar) {
        const int64_t star = values[next++].integer;
        // A width of -6 becomes the flag "-" and width 6.
        if (star < 0) r.flags += '-';
        r.width = static_cast<int>(std::min<int64_t>(std::llabs(star), 9999));
    }
    if (r.precision == Conversion::kStar) {
        const int64_t star = values[next++].integer;
        r.precision = star < 0 ? Conversion::kNone : static_cast<int>(std::min<int64_t>(star, INT32_MAX));
    }
    return r;
}

// Text and characters: cut to the precision, padded with blanks to the width.
void PutPadded(std::string& out, std::string_view text, const Resolved& r) {
    if (r.precision >= 0) text = text.substr(0, static_cast<std::size_t>(r.precision));
    // The larger of width and text size is taken first, so the unsigned subtraction cannot wrap
    // for a text longer than its field.
    const std::size_t pad = r.width > 0 ? std::max<std::size_t>(r.width, text.size()) - text.size() : 0;
    const bool left = r.flags.find('-') != std::string::npos;
    if (!left) out.append(pad, ' ');
    out.append(text);
    if (left) out.append(pad, ' ');
}

// Numbers through snprintf with the one checked conversion, its counts written out.
template <class T>
void PutNumber(std::string& out, const Resolved& r, char length, char letter, T value) {
    std::string spec = "%" + r.flags;
    if (r.width >= 0) spec += std::to_string(r.width);
    // A "*" precision can be as large as INT32_MAX here, hence the second cap.
    if (r.precision >= 0) spec += "." + std::to_string(std::min(r.precision, 9999));
    // An 'l' is dropped: the value is passed as a 32-bit int, while the host's long may be 64 bits
    // wide.
    if (length == 'h') spec += 'h';
    spec += letter;
    // The first call only measures. A size of 0 is a valid result, as for "%.0d" with 0.
    const int size = std::snprintf(nullptr, 0, spec.c_str(), value);
    if (size <= 0) return;
    const std::size_t at = out.size();
    // One byte more for the NUL that snprintf writes, cut off again below.
    out.resize(at + static_cast<std::size_t>(size) + 1);
    std::snprintf(out.data() + at, static_cast<std::size_t>(size) + 1, spec.c_str(), value);
    out.resize(at + static_cast<std::size_t>(size));
}

void PutConversion(std::string& out, const Conversion& c, std::span<const FormatValue> values, std::size_t& next) {
    const Resolved r = Resolve(c, values, next);
    const FormatValue& v = values[next++];
    switch (c.letter) {
        case 's':
            return PutPadded(out, v.text, r);
        case 'c': {
            const char ch = static_cast<char>(static_cast<unsigned char>(v.integer));
            return PutPadded(out, std::string_view(&ch, 1), r);
        }
        case 'd':
        case 'i':
            // The cast to 32 bits makes 4294967295 print as -1 here, and -1 print as ffffffff with
            // "%x" below.
            return PutNumber(out, r, c.length, c.letter, static_cast<int>(static_cast<int32_t>(v.integer)));
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            return PutNumber(out, r, c.length, c.letter, static_cast<unsigned>(static_cast<uint32_t>(v.integer)));
        default:
            return PutNumber(out, r, '\0', c.letter, v.real);
    }
}

// Room for the usual text at once: the format, the texts and a number's digits per value.
std::size_t UsualSize(std::string_view format, std::span<const FormatValue> values) {
    constexpr std::size_t kPerValue = 16;
    std::size_t size = format.size();
    for (const FormatValue& v : values) size += v.text.size() + kPerValue;
    return size;
}

}  // namespace

void AppendFormatValues(std::string& out, std::string_view format, std::span<const FormatValue> values) {
    out.reserve(out.size() + UsualSize(format, values));
    std::size_t next = 0;
    std::size_t from = 0;
    for (std::size_t at = format.find('%'); at != std::string_view::npos; at = format.find('%', from)) {
        out.append(format.substr(from, at - from));
        const Conversion c = ParseConversion(format, at);
        from = c.end;
        // "%%" takes no value, so `next` stays where it is.
        if (c.letter == '%') out += '%';
        else PutConversion(out, c, values, next);
    }
    out.append(format.substr(from));
}

std::string FormatValues(std::string_view format, std::span<const FormatValue> values) {
    std::string out;
    AppendFormatValues(out, format, values);
    return out;
}

int32_t CopyFormatted(const std::string& text, char* buffer, std::size_t size) {
    if (buffer != nullptr && size > 0) {
        // Size 4 and "abcdef" store "abc" and return 6.
        const std::size_t n = std::min(text.size(), size - 1);
        text.copy(buffer, n);
        buffer[n] = '\0';
    }
    return static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
}

std::optional<std::string> FormatTexts(const char* format, std::initializer_list<const char*> texts) {
    if (format == nullptr) return std::nullopt;
    const std::string_view fmt(format);
    std::vector<FormatArg> kinds;
    std::vector<FormatValue> values;
    kinds.reserve(texts.size());
    values.reserve(texts.size());
    for (std::size_t at = fmt.find('%'); at != std::string_view::npos; at = fmt.find('%', at)) {
        const Conversion c = ParseConversion(fmt, at);
        at = c.end;
        if (c.letter == '%') continue;
        // The values gathered so far give the index of the next text.
        const std::size_t next = values.size();
        if (!c.valid || c.letter != 's' || next >= texts.size()) return std::nullopt;
        const char* text = texts.begin()[next];
        if (text == nullptr) return std::nullopt;
        kinds.push_back(FormatArg::Text);
        values.push_back({FormatArg::Text, 0, 0, text});
    }
    // Refuses "%*s", which passes the loop: its "*" needs an integer and finds a text. Leftover
    // texts were not gathered, so they do not upset the count.
    if (!FormatFits(fmt, kinds)) return std::nullopt;
    return FormatValues(fmt, values);
}

}  // namespace qmcommon
