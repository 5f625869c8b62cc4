/*
 * Turns tagged print text into WordprocessingML and puts the parts of a .docx package together,
 * all as strings in memory. A writer walks the text once, tag by tag, keeping the stack of open
 * elements, the open paragraph and the outline numbering as its state. Paragraphs name their style
 * by tag, so the body and the style part must come from the same format table. Section properties
 * refer to headers and footers by relationship ids that the package derives from the part names. A
 * finished document part can be split again, which relies on the exact opening and closing strings
 * written here.
 */
#include "explorer/printing/DocxConvert.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "libs/prep/shared/outline_number.h"
#include "platform/cp1252.h"
#include "platform/text.h"

namespace Docx {

namespace {

// The length a header or footer line may have over its three parts together; FitLine cuts and
// centres by it.
constexpr std::size_t kLineChars = 75;
constexpr const char* kNamespaces =
    " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
constexpr const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* kBodyOpen = "<w:body>";
// SplitDocument finds the end of a body by this text, so SectionProperties must go on opening with
// exactly the same characters.
constexpr const char* kFinalSection = "<w:sectPr>";

// Text as element content: Windows-1252 to UTF-8 with the five XML escapes.
std::string Escaped(std::string_view text) {
    // XML 1.0 does not allow control characters other than tab and the line ends, so bytes below
    // 32 go, tab excepted. The cast matters: where char is signed, the bytes above 127 would
    // compare as negative and be lost.
    std::string kept;
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 32 || c == '\t') kept += c;
    return win::Cp1252ToUtf8(win::XmlEscaped(kept));
}

// A run of text, its tabs as tab elements.
std::string Run(std::string_view text, const std::string& properties) {
    std::string out;
    std::size_t start = 0;
    // The bound includes the size because a tab at the very end leaves start there; the piece is
    // then empty and the loop breaks. "a", tab, "b" gives three runs, and an empty text gives
    // none.
    while (start <= text.size()) {
        const std::size_t tab = text.find('\t', start);
        const std::string_view piece =
            text.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        // Without xml:space="preserve" Word would drop the spaces at the ends of a piece.
        if (!piece.empty())
            out += "<w:r>" + properties + "<w:t xml:space=\"preserve\">" + Escaped(piece) + "</w:t></w:r>";
        if (tab == std::string_view::npos) break;
        out += "<w:r>" + properties + "<w:tab/></w:r>";
        start = tab + 1;
    }
    return out;
}

// The first format of exactly this name, or null for a tag the table does not define. The pointer
// goes into the caller's table and lives no longer than it.
const tagformat::TagFormat* FormatOf(const tagformat::TagFormatTable& styles, const std::string& name) {
    for (int i = 0; i < styles.count; ++i)
        if (name == styles.formats[i].name) return &styles.formats[i];
    return nullptr;
}

// The run properties of a tag, in the order the schema gives them; struck through within
// deleted text, as on paper.
std::string FontProperties(const tagformat::TagFormat& format, bool deleted = false) {
    std::string out;
    // An inherited face is not written, so that the text falls back on the face of the Normal
    // style.
    if (format.font.lfFaceName[0] != '\0' && (format.formatFlags & tagformat::kFormatFaceInherited) == 0) {
        const std::string face = Escaped(format.font.lfFaceName);
        out += "<w:rFonts w:ascii=\"" + face + "\" w:hAnsi=\"" + face + "\" w:cs=\"" + face + "\"/>";
    }
    if (format.font.lfWeight >= 700 || (format.formatFlags & tagformat::kStyleBold) != 0) out += "<w:b/>";
    if (format.font.lfItalic != 0 || (format.formatFlags & tagformat::kStyleItalic) != 0) out += "<w:i/>";
    if (format.font.lfStrikeOut != 0 || deleted) out += "<w:strike/>";
    // w:sz counts half points and the height may carry a sign, so a height of -12 is written as
    // 24.
    if (format.font.lfHeight != 0)
        out += "<w:sz w:val=\"" + std::to_string(2 * std::abs(format.font.lfHeight)) + "\"/>";
    if (format.font.lfUnderline != 0 || (format.formatFlags & tagformat::kStyleUnderline) != 0)
        out += "<w:u w:val=\"single\"/>";
    if ((format.kindFlags & tagformat::kKindSuperscript) != 0) out += "<w:vertAlign w:val=\"superscript\"/>";
    if ((format.kindFlags & tagformat::kKindSubscript) != 0) out += "<w:vertAlign w:val=\"subscript\"/>";
    return out;
}

std::string Justification(std::uint32_t flags) {
    // Justify counts only with all of its bits set, so the whole mask is compared, and before the
    // others; flags that hold just a part of it go on to the two tests below.
    if ((flags & tagformat::kFormatJustify) == tagformat::kFormatJustify) return "<w:jc w:val=\"both\"/>";
    if ((flags & tagformat::kFormatCentred) != 0) return "<w:jc w:val=\"center\"/>";
    if ((flags & tagformat::kFormatRight) != 0) return "<w:jc w:val=\"right\"/>";
    return {};
}

// Elements whose content a published document leaves out: what the print leaves out (the
// other units, and notes, revisions or dates when the job hides them), and the table text
// a Word table stands for.
bool Hidden(const std::string& name, const tagformat::TagFormat* format) {
    return name == "TAB" || (format != nullptr && (format->formatFlags & tagformat::kFormatHidden) != 0);
}

// The print file's own marks: a line break and a tab.
constexpr char kLineBreak = 20;
constexpr char kPrintTab = 19;
constexpr std::string_view kBreakTag = "<BRK/>";

// One tag as read. The text is a view into the document being walked, from "<" to ">", and is
// valid only while that string lives.
struct Tag {
    std::string name;
    bool closing = false;
    bool empty = false;
    std::string_view text;
};

// Expects the text from "<" through ">". "</PRT>" gives the name PRT and closing; "<BRK/>" gives
// BRK and empty, as the character before ">" is a slash.
Tag ReadTag(std::string_view text) {
    Tag tag;
    tag.text = text;
    std::size_t i = 1;
    if (i < text.size() && text[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const std::size_t end = text.find_first_of(" />\t\r\n", i);
    tag.name = std::string(text.substr(i, end - i));
    tag.empty = text.size() >= 2 && text[text.size() - 2] == '/';
    return tag;
}

// A null format is of no kind, so the result of FormatOf can be passed on unchecked.
bool IsKind(const tagformat::TagFormat* format, std::uint32_t kind) {
    return format != nullptr && (format->kindFlags & kind) != 0;
}

// The walk of a tagged text that writes the paragraphs. As on paper, a line ends only at a
// line break (the marker or <BRK/>), a page break or a table: one paragraph per printed
// line, an empty one for each empty printed line.
class BodyWriter {
public:
    // The three arguments are kept as references and must outlive the writer. The mode is set
    // here, but numbers come only once Element has met the tag that enables them.
    BodyWriter(const ConvertOptions& options, const tagformat::TagFormatTable& styles, const TableSource& tables)
        : options_(options), styles_(styles), tables_(tables) {
        numbering_.mode = options.alphanumeric ? qmprep::kAutoNumberAlphanumeric : qmprep::kAutoNumberDecimal;
    }

    std::string Write(const std::string& text) {
        const std::string_view all(text);
        std::size_t pos = text.find('<');
        if (pos != std::string::npos) Text(all.substr(0, pos));
        while (pos != std::string::npos) {
            // A "<" that no ">" follows ends the walk; the paragraph then open is still closed
            // below.
            const std::size_t close = text.find('>', pos);
            if (close == std::string::npos) break;
            // The text after the tag goes along because Element must look ahead for an end tag
            // before it leaves an element out.
            Element(ReadTag(all.substr(pos, close - pos + 1)), all.substr(close + 1));
            const std::size_t next = text.find('<', close + 1);
            Text(all.substr(close + 1, next == std::string::npos ? std::string::npos : next - close - 1));
            pos = next;
        }
        // The last line need not end with a line break, so its paragraph may still be open.
        EndParagraph();
        return out_;
    }

private:
    void Element(const Tag& tag, std::string_view rest) {
        // Comments, declarations and processing instructions leave no trace in the body.
        if (tag.name.empty() || tag.name[0] == '!' || tag.name[0] == '?') return;
        // Inside a left-out element only tags of its own name matter. They are counted so that a
        // nested one does not end the skipping early: start, start, end, end takes the depth 1, 2,
        // 1, 0. The end tag that brings it to 0 is used up here and pops nothing, as its start was
        // never pushed.
        if (skipDepth_ > 0) {
            if (tag.name == skipName_ && !tag.empty) skipDepth_ += tag.closing ? -1 : 1;
            return;
        }
        if (tag.text == kBreakTag) return LineBreak();
        const tagformat::TagFormat* format = FormatOf(styles_, tag.name);
        // Numbering is on from this tag onwards; parts that started before it stay as they were.
        // The tag itself is then handled like any other.
        if (tag.name == "MTA" && tag.text.find("\"AUTONUMBER\" CONTENT=\"TRUE\"") != std::string_view::npos)
            numbering_.enabled = 1;
        // An EMPTY tag of the definitions ends where it stands, with or without its "/".
        if (tag.empty || IsKind(format, tagformat::kKindEmpty)) {
            // The end tag of an EMPTY element is dropped without a pop, since its start put
            // nothing on the stack.
            if (!tag.closing) Empty(tag.name, format);
            return;
        }
        if (!tag.closing && tag.name == "TAB" && tables_) {
            // A Word table needs a paragraph after it.
            EndParagraph();
            // Tables are numbered from 1 in the order they are met, and the source is asked by
            // that number. The element's own text is then skipped by the test that follows.
            out_ += tables_(++tableCount_, HeaderRowsOf(tag.text)) + "<w:p/>";
            // The line break that ends the table's line must not add an empty paragraph of its
            // own.
            afterBreak_ = false;
        }
        // An element left out whose end never comes is printed, so it is written too.
        if (!tag.closing && Hidden(tag.name, format) && rest.find("</" + tag.name + ">") != std::string_view::npos) {
            skipName_ = tag.name;
            skipDepth_ = 1;
            return;
        }
        const bool part = tag.name == "PRT";
        // The closing parenthesis is written before the pop, so that it still takes the format of
        // the ENG element. The pop does not compare names: it relies on start and end tags coming
        // in pairs.
        if (tag.closing) {
            if (part || tag.name == "SPT") qmprep::NextOutlineNumber(part, true, &numbering_);
            if (options_.units == Units::Both && tag.name == "ENG") AddText(")");
            if (!stack_.empty()) stack_.pop_back();
            return;
        }
        // Pushed before anything is written for the element, so that its opening parenthesis
        // already takes its format.
        stack_.push_back(tag.name);
        // An element with margins of its own that starts within a line stands apart on
        // paper, at its margin: a tab keeps it apart here.
        if (open_ && format != nullptr && (format->formatFlags & tagformat::kFormatMargins) != 0) tab_ = true;
        // A number is held in the prefix until the next text and not written at once. Empty lines
        // in between therefore stay empty, and the numbers of a part and a subpart that start
        // together are joined in order.
        if ((part || tag.name == "SPT") && qmprep::NextOutlineNumber(part, false, &numbering_) == 1)
            prefix_ += numbering_.display;
        if (options_.units == Units::Both && tag.name == "ENG") AddText("(");
    }

    void Empty(const std::string& name, const tagformat::TagFormat* format) {
        if (name == "BRK") return LineBreak();
        // The page break gets a paragraph of its own, and a line break directly after it adds no
        // empty one.
        if (name == "PGE" || IsKind(format, tagformat::kKindPageBreak)) {
            EndParagraph();
            out_ += "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
            afterBreak_ = false;
            return;
        }
        if (IsKind(format, tagformat::kKindEntity)) AddText(format->entityText);
    }

    // The end of a printed line: its paragraph, or an empty one when the line held nothing.
    void LineBreak() {
        // Text followed by three breaks gives its own paragraph and two empty ones: the first
        // break only closes the line. The flag starts out true, so a break at the very beginning
        // of the text also counts as an empty line.
        if (open_) EndParagraph();
        else if (afterBreak_) out_ += "<w:p/>";
        afterBreak_ = true;
    }

    void Text(std::string_view raw) {
        if (skipDepth_ > 0) return;
        std::string text;
        for (const char c : raw) {
            if (c == kLineBreak) {
                // The words gathered so far belong to the line that ends here, so they are written
                // before the break.
                Words(text);
                text.clear();
                LineBreak();
            } else if (c != '\r' && c != '\n') {
                text += c == kPrintTab ? '\t' : c;
            }
        }
        Words(text);
    }

    void Words(const std::string& text) {
        // Blanks between tags must not open a paragraph, while within an open line they are part
        // of the text. The test comes before entities are decoded, so a blank given as an entity
        // does open one.
        if (!open_ && text.find_first_not_of(" \t") == std::string::npos) return;
        AddText(tagformat::DecodeEntities(text));
    }

    void AddText(const std::string& text) {
        // Comes first because it sets the style that the element is compared with below.
        if (!open_) StartParagraph();
        std::string properties;
        const bool deleted = InsideDeleted();
        const tagformat::TagFormat* format = stack_.empty() ? nullptr : FormatOf(styles_, stack_.back());
        // Text of the paragraph's own element needs no run properties, as the paragraph style
        // brings them. They are written for text of another element, and for deleted text, whose
        // strike the style does not hold.
        if (format != nullptr && (deleted || stack_.back() != style_))
            properties = "<w:rPr>" + FontProperties(*format, deleted) + "</w:rPr>";
        else if (deleted) properties = "<w:rPr><w:strike/></w:rPr>";
        if (properties == "<w:rPr></w:rPr>") properties.clear();
        // The order is the tab that sets the element apart, then its number, then the text. Both
        // are used up by this run.
        out_ += Run((tab_ ? "\t" : "") + prefix_ + text, properties);
        prefix_.clear();
        tab_ = false;
    }

    // Looks through all open elements, since the deleted one may lie further out than the element
    // the text stands in.
    bool InsideDeleted() const {
        for (const std::string& name : stack_)
            if (IsKind(FormatOf(styles_, name), tagformat::kKindDeleted)) return true;
        return false;
    }

    // A paragraph takes the style of the element its first text stands in.
    void StartParagraph() {
        open_ = true;
        style_.clear();
        out_ += "<w:p>";
        // Only a tag with a format is named, because StylesXml writes styles for those alone.
        if (!stack_.empty() && FormatOf(styles_, stack_.back()) != nullptr) {
            style_ = stack_.back();
            out_ += "<w:pPr><w:pStyle w:val=\"" + style_ + "\"/></w:pPr>";
        }
    }

    // Does nothing when no paragraph is open, so callers need not ask. A waiting tab is dropped,
    // as the next paragraph starts at its own margin, but a waiting number is kept for the next
    // text.
    void EndParagraph() {
        if (!open_) return;
        out_ += "</w:p>";
        open_ = false;
        tab_ = false;
    }

    // HEADERROWS of a TAB start tag, quoted or bare: 1 when missing, at most 8.
    static int HeaderRowsOf(std::string_view tag) {
        const std::size_t at = tag.find("HEADERROWS=");
        if (at == std::string_view::npos) return 1;
        // 11 is the length of "HEADERROWS=".
        std::size_t digits = at + 11;
        while (digits < tag.size() && (tag[digits] == '"' || tag[digits] == '\'' || tag[digits] == ' ')) ++digits;
        // Reading stops at the first character that is no digit, so a closing quote does no harm.
        // A value without a number counts as 0, unlike a missing HEADERROWS, and 12 is brought
        // down to 8.
        const int rows = std::atoi(std::string(tag.substr(digits, 4)).c_str());
        return rows < 0 ? 0 : rows > 8 ? 8 : rows;
    }

    const ConvertOptions& options_;
    const tagformat::TagFormatTable& styles_;
    const TableSource& tables_;
    int tableCount_ = 0;
    // The names of the open elements, the innermost last; elements left out never get here.
    std::vector<std::string> stack_;
    std::string out_;
    std::string prefix_;
    // The style of the open paragraph, empty when its element has no format.
    std::string style_;
    std::string skipName_;
    int skipDepth_ = 0;
    bool open_ = false;
    // A tab is due before the next text of the open paragraph.
    bool tab_ = false;
    // The last line ended at a line break (an empty line then follows another break).
    bool afterBreak_ = true;
    qmprep::OutlineNumberState numbering_{};
};

// The three parts of a line, fitted to the line's characters.
std::vector<std::string> FitLine(const std::string& line, LineFit& fit) {
    std::vector<std::string> parts(3);
    std::size_t part = 0;
    for (const char c : line) {
        if (c == '|') {
            // A third bar ends the line: what follows it is dropped.
            if (++part == 3) break;
            continue;
        }
        parts[part] += c;
    }
    std::size_t total = parts[0].size() + parts[1].size() + parts[2].size();
    // The right part is cut first, then the centre, then the left. Parts of 40, 40 and 10
    // characters are 15 too long: the right one loses all 10, the centre the other 5, and 40, 35
    // and 0 remain.
    for (int i = 2; i >= 0 && total > kLineChars; --i) {
        const std::size_t cut = std::min(parts[i].size(), total - kLineChars);
        parts[i].resize(parts[i].size() - cut);
        total -= cut;
        fit.truncated = true;
    }
    if (!parts[1].empty()) {
        // A centre part of 15 characters should start at 30. A left part of 30 or more reaches
        // that place, and a right part of 30 or more reaches back to the centre's end, so either
        // marks the line as shifted.
        const std::size_t start = (kLineChars - parts[1].size()) / 2;
        if (parts[0].size() >= start || parts[2].size() >= kLineChars - start - parts[1].size()) fit.shifted = true;
    }
    return parts;
}

// A part of a header or footer line, {page} as a page number field.
std::string LineRuns(const std::string& text, const std::string& section) {
    std::string out;
    std::string rest = text;
    // The section name goes in before the fields are looked for, so it becomes part of the plain
    // text around them.
    for (std::size_t at = rest.find("{section}"); at != std::string::npos; at = rest.find("{section}"))
        rest.replace(at, 9, section);
    std::size_t start = 0;
    for (std::size_t at = rest.find("{page}"); at != std::string::npos; at = rest.find("{page}", start)) {
        out += Run(std::string_view(rest).substr(start, at - start), "");
        // The 1 is only the field's stored result; Word puts the real page number in its place.
        out += "<w:fldSimple w:instr=\" PAGE \"><w:r><w:t>1</w:t></w:r></w:fldSimple>";
        start = at + 6;
    }
    return out + Run(std::string_view(rest).substr(start), "");
}

std::string SectionProperties(const Section& section) {
    std::string out = "<w:sectPr>";
    // The name is used as a relationship id, so it must be the part's file name without its
    // extension, as PackageAround forms it.
    if (!section.header.empty()) out += "<w:headerReference w:type=\"default\" r:id=\"" + section.header + "\"/>";
    if (!section.footer.empty()) out += "<w:footerReference w:type=\"default\" r:id=\"" + section.footer + "\"/>";
    // Sizes are in twentieths of a point: 8.5 by 11 inches with margins of 1440, one inch. That
    // leaves 12240 - 2880 = 9360 for the text, which is where the right tab stop of headers and
    // footers stands.
    out +=
        "<w:pgSz w:w=\"12240\" w:h=\"15840\"/>"
        "<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" w:header=\"720\" "
        "w:footer=\"720\" w:gutter=\"0\"/>";
    if (section.startPage > 0) out += "<w:pgNumType w:start=\"" + std::to_string(section.startPage) + "\"/>";
    return out + "</w:sectPr>";
}

std::string Relationship(const std::string& id, const std::string& type, const std::string& target) {
    return "<Relationship Id=\"" + id +
           "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + type + "\" Target=\"" +
           target + "\"/>";
}

}  // namespace

std::string BodyXml(const std::string& tagged, const ConvertOptions& options, const tagformat::TagFormatTable& styles,
                    const TableSource& tables) {
    // A new writer for each text, so table numbers and paragraph numbers start afresh.
    return BodyWriter(options, styles, tables).Write(tagged);
}

std::string StylesXml(const tagformat::TagFormatTable& styles, const std::string& root) {
    std::string out = std::string(kXmlHead) + "<w:styles" + kNamespaces + ">";
    // The root element's font is the base font of the whole document, headers and
    // footers included, as on paper.
    const tagformat::TagFormat* base = FormatOf(styles, root);
    // When the table has no format for the root, Normal is still written, with empty run
    // properties, because the other styles are based on it.
    out +=
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
        "w:val=\"Normal\"/><w:rPr>" +
        (base != nullptr ? FontProperties(*base) : std::string()) + "</w:rPr></w:style>";
    for (int i = 0; i < styles.count; ++i) {
        const tagformat::TagFormat& format = styles.formats[i];
        const std::string name = Escaped(format.name);
        out += "<w:style w:type=\"paragraph\" w:customStyle=\"1\" w:styleId=\"" + name + "\"><w:name w:val=\"" + name +
               "\"/><w:basedOn w:val=\"Normal\"/><w:pPr>";
        // Margins are inches and Word counts 1440 to the inch, so 0.5 becomes 720; fractions are
        // cut off.
        if ((format.formatFlags & tagformat::kFormatMargins) != 0)
            out += "<w:ind w:left=\"" + std::to_string(static_cast<int>(format.leftMargin * 1440)) + "\" w:right=\"" +
                   std::to_string(static_cast<int>(format.rightMargin * 1440)) + "\"/>";
        out += Justification(format.formatFlags) + "</w:pPr><w:rPr>" + FontProperties(format) + "</w:rPr></w:style>";
    }
    return out + "</w:styles>";
}

std::string HeaderFooterXml(const char* kind, const std::vector<std::string>& lines, const std::string& section,
                            LineFit& fit) {
    std::string out = std::string(kXmlHead) + "<w:" + kind + kNamespaces + ">";
    for (const std::string& line : lines) {
        const std::vector<std::string> parts = FitLine(line, fit);
        // Both tabs are written even around empty parts, so the centre and right parts keep their
        // places. The stops at 4680 and 9360 are the middle and the end of the text width.
        out +=
            "<w:p><w:pPr><w:tabs><w:tab w:val=\"center\" w:pos=\"4680\"/><w:tab w:val=\"right\" w:pos=\"9360\"/>"
            "</w:tabs></w:pPr>" +
            LineRuns(parts[0], section) + "<w:r><w:tab/></w:r>" + LineRuns(parts[1], section) + "<w:r><w:tab/></w:r>" +
            LineRuns(parts[2], section) + "</w:p>";
    }
    return out + "</w:" + kind + ">";
}

std::string DocumentOpening() { return std::string(kXmlHead) + "<w:document" + kNamespaces + ">" + kBodyOpen; }

std::string SectionClosing(const std::vector<Section>& sections, std::size_t i) {
    // A section before the last ends with a paragraph that carries its properties; those of the
    // last stand directly in the body. With three sections, 0 and 1 give a paragraph and 2 ends
    // the document.
    if (i + 1 < sections.size()) return "<w:p><w:pPr>" + SectionProperties(sections[i]) + "</w:pPr></w:p>";
    return (sections.empty() ? SectionProperties(Section{}) : SectionProperties(sections.back())) +
           "</w:body></w:document>";
}

std::string HeaderFooterMember(const std::string& name) { return "word/" + name; }

Parts PackageAround(const std::vector<std::string>& headersAndFooters, const std::string& styles) {
    std::string types =
        std::string(kXmlHead) +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>";
    std::string rels = std::string(kXmlHead) +
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
                       Relationship("rIdStyles", "styles", "styles.xml");
    for (const std::string& name : headersAndFooters) {
        // The part's kind is told by its name alone: whatever does not begin with "header" is
        // declared as a footer.
        const bool header = name.rfind("header", 0) == 0;
        types += "<Override PartName=\"/word/" + name +
                 "\" ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.wordprocessingml." +
                 (header ? "header" : "footer") + "+xml\"/>";
        // The id is the name up to its first dot, so header1.xml is referred to as header1.
        rels += Relationship(name.substr(0, name.find('.')), header ? "header" : "footer", name);
    }
    types += "</Types>";
    rels += "</Relationships>";
    // Both grow with the parts named and stay while the archive is written: without the
    // room their growing left over.
    types.shrink_to_fit();
    rels.shrink_to_fit();
    // The order matters: kDocumentPlace counts in this list and puts the document between the
    // package relationships and the document's own.
    Parts parts;
    parts.emplace_back("[Content_Types].xml", std::move(types));
    parts.emplace_back("_rels/.rels",
                       std::string(kXmlHead) +
                           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
                           Relationship("rIdDocument", "officeDocument", kDocumentPart) + "</Relationships>");
    parts.emplace_back("word/_rels/document.xml.rels", std::move(rels));
    parts.emplace_back("word/styles.xml", styles);
    return parts;
}

Parts Package(const std::vector<Section>& sections, const Parts& headersAndFooters, const std::string& styles) {
    std::string document = DocumentOpening();
    for (std::size_t i = 0; i < sections.size(); ++i) {
        document += sections[i].body;
        document += SectionClosing(sections, i);
    }
    // Without sections the loop writes no closing, and the part would lack its end.
    if (sections.empty()) document += SectionClosing(sections, 0);
    std::vector<std::string> names;
    for (const auto& [name, content] : headersAndFooters) names.push_back(name);
    Parts around = PackageAround(names, styles);
    Parts parts;
    parts.reserve(around.size() + 1 + headersAndFooters.size());
    // Runs one step past the last part, so that the document would also find its place at the very
    // end of the list.
    for (std::size_t i = 0; i <= around.size(); ++i) {
        if (i == kDocumentPlace) parts.emplace_back(kDocumentPart, std::move(document));
        if (i < around.size()) parts.push_back(std::move(around[i]));
    }
    for (const auto& [name, content] : headersAndFooters) parts.emplace_back(HeaderFooterMember(name), content);
    return parts;
}

bool SplitDocument(const std::string& document, std::string& body, std::int16_t& startPage) {
    const std::size_t open = document.find(kBodyOpen);
    // Searched from the end, so the properties of earlier sections stay within the body.
    const std::size_t final = document.rfind(kFinalSection);
    // On failure the body and the start page are left as the caller had them.
    if (open == std::string::npos || final == std::string::npos || final < open) return false;
    body = document.substr(open + std::strlen(kBodyOpen), final - open - std::strlen(kBodyOpen));
    // Starting at the final properties keeps an earlier section's start page from being taken. 22
    // is the length of the text searched for, so the number is read from just behind the quote.
    const std::size_t start = document.find("<w:pgNumType w:start=\"", final);
    startPage = start == std::string::npos ? 0 : static_cast<std::int16_t>(std::atoi(document.c_str() + start + 22));
    return true;
}

}  // namespace Docx
