/*
 * Turns rich text bytes into paragraphs of formatted runs and turns such a document back into rich
 * text or plain text. The reader walks the bytes once and keeps a stack of states, one for each
 * open group, whose destination decides whether a character becomes text, a font name, a colour
 * entry or picture data. Font and colour tables are filled on the way and used to resolve the
 * formatting of the text. Writing goes the other way round: the runs are written first and collect
 * the fonts and colours that the tables in front of them must list.
 */
#include "explorer/printing/RtfDocument.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "platform/cp1252_wide.h"

namespace Rtf {

namespace {

// Limits the stack of states, so that input with endless opening braces cannot make it grow
// without bound.
constexpr std::size_t kMaxDepth = 512;
// Sizes are counted in half points, so 24 is a 12 point font.
constexpr int kDefaultHalfPoints = 24;
constexpr const char* kDefaultFont = "Times New Roman";

// Where characters go while a group is being read; Skip drops them.
enum class Destination { Text, FontTable, ColourTable, Picture, Skip };

// What a group inherits from its parent and loses when it closes: in "{\b bold} plain" the bold
// ends with the brace, because the copy holding it is popped.
struct State {
    // -1 means no font was chosen, and the document's default font applies.
    int font = -1;
    CharFormat format;
    Align align = Align::Left;
    Destination destination = Destination::Text;
    int skipAfterUnicode = 1;
};

// Destinations whose content is no text of the document.
const std::set<std::string, std::less<>> kSkipped = {"stylesheet",
                                                     "info",
                                                     "header",
                                                     "headerl",
                                                     "headerr",
                                                     "headerf",
                                                     "footer",
                                                     "footerl",
                                                     "footerr",
                                                     "footerf",
                                                     "footnote",
                                                     "listtable",
                                                     "listoverridetable",
                                                     "rsidtbl",
                                                     "generator",
                                                     "xmlnstbl",
                                                     "themedata",
                                                     "colorschememapping",
                                                     "latentstyles",
                                                     "datastore",
                                                     "pgdsctbl",
                                                     "revtbl",
                                                     "filetbl",
                                                     "fldinst",
                                                     "objdata",
                                                     "objclass",
                                                     "nonshppict",
                                                     "pntext",
                                                     "pntxta",
                                                     "pntxtb",
                                                     "mmathPr",
                                                     "userprops",
                                                     "docvar"};
// Control words of content the document does not keep.
const std::set<std::string, std::less<>> kPartial = {"trowd", "cell", "row", "intbl", "field", "object", "shp"};

// Gives -1 for a character that is no hex digit, which callers use both to reject bad escapes and
// to filter picture data.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads one document and is then used up, since Run moves the result out. It keeps only a view of
// the bytes, so they must outlive it.
class Reader {
public:
    explicit Reader(std::string_view bytes) : in_(bytes) {}

    Document Run() {
        // This base state lies below the document's own group, so the stack is never empty and
        // holds two states while only that group is open.
        states_.push_back(State{});
        while (pos_ < in_.size() && !ended_) Step();
        // The last paragraph needs no closing \par. Input that breaks off early still gives what
        // was read, and the result has at least one paragraph.
        EndParagraph();
        return std::move(document_);
    }

private:
    State& Current() { return states_.back(); }

    void Step() {
        const char c = in_[pos_++];
        if (c == '{') return Open();
        if (c == '}') return Close();
        if (c == '\\') return Control();
        if (c == '\r' || c == '\n') return;
        Character(c);
    }

    void Open() {
        // Groups beyond the limit are only counted, and their content is read with the state of
        // the deepest stored group.
        if (states_.size() >= kMaxDepth) {
            ++overflow_;
            return;
        }
        // The new group starts as a copy of the one around it.
        states_.push_back(Current());
        ignorable_ = false;
    }

    void Close() {
        // Uncounted first, so that the closing braces of groups that were never stored do not pop
        // states belonging to outer groups.
        if (overflow_ > 0) {
            --overflow_;
            return;
        }
        // A stray closing brace must not remove the base state.
        if (states_.size() <= 1) return;
        // The document's own group ends: what follows it is no part of the document.
        if (states_.size() == 2) {
            // The alignment is taken before the pop. Afterwards the base state is current, and its
            // left alignment would replace that of the last paragraph.
            paragraph_.align = Current().align;
            ended_ = true;
        }
        const State closed = Current();
        states_.pop_back();
        // A group nested in a picture closes without ending it, because its parent is still
        // reading the picture; only the brace that leaves the picture stores it.
        if (closed.destination == Destination::Picture && Current().destination != Destination::Picture)
            EndPicture(closed);
    }

