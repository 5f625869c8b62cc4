/*
 * Parses vCard files into a flat list of names and addresses, with a list of faults beside it.
 * ReadAddressBook finds the files and ReadOne loads each one; ParseCards then unfolds the bytes
 * into logical lines and feeds them in order to a Reader. The Reader keeps at most one open card,
 * collects its fields, and turns it into entries when it closes. Faults are gathered in the Book,
 * not thrown, so reading goes on after them.
 */
#include "platform/vcard.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/cp1252.h"
#include "platform/drive_map.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace win::vcard {

namespace fs = std::filesystem;

namespace {

// A contents line after unfolding, with the number of the physical line it began on.
struct Line {
    // Counted from 1; a Fault uses 0 to mean the file as a whole.
    std::size_t number = 0;
    std::string text;
};

// Physical lines end in CR LF, LF or CR; a line that begins with a blank or a tab goes on
// the line before it, without that first character.
std::vector<Line> Unfold(std::string_view bytes) {
    std::vector<Line> lines;
    std::size_t number = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", at);
        // The last line may lack a line break.
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view physical = bytes.substr(at, end - at);
        // Blank lines are counted too, so reported numbers match those of a text editor.
        ++number;
        // CR LF is stepped over as one break. Without this its LF would count as another line.
        at = end + (bytes.substr(end, 2) == "\r\n" ? 2 : 1);
        // "FN:An" followed by " na" becomes "FN:Anna". A continuation with no line before it is
        // kept as a line of its own.
        if (!physical.empty() && (physical[0] == ' ' || physical[0] == '\t') && !lines.empty())
            lines.back().text += physical.substr(1);
        else if (!physical.empty()) lines.push_back({number, std::string(physical)});
    }
    return lines;
}

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte give the sequence length: 0xC3 >> 5 is 6, so two bytes. A
        // continuation byte in lead position gives 0 and is refused.
        const std::size_t length = lead < 0x80         ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                   : (lead >> 3) == 30 ? 4
                                                       : 0;
        // 0xC0 and 0xC1 could only begin overlong forms. The last test catches a sequence cut off
        // by the end: a final 0xE9, é in Windows-1252, asks for three bytes and fails.
        if (length == 0 || (length > 1 && lead < 0xC2) || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
        i += length;
    }
    return true;
}

// A property: its name in upper case without a group, and its value still escaped.
struct Property {
    std::string name;
    std::string value;
};

// "group.NAME;param=x;param="a:b":value"; nothing when the line has no colon outside quotes.
std::optional<Property> ReadProperty(const std::string& text) {
    // Quotes are tracked so that a colon inside a quoted parameter does not end the name part.
    bool quoted = false;
    std::size_t colon = std::string::npos;
    for (std::size_t i = 0; i < text.size() && colon == std::string::npos; ++i) {
        if (text[i] == '"') quoted = !quoted;
        else if (text[i] == ':' && !quoted) colon = i;
    }
    if (colon == std::string::npos) return std::nullopt;
    // The smaller position wins, as a ";" may also stand in the value: "N:Doe;Jane" has its colon
    // at 1 and ";" at 5, so the name is "N".
    std::string name = text.substr(0, std::min(text.find(';'), colon));
    // Drops the group: "item1.EMAIL" becomes "EMAIL".
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(0, dot + 1);
    for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return Property{name, text.substr(colon + 1)};
}

// A text value: "\n" a line break, "\," "\;" "\\" the character itself; stops at an
// unescaped ";" (the next component), trimmed of blanks.
std::string Unescape(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == ';') break;
        // A backslash that ends the value has nothing to escape and is kept.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        // An escaped line break comes out as a blank, which keeps a name on one line.
        out += next == 'n' || next == 'N' ? ' ' : next;
    }
    const std::size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

// The components of a structured value (N: family;given;additional;prefix;suffix).
std::vector<std::string> Components(std::string_view value) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Runs one step past the last character so that the end of the value can close a component as
    // a ";" does. Empty components are kept, because callers pick them by position:
    // "Doe;Jane;;Dr." gives "Doe", "Jane", "" and "Dr.".
    for (std::size_t i = 0; i <= value.size(); ++i) {
        if (i < value.size() && value[i] == '\\') {
            // Steps over the escaped character, so "\;" does not split; Unescape resolves it
            // later.
            ++i;
            continue;
        }
        if (i < value.size() && value[i] != ';') continue;
        parts.push_back(Unescape(value.substr(start, i - start)));
        start = i + 1;
    }
    return parts;
}

// The card being read: its names and addresses, Windows-1252 already.
struct Card {
    // The line of BEGIN, reported if the card is never ended.
    std::size_t begin = 0;
    std::string formatted, structured;
    std::vector<std::string> addresses;
};

std::string StructuredName(std::string_view value) {
    const std::vector<std::string> parts = Components(value);
    std::string name;
    // Display order is prefix, given, additional, family, suffix: "Doe;Jane;Q.;Dr.;Jr." gives "Dr.
    // Jane Q. Doe Jr.". Missing and empty parts leave no double blank.
    for (std::size_t i : {std::size_t{3}, std::size_t{1}, std::size_t{2}, std::size_t{0}, std::size_t{4}}) {
        if (i >= parts.size() || parts[i].empty()) continue;
        if (!name.empty()) name += ' ';
        name += parts[i];
    }
    return name;
}

