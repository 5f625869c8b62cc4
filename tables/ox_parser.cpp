/*
 * Turns tagged text into a tree of objects and writes such a tree back as indented lines. Parsing
 * is recursive descent over one input view and one shared position: ParseObjects collects texts
 * and hands start tags to ParseTag, which reads the attributes, then takes the content raw or goes
 * back into ParseObjects one level deeper. The first failure is recorded and unwinds through false
 * returns, leaving the partly built tree. Writing walks the tree and passes its output through
 * Put, which appends to a string or fills a caller's buffer. Buffer writes also strip revisions,
 * using functions from a library that the innermost hold keeps loaded.
 */
#include "tables/ox_parser.h"

#include <cstring>
#include <optional>

#include "platform/modules.h"

namespace tables {
namespace {

// Deeper nesting than any workbook has ends the parse instead of the stack.
constexpr int kMaxNesting = 200;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Bytes from 0x80 up count as name characters, so names in national characters stay whole. The
// cast is needed where char is signed: such bytes would be negative and fail the last test.
bool IsNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '-' || c == ':' ||
           c == '_' || c == '.' || u >= 0x80;
}

// Raw end tags end their name at the first character outside letters, digits, "-", ":", "_".
bool IsRawNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '-' || c == ':' ||
           c == '_';
}

std::string Trimmed(std::string_view text) {
    std::size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    return std::string(text.substr(first, last - first));
}

std::string EscapeText(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

// Replaces each "%s" in the pattern, the first by `a` and later ones by `b`. The inserted text is
// not scanned itself, so a tag name that contains "%s" comes out unchanged.
std::string Format(const char* pattern, std::string_view a, std::string_view b = {}) {
    std::string out;
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += a;
            a = b;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// A numeric character reference's byte, or -1.
int NumericReference(std::string_view body) {
    if (body.size() < 2 || body[0] != '#') return -1;
    const bool hex = body[1] == 'x' || body[1] == 'X';
    std::size_t i = hex ? 2 : 1;
    if (i >= body.size()) return -1;
    int value = 0;
    for (; i < body.size(); ++i) {
        const char c = body[i];
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return -1;
        value = value * (hex ? 16 : 10) + digit;
        // Testing after every digit keeps the value from overflowing however long the body is.
        // "#xFF" gives 15 * 16 + 15 = 255 and passes; "#256" reaches 25 * 10 + 6 = 256 and is
        // refused.
        if (value > 255) return -1;
    }
    return value;
}

}  // namespace

XmlObject* XmlObject::Child(std::string_view childName) const {
    for (const auto& child : children)
        if (child->kind == kElement && child->name == childName) return child.get();
    return nullptr;
}

// Nothing stops an element from holding the same attribute twice; the first one wins here, while
// writing puts out both.
const std::string* XmlObject::Attribute(std::string_view attributeName) const {
    for (const auto& [key, value] : attributes)
        if (key == attributeName) return &value;
    return nullptr;
}

// The reference stays good while further children are added, because the vector holds pointers and
// only those move when it grows. The parser relies on this while it fills an element.
XmlObject& XmlObject::AddElement(std::string elementName) {
    auto child = std::make_unique<XmlObject>();
    child->name = std::move(elementName);
    children.push_back(std::move(child));
    return *children.back();
}

void XmlObject::AddAttribute(std::string attributeName, std::string value) {
    attributes.emplace_back(std::move(attributeName), std::move(value));
}

void XmlObject::AddRaw(std::string raw) {
    auto child = std::make_unique<XmlObject>();
    child->kind = kRawText;
    child->text = std::move(raw);
    children.push_back(std::move(child));
}

void XmlObject::AddInstruction(std::string instruction) {
    auto child = std::make_unique<XmlObject>();
    child->kind = kInstruction;
    child->text = std::move(instruction);
    children.push_back(std::move(child));
}

// The apostrophe needs no escape because WriteObject always puts attribute values in double
// quotes.
std::string EscapeAttribute(std::string_view value) {
    std::string out;
    for (char c : value) {
        if (c == '"') out += "&quot;";
        else out += EscapeText(std::string_view(&c, 1));
    }
    return out;
}

std::string DecodeReferences(std::string_view text) {
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t end = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
        // The semicolon may stand at most 8 characters after the "&", so a lone ampersand in
        // running text is not paired with a distant semicolon. It is copied as it stands.
        if (end == std::string_view::npos || end - i > 8) {
            out += text[i];
            continue;
        }
        const std::string_view body = text.substr(i + 1, end - i - 1);
        int byte = NumericReference(body);
        for (const auto& [name, c] : kNamed)
            if (body == name) byte = static_cast<unsigned char>(c);
        if (byte < 0) {
            // An unknown reference is kept literally: only its "&" is copied here, and the
            // following characters go through the loop as ordinary text.
            out += text[i];
            continue;
        }
        out += static_cast<char>(byte);
        // Continues after the semicolon, so decoded characters are not decoded again: "&amp;lt;"
        // becomes "&lt;", not "<".
        i = end;
    }
    return out;
}