    void Control() {
        // A lone backslash at the end of the input is ignored; this check also lets Symbol read
        // one character without testing again.
        if (pos_ >= in_.size()) return;
        const char c = in_[pos_];
        if (!std::isalpha(static_cast<unsigned char>(c))) return Symbol();
        std::string word;
        // Reads a control word and its number: "\fs24 Hi" gives the word "fs" and the number 24,
        // and "Hi" stays as text.
        while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_])) && word.size() < 32)
            word += in_[pos_++];
        std::optional<int> param;
        bool negative = false;
        if (pos_ < in_.size() && in_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        long value = 0;
        int digits = 0;
        while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
            // Only the first nine digits count, which keeps the value within an int; the remaining
            // digits are still consumed so that they do not turn into text.
            if (digits++ < 9) value = value * 10 + (in_[pos_] - '0');
            ++pos_;
        }
        if (digits > 0) param = static_cast<int>(negative ? -value : value);
        // One blank after a control word belongs to the word; a second one is text.
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
        Word(word, param);
    }

    void Symbol() {
        const char c = in_[pos_++];
        switch (c) {
            case '\'': {
                const int high = pos_ < in_.size() ? HexValue(in_[pos_]) : -1;
                const int low = pos_ + 1 < in_.size() ? HexValue(in_[pos_ + 1]) : -1;
                // Without two hex digits the escape is dropped and what follows is read as
                // ordinary input.
                if (high < 0 || low < 0) return;
                pos_ += 2;
                // "\'e9" gives 14 * 16 + 9 = 233, a single byte of text, which also counts as a
                // single character when fallback text is skipped.
                return Character(static_cast<char>(high * 16 + low));
            }
            case '*':
                // Marks the next control word as the start of a destination that readers may
                // ignore if they don't know it.
                ignorable_ = true;
                return;
            case '~':
                return Character('\xA0');
            case '_':
                return Character('-');
            case '\r':
            case '\n':
                // A backslash before a line break means the same as \par, whereas a bare line
                // break is ignored.
                return Word("par", std::nullopt);
            case '\\':
            case '{':
            case '}':
                return Character(c);
            default:
                return;
        }
    }

    void Word(const std::string& word, std::optional<int> param) {
        State& state = Current();
        // A switch without a number or with a non-zero one turns on: \b and \b1 start bold, \b0
        // ends it.
        const bool on = !param || *param != 0;
        if (ignorable_) {
            ignorable_ = false;
            // In text, a destination marked with \* is skipped, except shppict, whose group holds
            // a picture to be read.
            if (word != "shppict" && state.destination == Destination::Text) state.destination = Destination::Skip;
            if (state.destination == Destination::Skip) return;
        }
        if (state.destination == Destination::Skip) return;
        // The skip is set on the current group's state, so it covers the rest of that group and
        // the groups inside it and ends with its closing brace.
        if (kSkipped.count(word) != 0) {
            state.destination = Destination::Skip;
            return;
        }
        // The content around these words is still read, but the document is flagged as not fully
        // represented.
        if (kPartial.count(word) != 0) document_.partial = true;
        if (state.destination == Destination::Picture) return PictureWord(word, param);
        // The order matters for underlining: "ulnone" is tested before the general test for words
        // starting with "ul", which would otherwise switch underlining on. Justified text is
        // treated as left-aligned, and page and section breaks simply end the paragraph. Unknown
        // words fall through without effect.
        if (word == "fonttbl") state.destination = Destination::FontTable;
        else if (word == "colortbl") state.destination = Destination::ColourTable;
        else if (word == "pict") StartPicture();
        else if (word == "f") FontWord(param.value_or(0));
        else if (word == "deff") defaultFont_ = param.value_or(0);
        else if (word == "red" || word == "green" || word == "blue") ColourWord(word, param.value_or(0));
        else if (word == "fs") state.format.halfPoints = std::clamp(param.value_or(kDefaultHalfPoints), 1, 3276);
        else if (word == "b") state.format.bold = on;
        else if (word == "i") state.format.italic = on;
        else if (word == "ul") state.format.underline = on;
        else if (word == "ulnone") state.format.underline = false;
        else if (word.size() > 2 && word.compare(0, 2, "ul") == 0) state.format.underline = true;
        else if (word == "strike") state.format.strike = on;
        else if (word == "cf") state.format.colour = ColourAt(param.value_or(0));
        else if (word == "plain") Plain(state);
        else if (word == "pard") state.align = Align::Left;
        else if (word == "ql" || word == "qj") state.align = Align::Left;
        else if (word == "qc") state.align = Align::Centre;
        else if (word == "qr") state.align = Align::Right;
        else if (word == "par" || word == "page" || word == "sect") EndParagraph();
        else if (word == "line") Text("\n");
        else if (word == "tab") Text("\t");
        else if (word == "uc") state.skipAfterUnicode = std::clamp(param.value_or(1), 0, 10);
        else if (word == "u") Unicode(param.value_or('?'));
        else if (word == "bin") Binary(param.value_or(0));
    }

    void Plain(State& state) {
        state.format = CharFormat{};
        // Resets the character formatting to 12 points and the default font; alignment belongs to
        // the paragraph and is left to \pard.
        state.format.halfPoints = kDefaultHalfPoints;
        state.font = -1;
    }

    void FontWord(int number) {
        // The same word has two uses: inside the font table it starts an entry, so "{\f0 Arial;}"
        // names font 0, and elsewhere it selects a font for the text that follows.
        if (Current().destination == Destination::FontTable) {
            tableFont_ = number;
            fontName_.clear();
        } else {
            Current().font = number;
        }
    }

    void ColourWord(const std::string& word, int value) {
        if (Current().destination != Destination::ColourTable) return;
        const int part = std::clamp(value, 0, 255);
        // A colour holds red in the lowest byte, then green, then blue. Each word replaces only
        // its own byte: red 255 and green 128 give 0x0080FF.
        if (word == "red") colour_ = (colour_ & 0xFFFF00) | static_cast<win::COLORREF>(part);
        if (word == "green") colour_ = (colour_ & 0xFF00FF) | static_cast<win::COLORREF>(part << 8);
        if (word == "blue") colour_ = (colour_ & 0x00FFFF) | static_cast<win::COLORREF>(part << 16);
    }

    win::COLORREF ColourAt(int index) const {
        // The lookup happens when \cf is read, so the colour table must come before the text that
        // uses it. An index outside the table gives 0, which is black.
        return index >= 0 && static_cast<std::size_t>(index) < colours_.size() ? colours_[index] : 0;
    }

    void Unicode(int code) {
        // Rich text writes codes above 32767 as negative numbers: -4064 becomes 61472.
        const char16_t wide = static_cast<char16_t>(code < 0 ? code + 65536 : code);
        Character(win::WideToCp1252(wide));
        skipChars_ = Current().skipAfterUnicode;
    }

    void Binary(int count) {
        document_.partial = true;
        // The raw bytes are jumped over, because braces or backslashes among them would be read as
        // markup. A negative count skips nothing, and a count that is too large stops at the end
        // of the input.
        pos_ = std::min(in_.size(), pos_ + static_cast<std::size_t>(std::max(count, 0)));
    }

    void Character(char c) {
        if (skipChars_ > 0) {
            --skipChars_;
            return;
        }
        State& state = Current();
        switch (state.destination) {
            case Destination::Text:
                return Text(std::string(1, c));
            case Destination::FontTable:
                if (c == ';') {
                    // A semicolon ends the entry; a name that no \f number came before is not
                    // stored.
                    if (tableFont_ >= 0) fonts_[tableFont_] = Trimmed(fontName_);
                    fontName_.clear();
                } else if (static_cast<unsigned char>(c) >= 0x20) {
                    fontName_ += c;
                }
                return;
            case Destination::ColourTable:
                if (c == ';') {
                    // Each semicolon adds one entry, so the usual leading one makes entry 0 black,
                    // and the colour starts again from 0 for the next entry.
                    colours_.push_back(colour_);
                    colour_ = 0;
                }
                return;
            case Destination::Picture:
                // Line breaks and blanks between the digits are dropped; the digits are paired
                // into bytes when the picture ends.
                if (HexValue(c) >= 0) hex_ += c;
                return;
            case Destination::Skip:
                return;
        }
    }

    static std::string Trimmed(const std::string& text) {
        const std::size_t first = text.find_first_not_of(' ');
        if (first == std::string::npos) return {};
        return text.substr(first, text.find_last_not_of(' ') - first + 1);
    }

    CharFormat Resolved(const State& state) const {
        CharFormat format = state.format;
        // The font is looked up when text is added: the chosen one, else the document's default,
        // and "Times New Roman" when the table has no name for that number.
        const int number = state.font >= 0 ? state.font : defaultFont_;
        const auto found = fonts_.find(number);
        format.font = found != fonts_.end() && !found->second.empty() ? found->second : kDefaultFont;
        return format;
    }

    void Text(const std::string& text) {
        // Tabs and line breaks arrive here without passing through Character, so this keeps them
        // out of the font and colour tables.
        if (Current().destination != Destination::Text) return;
        const CharFormat format = Resolved(Current());
        std::vector<Rtf::Run>& runs = paragraph_.runs;
        // Characters come in one at a time; joining equal formatting keeps a stretch of text in
        // one run. A picture always separates the runs around it.
        if (!runs.empty() && !runs.back().picture && runs.back().format == format) runs.back().text += text;
        else runs.push_back(Rtf::Run{text, format, std::nullopt});
    }

    void EndParagraph() {
        // A paragraph takes the alignment in force where it ends. Once the document's group has
        // closed, Close has already set it.
        if (!ended_) paragraph_.align = Current().align;
        document_.paragraphs.push_back(std::move(paragraph_));
        // The moved-from paragraph is replaced, so the next one starts with no runs and default
        // alignment.
        paragraph_ = Paragraph{};
    }

    void StartPicture() {
        Current().destination = Destination::Picture;
        // Everything gathered for an earlier picture is cleared, so a missing size or scale does
        // not take over the previous picture's values.
        picture_ = Picture{};
        goal_ = {0, 0};
        scale_ = {100, 100};
        hex_.clear();
    }

    // A goal size in twips scaled by its percentage, at most the largest picture.
    static int Scaled(int goal, int percent) {
        // No size given, or a negative one, stays 0. Otherwise a goal of 2880 twips at 50 percent
        // gives 1440, one inch; the product is formed in a wider type so that it cannot overflow
        // an int.
        if (goal <= 0) return 0;
        return static_cast<int>(std::min<long long>(static_cast<long long>(goal) * percent / 100, kMaxPictureTwips));
    }

    void PictureWord(const std::string& word, std::optional<int> param) {
        // The two kept kinds are tested first, because their names contain "blip" too and would
        // otherwise end up as "other".
        if (word == "pngblip") picture_.kind = "png";
        else if (word == "jpegblip") picture_.kind = "jpeg";
        else if (word == "picwgoal") goal_.cx = param.value_or(0);
        else if (word == "pichgoal") goal_.cy = param.value_or(0);
        else if (word == "picscalex") scale_.cx = std::clamp(param.value_or(100), 1, 1000);
        else if (word == "picscaley") scale_.cy = std::clamp(param.value_or(100), 1, 1000);
        else if (word == "bin") Binary(param.value_or(0));
        else if (word.find("blip") != std::string::npos || word == "wmetafile" || word == "macpict" ||
                 word == "dibitmap" || word == "wbitmap")
            picture_.kind = "other";
    }

    void EndPicture(const State& closed) {
        // Only PNG and JPEG pictures are kept; anything else, including a picture that names no
        // kind, is left out and the document is marked as partial.
        if (picture_.kind != "png" && picture_.kind != "jpeg") {
            document_.partial = true;
            return;
        }
        picture_.widthTwips = Scaled(goal_.cx, scale_.cx);
        picture_.heightTwips = Scaled(goal_.cy, scale_.cy);
        // An odd digit at the end is no whole byte and is dropped.
        for (std::size_t i = 0; i + 1 < hex_.size(); i += 2)
            picture_.bytes += static_cast<char>(HexValue(hex_[i]) * 16 + HexValue(hex_[i + 1]));
        // A picture becomes a run without text, formatted by the state of the group that just
        // closed.
        paragraph_.runs.push_back(Rtf::Run{"", Resolved(closed), picture_});
        hex_.clear();
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    std::vector<State> states_;
    // Number of open groups that have no state of their own.
    std::size_t overflow_ = 0;
    // True from \* until the next control word or opening brace.
    bool ignorable_ = false;
    bool ended_ = false;
    int skipChars_ = 0;
    Document document_;
    Paragraph paragraph_;
    std::map<int, std::string> fonts_;
    int defaultFont_ = 0;
    // The font table entry being read, or -1 before the first one.
    int tableFont_ = -1;
    std::string fontName_;
    std::vector<win::COLORREF> colours_;
    win::COLORREF colour_ = 0;
    Picture picture_;
    win::SIZE goal_{0, 0};
    win::SIZE scale_{100, 100};  // percentages
    std::string hex_;
};

