/*
 * Turns PostScript-like text into PdfMark records with a small tokenizer and a second step that
 * interprets the tokens. ParsePdfMarks finds an opening bracket, collects values from Reader until
 * the bare word pdfmark, and passes them to Finish. Finish pairs keys with values in a map, from
 * which MakeMark fills the record. Malformed values are dropped and reading goes on behind them,
 * so one bad token does not end the parse.
 */
#include "platform/gdi/pdf_marks.h"

#include <cctype>
#include <cstdlib>
#include <map>

namespace win::gdi {

namespace {

// One value of a mark's operands.
struct Value {
    // The kind tells which member counts: number for Number, items for Array, text for Name and
    // String.
    enum class Kind { Number, Name, String, Null, Array } kind = Kind::Null;
    double number = 0;
    std::string text;
    std::vector<Value> items;
};

// Bounds the recursion between Next and Array. Depths 0 to 7 are read, so a ninth nested bracket
// is refused however long the input is.
constexpr std::size_t kMaxDepth = 8;

// A cursor over the bytes. Away from the end, a call of Next consumes at least one byte even when
// it returns false; the loops in Array and ParsePdfMarks need this to terminate.
class Reader {
public:
    explicit Reader(std::string_view bytes) : s_(bytes) {}

    bool AtEnd() {
        SkipSpace();
        return at_ >= s_.size();
    }

    // The next value; false at the end or on a stray byte (which is skipped).
    bool Next(Value& v, std::size_t depth = 0) {
        SkipSpace();
        if (at_ >= s_.size()) return false;
        const char c = s_[at_];
        if (c == '/') return Word(v, Value::Kind::Name, 1);
        if (c == '(') return String(v);
        if (c == '[') return Array(v, depth);
        if (c == '-' || c == '+' || c == '.' || std::isdigit(static_cast<unsigned char>(c))) return Number(v);
        if (std::isalpha(static_cast<unsigned char>(c))) return Word(v, Value::Kind::Null, 0);
        // This also passes over a closing bracket outside an array, and the angle brackets of
        // dictionaries and hex strings.
        ++at_;
        return false;
    }

    // True when the next byte opens a mark (and takes it).
    bool Open() {
        SkipSpace();
        if (at_ < s_.size() && s_[at_] == '[') return ++at_, true;
        return false;
    }

    // True when the next byte closes an array (and takes it).
    bool Close() {
        SkipSpace();
        if (at_ < s_.size() && s_[at_] == ']') return ++at_, true;
        return false;
    }

private:
    static bool Delimiter(char c) {
        return std::isspace(static_cast<unsigned char>(c)) || c == '/' || c == '(' || c == ')' || c == '[' ||
               c == ']' || c == '<' || c == '>' || c == '%';
    }

    void SkipSpace() {
        while (at_ < s_.size()) {
            // A comment counts as space up to its line end. Inside a string a percent sign is
            // plain text, because String reads the bytes itself.
            if (s_[at_] == '%') {
                while (at_ < s_.size() && s_[at_] != '\n' && s_[at_] != '\r') ++at_;
            } else if (std::isspace(static_cast<unsigned char>(s_[at_]))) {
                ++at_;
            } else {
                break;
            }
        }
    }

    bool Word(Value& v, Value::Kind kind, std::size_t skip) {
        at_ += skip;
        const std::size_t from = at_;
        while (at_ < s_.size() && !Delimiter(s_[at_])) ++at_;
        v.kind = kind;
        v.text = std::string(s_.substr(from, at_ - from));
        // A bare word other than null is an operator. It is stored as a name with "@" in front, so
        // pdfmark becomes "@pdfmark" while /Title becomes "Title"; Finish uses the prefix to
        // refuse operators as keys.
        if (kind == Value::Kind::Null && v.text != "null") v.kind = Value::Kind::Name, v.text = "@" + v.text;
        return true;
    }

    bool Number(Value& v) {
        const std::size_t from = at_;
        while (at_ < s_.size() && !Delimiter(s_[at_])) ++at_;
        const std::string text(s_.substr(from, at_ - from));
        char* end = nullptr;
        v.kind = Value::Kind::Number;
        v.number = std::strtod(text.c_str(), &end);
        // The whole token is consumed either way, but it counts only if strtod used all of it:
        // "12.5" is a value, "12abc" is dropped.
        return end != nullptr && *end == '\0';
    }

    // A PostScript string: balanced parentheses, backslash escapes, octal codes.
    bool String(Value& v) {
        ++at_;
        v.kind = Value::Kind::String;
        v.text.clear();
        int depth = 1;
        while (at_ < s_.size()) {
            char c = s_[at_++];
            // An escaped character bypasses the parenthesis count below, so "\)" does not close
            // the string. Unescaped pairs are kept in the text: (a(b)c) gives "a(b)c".
            if (c == '\\' && at_ < s_.size()) {
                c = Escaped();
            } else if (c == '(') {
                ++depth;
            } else if (c == ')' && --depth == 0) {
                return true;
            }
            v.text += c;
        }
        // The bytes ended before the closing parenthesis, so the string is not a value.
        return false;
    }

    char Escaped() {
        const char e = s_[at_++];
        static const std::map<char, char> kEscapes = {{'n', '\n'}, {'r', '\r'}, {'t', '\t'}, {'b', '\b'}, {'f', '\f'}};
        if (const auto it = kEscapes.find(e); it != kEscapes.end()) return it->second;
        if (e < '0' || e > '7') return e;
        // Up to three octal digits: "\101" is 1*64 + 0*8 + 1 = 65, the letter A. Three digits can
        // reach 511, hence the mask to one byte.
        int code = e - '0';
        for (int i = 0; i < 2 && at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '7'; ++i)
            code = code * 8 + (s_[at_++] - '0');
        return static_cast<char>(code & 0xFF);
    }