// ---- Parsing -------------------------------------------------------------------------

XmlObject* COXParser::RootElement(std::string_view name) const {
    // Texts and instructions before the first element are passed over, but that element decides
    // alone: with roots A and B, asking for B gives none.
    for (const auto& child : root_.children)
        if (child->kind == XmlObject::kElement) return child->name == name ? child.get() : nullptr;
    return nullptr;
}

void COXParser::ReportError(int code, std::string text) {
    // Keeps the first error only, so the innermost cause is not replaced by one reported later
    // while the calls unwind.
    if (error_.code == 0) error_ = XmlParseError{code, std::move(text)};
}

bool COXParser::ParseText(std::string_view text) {
    // The old tree is destroyed here, so pointers obtained from it must not be used after a new
    // parse.
    root_ = XmlObject{};
    error_ = XmlParseError{};
    input_ = text;
    at_ = 0;
    return ParseObjects(root_, 0, {});
}

void COXParser::SkipBlanks() {
    while (at_ < input_.size() && IsBlank(input_[at_])) ++at_;
}

std::string COXParser::ReadName() {
    const std::size_t start = at_;
    while (at_ < input_.size() && IsNameChar(input_[at_])) ++at_;
    return std::string(input_.substr(start, at_ - start));
}

// An empty `endName` marks the top level, where the end of input is success and an end tag is an
// error. ParseTag refuses empty names, so no element can be mistaken for the top level.
bool COXParser::ParseObjects(XmlObject& parent, int level, std::string_view endName) {
    while (true) {
        const std::size_t textStart = at_;
        while (at_ < input_.size() && input_[at_] != '<') ++at_;
        // Blank stretches between tags make no object. This also drops the indents and line ends
        // that writing adds around plain texts.
        if (const std::string text = Trimmed(input_.substr(textStart, at_ - textStart)); !text.empty()) {
            auto object = std::make_unique<XmlObject>();
            object->kind = XmlObject::kText;
            object->text = DecodeReferences(text);
            parent.children.push_back(std::move(object));
        }
        if (at_ >= input_.size()) {
            if (endName.empty()) return true;
            ReportError(107, Format("Missing end tag '%s',", endName));
            return false;
        }
        const std::string_view rest = input_.substr(at_);
        if (rest.substr(0, 4) == "<!--" || rest.substr(0, 2) == "<?" || rest.substr(0, 9) == "<![CDATA[" ||
            rest.substr(0, 2) == "<!") {
            const bool comment = rest.substr(0, 4) == "<!--";
            const bool instruction = !comment && rest[1] == '?';
            const bool cdata = rest.substr(0, 9) == "<![CDATA[";
            const std::string_view close = comment ? "-->" : instruction ? "?>" : cdata ? "]]>" : ">";
            // The search for the closing mark starts after the opening one, so "<!-->" does not
            // close itself with its own dashes. For "<?a?>" the mark is found at 3, the
            // instruction is one character long and the position moves on by 3 + 2 = 5.
            const std::size_t open = comment ? 4 : instruction ? 2 : cdata ? 9 : 2;
            const std::size_t end = rest.find(close, open);
            if (end == std::string_view::npos) {
                ReportError(106, "Unexpected token,");
                return false;
            }
            if (instruction) parent.AddInstruction(std::string(rest.substr(2, end - 2)));
            if (cdata) {
                auto object = std::make_unique<XmlObject>();
                object->kind = XmlObject::kText;
                object->text = std::string(rest.substr(9, end - 9));
                parent.children.push_back(std::move(object));
            }
            // Comments and "<!" declarations are skipped without an object, so they do not appear
            // when the tree is written.
            at_ += end + close.size();
            continue;
        }
        if (rest.substr(0, 2) == "</") {
            at_ += 2;
            const std::string name = ReadName();
            SkipBlanks();
            // A missing ">" is tolerated; whatever stands there instead is read next as content of
            // the enclosing element.
            if (at_ < input_.size() && input_[at_] == '>') ++at_;
            if (endName.empty()) {
                ReportError(201, Format("Unexpected end tag '%s',", name));
                return false;
            }
            if (name != endName) {
                ReportError(107, Format("Expecting end tag '%s'. Found end tag '%s' instead,", endName, name));
                return false;
            }
            return true;
        }
        if (!ParseTag(parent, level)) return false;
    }
}