std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // Compared as unsigned, because a plain char may be negative for bytes from 0x80 up. Those
        // bytes are written as escapes, which keeps the output pure ASCII: 233 becomes "\'e9".
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
        } else if (c == '\t') {
            // The blank ends the control word; without it a letter that follows would become part
            // of the word.
            out += "\\tab ";
        } else if (c == '\n') {
            out += "\\line ";
        } else if (u < 0x20 || u >= 0x80) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\'%02x", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

template <class T>
std::size_t IndexOf(std::vector<T>& list, const T& value) {
    // Numbers follow the order of first use, so a value that is already listed keeps the number
    // written for it before.
    const auto found = std::find(list.begin(), list.end(), value);
    if (found != list.end()) return static_cast<std::size_t>(found - list.begin());
    list.push_back(value);
    return list.size() - 1;
}

std::string RunText(const Run& run, std::vector<std::string>& fonts, std::vector<win::COLORREF>& colours) {
    const CharFormat& f = run.format;
    // Each run is a group of its own, so its formatting ends with its brace and only what differs
    // from the plain state has to be written.
    std::string out = "{\\f" + std::to_string(IndexOf(fonts, f.font)) + "\\fs" + std::to_string(f.halfPoints);
    if (f.bold) out += "\\b";
    if (f.italic) out += "\\i";
    if (f.underline) out += "\\ul";
    if (f.strike) out += "\\strike";
    // Entry 0 of the written colour table is empty, so the first collected colour becomes \cf1.
    // Black needs no entry.
    if (f.colour != 0) out += "\\cf" + std::to_string(IndexOf(colours, f.colour) + 1);
    out += ' ';
    if (run.picture) {
        const Picture& p = *run.picture;
        // The size already includes the scaling, so no scale words are written and reading the
        // picture back does not scale it twice.
        out += "{\\pict\\" + p.kind + "blip\\picwgoal" + std::to_string(p.widthTwips) + "\\pichgoal" +
               std::to_string(p.heightTwips) + "\n";
        static const char* kHex = "0123456789abcdef";
        for (std::size_t i = 0; i < p.bytes.size(); ++i) {
            const unsigned char u = static_cast<unsigned char>(p.bytes[i]);
            out += kHex[u >> 4];
            out += kHex[u & 15];
            // Breaks the line after every 64 bytes, that is 128 digits; the reader ignores these
            // breaks.
            if (i % 64 == 63) out += '\n';
        }
        out += '}';
    }
    return out + Escaped(run.text) + "}";
}

}  // namespace