    bool Array(Value& v, std::size_t depth) {
        ++at_;
        v.kind = Value::Kind::Array;
        v.items.clear();
        if (depth >= kMaxDepth) return false;
        while (!Close()) {
            Value item;
            if (AtEnd()) return false;
            // An element that cannot be read is left out, and the later ones move up by one
            // position.
            if (Next(item, depth + 1)) v.items.push_back(std::move(item));
        }
        return true;
    }

    // A view, not a copy: the bytes must outlive the reader.
    std::string_view s_;
    std::size_t at_ = 0;
};

using Operands = std::map<std::string, Value>;

std::optional<PdfMark::Type> TypeOf(const std::string& name) {
    static const std::map<std::string, PdfMark::Type> kTypes = {{"ANN", PdfMark::Type::Link},
                                                                {"DEST", PdfMark::Type::Destination},
                                                                {"DOCVIEW", PdfMark::Type::DocView},
                                                                {"OUT", PdfMark::Type::Outline}};
    const auto it = kTypes.find(name);
    if (it == kTypes.end()) return std::nullopt;
    return it->second;
}

// Names and strings are treated alike, so /Dest /intro and /Dest (intro) give the same text. A
// missing key or an array gives an empty string.
std::string Text(const Operands& o, const char* key) {
    const auto it = o.find(key);
    return it == o.end() || it->second.kind == Value::Kind::Array ? std::string() : it->second.text;
}

int Integer(const Operands& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end() || it->second.kind != Value::Kind::Number) return 0;
    const double n = it->second.number;
    // Clamped first, since converting a double outside int's range is undefined: 3e9 gives
    // 1000000000. Fractions are cut towards zero, 2.7 to 2.
    return n > 1e9 ? 1000000000 : n < -1e9 ? -1000000000 : int(n);
}

void ReadView(const Operands& o, PdfMark& mark) {
    const auto it = o.find("View");
    if (it == o.end() || it->second.kind != Value::Kind::Array) return;
    const auto& items = it->second.items;
    // Element 0 is the fit name, which is not examined. With [/XYZ null 700 null], viewX stays
    // unset and viewY becomes 700.
    if (items.size() >= 3 && items[1].kind == Value::Kind::Number) mark.viewX = items[1].number;
    if (items.size() >= 3 && items[2].kind == Value::Kind::Number) mark.viewY = items[2].number;
}

void ReadRect(const Operands& o, PdfMark& mark) {
    const auto it = o.find("Rect");
    if (it == o.end() || it->second.kind != Value::Kind::Array || it->second.items.size() != 4) return;
    std::vector<double> rect;
    // Elements that are not numbers are left out, so the size test below rejects the rectangle as
    // a whole unless all four are numbers. The corners keep their given order.
    for (const Value& v : it->second.items)
        if (v.kind == Value::Kind::Number) rect.push_back(v.number);
    if (rect.size() == 4) mark.rect = rect;
}

PdfMark MakeMark(PdfMark::Type type, const Operands& o) {
    PdfMark mark;
    mark.type = type;
    mark.dest = Text(o, "Dest");
    mark.file = Text(o, "File");
    mark.action = Text(o, "Action");
    mark.pageMode = Text(o, "PageMode");
    mark.title = Text(o, "Title");
    mark.count = Integer(o, "Count");
    mark.page = Integer(o, "Page");
    ReadRect(o, mark);
    ReadView(o, mark);
    return mark;
}

// A mark from its operands: key and value pairs, then the mark's kind.
std::optional<PdfMark> Finish(const std::vector<Value>& operands) {
    // The kind comes last, as in "/Title (Intro) /OUT pdfmark"; without a name there the mark is
    // dropped.
    if (operands.empty() || operands.back().kind != Value::Kind::Name) return std::nullopt;
    const auto type = TypeOf(operands.back().text);
    if (!type) return std::nullopt;
    Operands o;
    const std::size_t paired = operands.size() - 1;  // the last one is the kind
    // Steps by two even past an unusable key, which keeps later pairs aligned. A key without a
    // value before the kind is ignored, and of a repeated key the last value stays.
    for (std::size_t i = 0; i + 1 < paired; i += 2) {
        const Value& key = operands[i];
        if (key.kind == Value::Kind::Name && !key.text.starts_with("@")) o[key.text] = operands[i + 1];
    }
    return MakeMark(*type, o);
}

}  // namespace

std::vector<PdfMark> ParsePdfMarks(std::string_view bytes) {
    std::vector<PdfMark> marks;
    Reader reader(bytes);
    while (!reader.AtEnd()) {
        // Bytes before a mark's opening bracket are passed over.
        if (!reader.Open()) {
            Value skipped;
            reader.Next(skipped);
            continue;
        }
        std::vector<Value> operands;
        Value v;
        while (!reader.AtEnd()) {
            // An unreadable value is dropped but the mark goes on. If the bytes end before
            // pdfmark, the operands collected so far are discarded.
            if (!reader.Next(v)) continue;
            if (v.kind == Value::Kind::Name && v.text == "@pdfmark") {
                if (auto mark = Finish(operands)) marks.push_back(std::move(*mark));
                break;
            }
            operands.push_back(std::move(v));
        }
    }
    return marks;
}

}  // namespace win::gdi
