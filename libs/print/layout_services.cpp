/*
 * Loads a print file as text, reads its root element, style file and start tag from its head, and
 * converts a device's page measures to points. Two kinds of head are handled: a DOCTYPE, which
 * names its style file in quotes, and an XML head, where three letters of the schema name select
 * it from a table. ReadIncludeHead removes the head from the text, while ChooseStyleFile and
 * FindRootElement only look at it and so need the head still in place.
 */
#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#include "libs/print/print_error.h"
#include "libs/print/tagged_layout.h"
#include "platform/file_io.h"
#include "platform/gdi/device_context.h"

namespace qmprint {

namespace {

constexpr std::size_t kIncludeHeadCopy = 260;
// Counted from the start of the text: the DOCTYPE and the start tag after it must both end within
// these characters.
constexpr std::size_t kMaxDoctypeHead = 50;
// Also counted from the start of the text, so whatever precedes the start tag uses up part of it.
constexpr std::size_t kMaxXmlStartTag = 200;
constexpr std::size_t kMaxSystemName = 12;
constexpr std::size_t kMaxDoctypeRoot = 7;

// Both columns must stay in upper case, because lookups compare them with text passed through
// Upper.
constexpr const char* kStyleFiles[][2] = {{"SEC", "SECTION.INI"}, {"DOC", "DOCUMENT.INI"}, {"OTH", "OTHER.INI"}};

bool StartsWith(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

bool IsXmlHead(const std::string& text) {
    return StartsWith(text, "<?xml version=") || StartsWith(text, "<?yml version=");
}

std::string Upper(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 give where char is signed.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The style file of a three-letter root kind, empty for any other.
std::string StyleOfKind(const std::string& kind) {
    for (const auto& [root, file] : kStyleFiles)
        if (Upper(kind) == root) return file;
    return {};
}

// Where the schema name "quillmark" + three characters + ".xsd" stands (no case), or npos.
std::size_t SchemaName(const std::string& text, std::size_t from) {
    // Upper keeps the length, so an offset found here is valid in the original text too.
    const std::string upper = Upper(text);
    for (std::size_t at = upper.find("QUILLMARK", from); at != std::string::npos; at = upper.find("QUILLMARK", at + 1))
        if (upper.compare(at + 12, 4, ".XSD") == 0) return at;
    return std::string::npos;
}

// The text of a root element's name after its "<" and blanks.
std::string RootKind(const std::string& text, std::size_t open) {
    std::size_t at = open + 1;
    while (at < text.size() && text[at] == ' ') ++at;
    return text.substr(at, 3);
}

// Cuts behind the first closing tag of a root. Only a bare, upper-case opening tag counts, so a
// root with attributes leaves the text whole.
void CutAfterRoot(std::string& text) {
    for (const char* root : {"SEC", "OTH", "DOC"}) {
        if (text.find(std::string("<") + root + ">") == std::string::npos) continue;
        const std::string end = std::string("</") + root + ">";
        const std::size_t at = text.find(end);
        if (at != std::string::npos) text.resize(at + end.size());
    }
}

// For <!DOCTYPE SEC SYSTEM "SECTION.INI"><SEC> the two ">" stand at 34 and 39, so the head is 40
// characters long. Root becomes SEC, style SECTION.INI and startTag <SEC>, and those 40 characters
// leave the text.
bool ReadDoctypeHead(std::string& text, const std::string& copy, IncludeHead& head) {
    const std::size_t first = copy.find('>');
    const std::size_t second = first == std::string::npos ? first : copy.find('>', first + 1);
    if (second == std::string::npos || second + 1 > kMaxDoctypeHead) return false;
    const std::string part = copy.substr(0, first);
    const std::size_t blank1 = part.find(' ');
    const std::size_t blank2 = part.find(' ', blank1 + 1);
    const std::size_t quote1 = part.find('"');
    const std::size_t quote2 = quote1 == std::string::npos ? quote1 : part.find('"', quote1 + 1);
    if (blank2 == std::string::npos || quote2 == std::string::npos) return false;
    head.root = part.substr(blank1 + 1, blank2 - blank1 - 1);
    head.style = part.substr(quote1 + 1, quote2 - quote1 - 1);
    const std::string rest = copy.substr(first + 1, second - first);
    const std::size_t open = rest.rfind('<');
    head.startTag = open == std::string::npos ? std::string() : rest.substr(open);
    text.erase(0, second + 1);
    return !head.root.empty() && !head.style.empty() && head.startTag.find(head.root) != std::string::npos;
}

bool ReadXmlHead(std::string& text, const std::string& copy, IncludeHead& head) {
    const std::size_t schema = SchemaName(copy, 0);
    if (schema == std::string::npos) return false;
    // The prefix is nine characters long, so quillmarksec.xsd gives SEC and with it SECTION.INI.
    head.root = Upper(copy.substr(schema + 9, 3));
    head.style = StyleOfKind(head.root);
    // The tag is matched in upper case, though the schema name may be in either.
    const std::size_t open = text.find("<" + head.root);
    const std::size_t close = open == std::string::npos ? open : text.find('>', open);
    if (head.style.empty() || close == std::string::npos || close + 1 > kMaxXmlStartTag) return false;
    head.startTag = text.substr(open, close - open + 1);
    text.erase(0, close + 1);
    return true;
}

}  // namespace

int LoadPrintFile(const std::string& path, std::string& text) {
    std::optional<std::string> bytes = win::ReadFileBytes(path);
    if (!bytes) return kPrintFileNotFound;
    try {
        text = std::move(*bytes);
    } catch (const std::bad_alloc&) {
        return kPrintNoMemory;
    }
    CutAfterRoot(text);
    return 1;
}

// Fills head only as far as parsing gets, so its fields count only when the result is true.
bool ReadIncludeHead(std::string& text, IncludeHead& head) {
    const std::string copy = text.substr(0, kIncludeHeadCopy);
    head = {};
    if (StartsWith(copy, "<!DOCTYPE ")) return ReadDoctypeHead(text, copy, head);
    if (IsXmlHead(copy)) return ReadXmlHead(text, copy, head);
    return false;
}

PageGeometry GetPageGeometry(win::HDC dc) {
    PageGeometry page;
    // At least 1, so that a resolution reported as 0 cannot divide by zero.
    const int dpiX = std::max(1, win::GetDeviceCaps(dc, win::LOGPIXELSX));
    const int dpiY = std::max(1, win::GetDeviceCaps(dc, win::LOGPIXELSY));
    // Multiplying before the integer division keeps the precision: 4800 pixels at 600 dpi give 576
    // points.
    page.width = win::GetDeviceCaps(dc, win::HORZRES) * 72 / dpiX;
    page.height = win::GetDeviceCaps(dc, win::VERTRES) * 72 / dpiY;
    page.offsetX = win::GetDeviceCaps(dc, win::PHYSICALOFFSETX) * 72 / dpiX;
    page.offsetY = win::GetDeviceCaps(dc, win::PHYSICALOFFSETY) * 72 / dpiY;
    return page;
}

std::string ChooseStyleFile(const std::string& text, std::string& root) {
    root.clear();
    if (StartsWith(text, "<!DOCTYPE ")) {
        const std::size_t blank = text.find(' ', 10);
        root = text.substr(10, std::min(blank == std::string::npos ? 0 : blank - 10, kMaxDoctypeRoot));
        const std::size_t quote1 = text.find('"');
        const std::size_t quote2 = quote1 == std::string::npos ? quote1 : text.find('"', quote1 + 1);
        // Twelve characters just fit DOCUMENT.INI, the longest name in the table. Root is already
        // set when a longer or unknown name returns empty.
        if (quote2 == std::string::npos || quote2 - quote1 - 1 > kMaxSystemName) return {};
        const std::string named = Upper(text.substr(quote1 + 1, quote2 - quote1 - 1));
        for (const auto& entry : kStyleFiles)
            if (named == entry[1]) return entry[1];
        return {};
    }
    const std::size_t open = FindRootElement(text);
    if (open == std::string::npos) return {};
    root = Upper(RootKind(text, open));
    return StyleOfKind(root);
}

std::size_t FindRootElement(const std::string& text) {
    if (StartsWith(text, "<!DOCTYPE ")) {
        const std::size_t head = text.find('>');
        return head == std::string::npos ? head : head + 1;
    }
    // Starts at 1 to pass the "<" that opens the XML declaration.
    const std::size_t open = text.find('<', 1);
    if (open == std::string::npos) return open;
    const std::size_t schema = SchemaName(text, open);
    // The element carrying the schema name wins over earlier ones, such as a comment before the
    // root.
    return schema == std::string::npos ? open : text.rfind('<', schema);
}

}  // namespace qmprint
