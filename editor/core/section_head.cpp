/*
 * Recognizes and builds the head of a section file, in SGML or XML form. ParseSectionHead extracts
 * the root name, tag file and root tag and returns the offset at which the body starts, with 0 for
 * a head it does not accept. ParseFileHead adds the switch of the document to XML form. In the
 * other direction HeadText composes a head from the document's root name and options, and
 * XmlRootTag writes the schema name in the form the parser looks for.
 */
#include <cctype>

#include "editor/core/qm_editor_doc.h"
#include "platform/cp1252.h"

namespace editor {

namespace {

constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";

// The index also selects the entry of kTagFiles in ParseSectionHead, so both arrays must keep the
// same order. The comparison is exact, which is why the caller folds the case first.
int RootKind(std::string_view root) {
    for (int i = 0; i < 3; ++i) {
        if (root == kRootNames[i]) return i;
    }
    return -1;
}

// Whether the text from `at` is one tag on one line: its ">" comes before any other "<"
// or a CR, as the body reader reads a tag, so the root tag becomes the body's first entry.
bool IsOneTag(std::string_view head, std::size_t at) {
    std::size_t stop = head.find_first_of("<>\r", at + 1);
    return stop != std::string_view::npos && head[stop] == '>';
}

}  // namespace

std::string KnownTagFile(std::string_view name) {
    for (const char* known : kTagFiles) {
        // The table's own spelling is returned, not the caller's, so differently cased names give
        // one result.
        if (win::EqualNoCase(name, known)) return known;
    }
    return {};
}

int ParseSectionHead(std::string_view head, SectionHead& out) {
    // Fields may be partly filled when 0 is returned, so a caller must go by the offset and not by
    // `out`.
    out = SectionHead{};
    // The root tag must end within these 500 characters, or the head is not accepted.
    head = head.substr(0, 500);
    std::size_t rootAt = std::string_view::npos;
    if (head.substr(0, 10) == "<!DOCTYPE ") {
        std::size_t b1 = head.find(' ');
        std::size_t b2 = head.find(' ', b1 + 1);
        // In "<!DOCTYPE SEC SYSTEM ..." the spaces are at 9 and 13, which gives "SEC".
        if (b2 != std::string_view::npos) out.root = std::string(head.substr(b1 + 1, b2 - b1 - 1));
        std::size_t q1 = head.find('"');
        std::size_t q2 = q1 == std::string_view::npos ? q1 : head.find('"', q1 + 1);
        if (q2 != std::string_view::npos) out.tagFile = std::string(head.substr(q1 + 1, q2 - q1 - 1));
        std::size_t close = head.find('>');
        if (close != std::string_view::npos) rootAt = head.find('<', close);
    } else if (head.substr(0, 14) == "<?xml version=" || head.substr(0, 14) == "<?yml version=") {
        // The schema name "quillmark" + root + ".xsd"; the schema address may hold the
        // word too, so every occurrence is tried.
        std::size_t q = head.find("quillmark");
        // The word has 9 characters, the root 3 and ".xsd" 4, hence the offsets 9, 12 and 16. The
        // length test comes first so that substr never starts beyond the end, which would throw.
        while (q != std::string_view::npos &&
               (q + 16 > head.size() || !win::EqualNoCase(head.substr(q + 12, 4), ".xsd"))) {
            q = head.find("quillmark", q + 1);
        }
        if (q == std::string_view::npos) return 0;
        const std::string root = win::FoldCase(head.substr(q + 9, 3));
        int kind = RootKind(root);
        if (kind < 0) return 0;
        out.xml = true;
        out.root = root;
        out.tagFile = kTagFiles[kind];
        for (std::size_t at = head.find("<" + root); at != std::string_view::npos; at = head.find("<" + root, at + 1)) {
            // The root name has 3 characters, so the one after "<SEC" is at offset 4; checking it
            // passes over longer names such as "<SECTION>".
            char after = at + 4 < head.size() ? head[at + 4] : '\0';
            if ((after == ' ' || after == '>') && IsOneTag(head, at)) {
                rootAt = at;
                break;
            }
        }
    } else {
        return 0;
    }
    if (rootAt == std::string_view::npos || !IsOneTag(head, rootAt)) return 0;
    std::size_t end = head.find('>', rootAt);
    if (end == std::string_view::npos || end - rootAt >= 200) return 0;
    out.rootTag = std::string(head.substr(rootAt, end - rootAt + 1));
    // The root tag must be the root's own begin tag, so the body starts with it.
    const std::string start = "<" + out.root;
    // The character after the name must end it, so "<SECX>" is refused for the root "SEC".
    if (out.root.empty() || out.tagFile.empty() || out.rootTag.compare(0, start.size(), start) != 0 ||
        (out.rootTag[start.size()] != '>' && out.rootTag[start.size()] != ' ')) {
        return 0;
    }
    return static_cast<int>(rootAt);
}

int CQMEditorDoc::ParseFileHead(std::string_view head, SectionHead& out) {
    int offset = ParseSectionHead(head, out);
    // The form changes only for an accepted head, since out.xml may already be set when parsing
    // fails.
    if (offset > 0 && out.xml) SetXmlForm(true);
    return offset;
}

std::string CQMEditorDoc::XmlRootTag() const {
    const std::string root = RootName();
    // The schema address is joined directly to the file name, so it must bring its own separator.
    // Its length counts too: ParseSectionHead refuses a root tag whose ">" lies 200 or more
    // characters from its start.
    return "<" + root +
           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:noNamespaceSchemaLocation=\"" +
           Options().schemaAddress + "quillmark" + root + ".xsd\">";
}

std::string CQMEditorDoc::HeadText(bool xml, bool convertedFile) const {
    const std::string root = RootName();
    std::string head;
    if (xml) {
        head = std::string(kXmlDeclaration);
        if (root == "SEC" && Options().xmlUseXsl != 0) {
            head += "\r\n<?xml-stylesheet type=\"text/xsl\" href=\"" + Options().alternateDisplay + "\"?>\r\n";
        }
        // Only a converted file gets its root tag here; otherwise the head ends before it. The XML
        // form puts a line feed after the 0x14 byte, the SGML form does not.
        if (convertedFile) head += XmlRootTag() + "\x14\n";
    } else {
        head = "<!DOCTYPE " + root + " SYSTEM \"" + tagFile_ + "\">";
        if (convertedFile) head += "<" + root + ">\x14";
    }
    return head;
}

}  // namespace editor