// Holds the state between lines: card_ has a value just while a card is open. Call Take for each
// line in file order, then Finish once, since it moves the book out.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    void Take(const Line& line) {
        std::string text = line.text;
        // Decided line by line, so one badly encoded line does not change how the others are read.
        // Unfolding came first, so a character split across a fold is whole again here.
        if (IsUtf8(text)) text = Utf8ToCp1252(text);
        else Report(line.number, "the text is not UTF-8; it was read as Windows-1252");
        const std::optional<Property> property = ReadProperty(text);
        if (!property) return Report(line.number, "the line has no \":\" between its name and its value");
        if (property->name == "BEGIN") return Begin(line.number, *property);
        if (property->name == "END") return End(line.number, *property);
        // Field writes through card_, so a line without an open card must stop here.
        if (!card_) return Report(line.number, "the line stands outside BEGIN:VCARD and END:VCARD");
        Field(line.number, *property);
    }

    Book Finish() {
        // The file ended inside a card; its addresses are kept all the same.
        if (card_) {
            Report(card_->begin, "the card has no END:VCARD");
            Close();
        }
        return std::move(book_);
    }

private:
    void Report(std::size_t line, std::string what) { book_.faults.push_back({file_, line, std::move(what)}); }

    static bool IsVCard(const Property& property) { return EqualNoCase(Unescape(property.value), "VCARD"); }

    void Begin(std::size_t line, const Property& property) {
        if (!IsVCard(property)) return Report(line, "BEGIN names no VCARD");
        // A new BEGIN also ends an unfinished card. Closing it first saves its entries before
        // card_ is replaced.
        if (card_) {
            Report(card_->begin, "the card has no END:VCARD");
            Close();
        }
        card_ = Card{line, {}, {}, {}};
    }

    void End(std::size_t line, const Property& property) {
        if (!IsVCard(property) || !card_) return Report(line, "END:VCARD without BEGIN:VCARD");
        Close();
    }

    // Property names not listed here are ignored without a fault. A repeated FN or N replaces the
    // earlier one, while each EMAIL adds an address.
    void Field(std::size_t line, const Property& property) {
        if (property.name == "VERSION") {
            const std::string version = Unescape(property.value);
            // Just a report: the card's other fields are still read.
            if (version != "2.1" && version != "3.0" && version != "4.0")
                Report(line, "vCard version " + version + " is not read here");
        } else if (property.name == "FN") {
            card_->formatted = Unescape(property.value);
        } else if (property.name == "N") {
            card_->structured = StructuredName(property.value);
        } else if (property.name == "EMAIL") {
            std::string address = Unescape(property.value);
            // Strips the 7 characters of the URI scheme, leaving the bare address.
            if (address.rfind("mailto:", 0) == 0) address.erase(0, 7);
            if (!address.empty()) card_->addresses.push_back(address);
        }
    }

    // Names are settled here and not in Field, because FN or N may follow EMAIL in a card. FN
    // comes first, then the name built from N, then the address itself. A card without addresses
    // adds no entry.
    void Close() {
        const Card& card = *card_;
        for (const std::string& address : card.addresses) {
            const std::string& name = !card.formatted.empty() ? card.formatted : card.structured;
            book_.entries.push_back({name.empty() ? address : name, address});
        }
        // Last, because card refers to the object that this destroys.
        card_.reset();
    }

    std::string file_;
    Book book_;
    std::optional<Card> card_;
};

bool IsVcf(const fs::path& path) { return EndsWithNoCase(path.filename().string(), ".vcf"); }

void Append(Book& to, Book from) {
    to.entries.insert(to.entries.end(), from.entries.begin(), from.entries.end());
    to.faults.insert(to.faults.end(), from.faults.begin(), from.faults.end());
}

Book ReadOne(const std::string& winPath) {
    const std::optional<std::string> bytes = ReadFileBytes(winPath);
    // The failure becomes a fault in an otherwise empty book, so a folder's remaining files are
    // still read.
    if (!bytes) return Book{{}, {Fault{winPath, 0, "the file cannot be read"}}};
    return ParseCards(*bytes, winPath);
}

}  // namespace

Book ParseCards(std::string_view bytes, const std::string& file) {
    Reader reader(file);
    for (const Line& line : Unfold(bytes)) reader.Take(line);
    return reader.Finish();
}

std::string FaultText(const Fault& fault) {
    if (fault.line == 0) return fault.file + ": " + fault.what;
    return fault.file + ", line " + std::to_string(fault.line) + ": " + fault.what;
}

std::string DesktopContacts() {
    for (const char* folder : {"contacts", "kpeoplevcard"}) {
        // With an error code the test returns false for a missing folder instead of throwing.
        std::error_code error;
        const fs::path host = DataHome() / folder;
        if (fs::is_directory(host, error)) return WindowsPath(host);
    }
    return {};
}

std::string AddressBookPath(const std::string& setting) { return setting.empty() ? DesktopContacts() : setting; }

bool AddressBookExists(const std::string& winPath) {
    if (winPath.empty()) return false;
    std::error_code error;
    const fs::path host = HostPath(winPath);
    // A folder counts even if it holds no .vcf file; a single file needs the extension.
    return fs::is_directory(host, error) || (fs::is_regular_file(host, error) && IsVcf(host));
}

Book ReadAddressBook(const std::string& winPath) {
    std::error_code error;
    const fs::path host = HostPath(winPath);
    // Anything but a folder goes to ReadOne, so a missing path comes back as a fault.
    if (!fs::is_directory(host, error)) return ReadOne(winPath);
    std::vector<fs::path> files;
    // Folders closed to the user are skipped. If advancing fails the walk ends, and the files
    // found so far are still read.
    for (fs::recursive_directory_iterator it(host, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && IsVcf(it->path())) files.push_back(it->path());
    // Directory iteration has no fixed order; sorting makes the list the same on every run.
    std::sort(files.begin(), files.end());
    Book book;
    for (const fs::path& file : files) Append(book, ReadOne(WindowsPath(file)));
    return book;
}

}  // namespace win::vcard