std::optional<Document> Read(std::string_view bytes) {
    // Only this signature is required, at the very first byte. Input that passes always yields a
    // document, however damaged the rest may be.
    if (bytes.substr(0, 5) != "{\\rtf") return std::nullopt;
    return Reader(bytes).Run();
}

std::string Write(const Document& document) {
    std::vector<std::string> fonts;
    std::vector<win::COLORREF> colours;
    // The body is built first, because writing the runs fills the font and colour lists that the
    // header in front of it needs.
    std::string body;
    for (std::size_t i = 0; i < document.paragraphs.size(); ++i) {
        const Paragraph& paragraph = document.paragraphs[i];
        // \par stands between paragraphs and not after the last, since the reader closes the last
        // one itself: three paragraphs take two marks and read back as three. A document without
        // paragraphs reads back as one empty paragraph.
        if (i > 0) body += "\\par\n";
        body += paragraph.align == Align::Centre  ? "\\pard\\qc "
                : paragraph.align == Align::Right ? "\\pard\\qr "
                                                  : "\\pard\\ql ";
        for (const Run& run : paragraph.runs) body += RunText(run, fonts, colours);
    }
    // The code page matches the single-byte text the reader produces, so escaped bytes keep their
    // meaning.
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (std::size_t i = 0; i < fonts.size(); ++i)
        out += "{\\f" + std::to_string(i) + "\\fnil " + Escaped(fonts[i]) + ";}";
    // The lone semicolon is the empty entry 0 that the colour numbers of the runs allow for.
    out += "}\n{\\colortbl ;";
    for (const win::COLORREF c : colours)
        out += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
               std::to_string((c >> 16) & 0xFF) + ";";
    return out + "}\n" + body + "\n}\n";
}

std::string PlainText(const Document& document) {
    std::string out;
    for (const Paragraph& paragraph : document.paragraphs) {
        for (const Run& run : paragraph.runs) out += run.text;
        // Every paragraph ends in a line break, the last one too. A \line inside a paragraph stays
        // a bare "\n", and pictures that were read add nothing, as their runs hold no text.
        out += "\r\n";
    }
    return out;
}

}  // namespace Rtf