bool COXParser::ParseTag(XmlObject& parent, int level) {
    ++at_;
    const std::string name = ReadName();
    // A "<" not followed by a name character ends the parse here, as in "a < b". Top-level
    // elements have level 0, so 200 nested elements are accepted and the 201st is refused.
    if (name.empty() || level >= kMaxNesting) {
        ReportError(106, "Unexpected token,");
        return false;
    }
    XmlObject& element = parent.AddElement(name);
    bool empty = false;
    if (!ReadAttributes(element, empty)) {
        ReportError(104, Format("Could not parse tag '%s',", name));
        return false;
    }
    if (empty) return true;
    if (IsRawTextElement(element)) {
        // The raw child is added even when its text is empty. "<DTA></DTA>" is therefore written
        // with both tags, while "<DTA/>" has no child and stays in the short form.
        element.children.push_back(ParseRawText(name));
        return true;
    }
    return ParseContent(element, level + 1);
}

bool COXParser::ParseContent(XmlObject& element, int level) { return ParseObjects(element, level, element.name); }

// Leaves the position just after the tag's ">" or "/>", setting `empty` for the latter. An
// attribute without "=" gets an empty value.
bool COXParser::ReadAttributes(XmlObject& element, bool& empty) {
    while (true) {
        SkipBlanks();
        if (at_ >= input_.size()) return false;
        if (input_[at_] == '>') {
            ++at_;
            return true;
        }
        if (input_.substr(at_, 2) == "/>") {
            at_ += 2;
            empty = true;
            return true;
        }
        std::string name = ReadName();
        // Besides rejecting stray characters, this guarantees progress: an empty name would leave
        // the position where it is and the loop would not end.
        if (name.empty()) return false;
        SkipBlanks();
        std::string value;
        if (at_ < input_.size() && input_[at_] == '=') {
            ++at_;
            SkipBlanks();
            if (at_ >= input_.size()) return false;
            const char quote = input_[at_];
            std::size_t start = at_, end = at_;
            if (quote == '"' || quote == '\'') {
                start = at_ + 1;
                end = input_.find(quote, start);
                if (end == std::string_view::npos) return false;
                at_ = end + 1;
            } else {
                // A slash ends an unquoted value only when ">" follows it, so a=x/y> gives "x/y"
                // and a=x/> gives "x" in an empty element.
                while (end < input_.size() && !IsBlank(input_[end]) && input_[end] != '>' &&
                       input_.substr(end, 2) != "/>")
                    ++end;
                at_ = end;
            }
            value = DecodeReferences(input_.substr(start, end - start));
        }
        element.AddAttribute(std::move(name), std::move(value));
    }
}

// Copies everything up to the matching end tag, without decoding references or building child
// elements. Running out of input also ends the content and is not reported as an error.
std::unique_ptr<XmlObject> COXParser::ParseRawText(std::string_view name) {
    auto raw = std::make_unique<XmlObject>();
    raw->kind = XmlObject::kRawText;
    std::string& text = raw->text;
    while (at_ < input_.size()) {
        if (input_.substr(at_, 2) != "</") {
            text += input_[at_++];
            continue;
        }
        at_ += 2;
        const std::size_t start = at_;
        while (at_ < input_.size() && IsRawNameChar(input_[at_])) ++at_;
        const std::string_view endName = input_.substr(start, at_ - start);
        if (endName == name) {
            if (at_ < input_.size()) ++at_;
            break;
        }
        // Another element's end tag belongs to the data, so the part already consumed is put back;
        // its ">" follows through the copying branch above.
        text += "</";
        text += endName;
    }
    return raw;
}

// ---- Writing -------------------------------------------------------------------------

void COXParser::Put(std::string_view piece) {
    if (!bufferMode_) {
        out_->append(piece);
        return;
    }
    const auto n = static_cast<int32_t>(piece.size());
    // The strict comparison leaves a byte for the terminating zero. With a length of 10 and 6
    // bytes written, a piece of 3 fits and a piece of 4 does not.
    if (room_ > 0 && count_ + n < room_) {
        std::memcpy(buffer_ + count_, piece.data(), piece.size());
        count_ += n;
        buffer_[count_] = '\0';
        return;
    }
    // A negative room marks overflow and counts what is missing: a length of 10 and a lost piece
    // of 4 give -14, another of 2 gives -16. Later pieces are no longer copied even if they would
    // fit, so the buffer keeps an unbroken beginning of the output.
    if (room_ > 0) room_ = -room_;
    room_ -= n;
}

void COXParser::WriteObject(const XmlObject& object, int level) {
    const std::string indent(static_cast<std::size_t>(level) * 3, ' ');
    switch (object.kind) {
        case XmlObject::kText:
        case XmlObject::kRawText:
            WriteText(object.text, object.kind == XmlObject::kRawText, level);
            return;
        case XmlObject::kInstruction:
            Put(indent);
            Put("<?" + object.text + "?>");
            Put("\r\n");
            return;
        case XmlObject::kElement:
            break;
    }
    Put(indent);
    Put("<" + object.name);
    for (const auto& [name, value] : object.attributes) Put(" " + name + "=\"" + EscapeAttribute(value) + "\"");
    if (object.children.empty()) {
        Put("/>");
        Put("\r\n");
        return;
    }
    Put(">");
    Put("\r\n");
    for (const auto& child : object.children) WriteObject(*child, level + 1);
    Put(indent);
    Put("</" + object.name + ">");
    Put("\r\n");
}

// Raw text (a cell's data line) is written whole on one line; a plain text is cut into
// lines below the line limit at word ends.
void COXParser::WriteText(std::string text, bool raw, int level) {
    text = Trimmed(text);
    // Stripping has to come before escaping, which would turn the "<" of the revision tags into
    // "&lt;" and hide them.
    if (bufferMode_) StripRevisions(text);
    if (!raw) text = EscapeText(text);
    if (text.empty()) return;
    const std::string indent(static_cast<std::size_t>(level) * 3, ' ');
    const auto emit = [&](const std::string& line) {
        Put(indent);
        Put(line);
        Put("\r\n");
    };
    if (raw) {
        emit(text);
        return;
    }
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && !IsBlank(text[end])) ++end;
        if (end < text.size()) ++end;
        const std::string_view word(text.data() + start, end - start);
        // A word carries the blank after it, and the indent is not counted. At a limit of 80, a
        // line of 75 is written out before a word of 5 is added. A word longer than the limit is
        // not cut but gets a line of its own.
        if (!line.empty() && line.size() + word.size() >= lineLimit_) {
            emit(line);
            line.clear();
        }
        line += word;
        if (word.back() == '\n') {
            emit(line);
            line.clear();
        }
        start = end;
    }
    if (!line.empty()) emit(line);
}

std::string COXParser::WriteToText() {
    std::string out;
    out_ = &out;
    for (const auto& object : root_.children) WriteObject(*object, 0);
    out_ = nullptr;
    return out;
}

// Each text is stripped on the way, and without a hold in force each one loads the library anew,
// so a caller writing many cells should create a PrepLibraryHold first.
int32_t COXParser::WriteToBuffer(char* buffer, int32_t length) {
    if (buffer == nullptr || length <= 0 || root_.children.empty()) return 0;
    bufferMode_ = true;
    buffer_ = buffer;
    count_ = 0;
    room_ = length;
    buffer[0] = '\0';
    for (const auto& object : root_.children) WriteObject(*object, 0);
    bufferMode_ = false;
    buffer_ = nullptr;
    return room_ < 0 ? room_ : count_;
}

namespace {
const PrepLibraryHold* g_activeHold = nullptr;  // scoped: set and restored by the holds
}  // namespace

// The hold takes force even when the library could not be loaded. Its functions then stay null,
// and the texts written under it skip the stripping without trying to load again.
PrepLibraryHold::PrepLibraryHold() : module_(win::LoadLibrary("QmPrep32.dll")), outer_(g_activeHold) {
    if (module_ != 0) {
        stripTags = win::ProcAs<StripTagsFn>(module_, "StripTags");
        stripThisTag = win::ProcAs<StripThisTagFn>(module_, "StripThisTag");
        removeTagLeaveText = win::ProcAs<RemoveTagFn>(module_, "RemoveTagLeaveText");
    }
    g_activeHold = this;
}

PrepLibraryHold::~PrepLibraryHold() {
    // The outer hold is restored before the library is released, so Active() does not return
    // functions of a released module. Holds must end in the reverse order of their creation.
    g_activeHold = outer_;
    if (module_ != 0) win::FreeLibrary(module_);
}

const PrepLibraryHold* PrepLibraryHold::Active() { return g_activeHold; }

// The print-preparation library does the stripping: the hold in force, else the library
// loaded for the call; a missing library or function leaves that step out.
bool COXParser::StripRevisions(std::string& text) {
    std::optional<PrepLibraryHold> own;
    // The constructor registers the new hold, which is why Active() cannot be null on the next
    // line; it is released again on return.
    if (PrepLibraryHold::Active() == nullptr) own.emplace();
    const PrepLibraryHold& prep = *PrepLibraryHold::Active();
    const std::size_t before = text.size();
    // The functions work in place on a zero-terminated copy that has no spare room, so they may
    // shorten the text but not lengthen it.
    std::vector<char> bytes(text.begin(), text.end());
    bytes.push_back('\0');
    if (prep.stripThisTag != nullptr) prep.stripThisTag(bytes.data(), 0, "DEL>");
    if (prep.removeTagLeaveText != nullptr) prep.removeTagLeaveText(bytes.data(), "ADD");
    text.assign(bytes.data());
    return text.size() != before;
}

// ---- The tables' parser ----------------------------------------------------------------

bool QMCOXParser::Parse(const char* text) {
    // A refused text leaves the tree and error of an earlier parse untouched.
    if (text == nullptr || *text == '\0') return false;
    return ParseText(text);
}

// The comparison is exact in case: an element named "data" is parsed as ordinary content.
const char* QMCOXParser::GetRawTextElement(const XmlObject& object) {
    if (object.kind != XmlObject::kElement) return nullptr;
    if (object.name == "Data") return "Data";
    if (object.name == "DTA") return "DTA";
    return nullptr;
}

}  // namespace tables
