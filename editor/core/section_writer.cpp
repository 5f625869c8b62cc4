#include <algorithm>
#include <cstring>
#include <utility>

#include "editor/core/editor_app.h"
#include "editor/core/qm_editor_doc.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "tagformat/tag_definition_file.h"
#include "tagformat/tag_format.h"

namespace editor {

namespace {

constexpr std::size_t kTokenMax = 210;
constexpr std::string_view kEntityNames[] = {"amp;", "lt;", "gt;", "apos;", "quot;"};

bool IsWhite(char c) { return c == ' ' || (c >= 9 && c <= 13) || c == kTab || c == kLineBreak; }

bool IsBareTag(const StackEntry* e) { return e->tagDef != nullptr && e->IsPart(); }

bool IsInclude(const StackEntry* e) { return e->tagDef->Name() == "INC" || e->tagDef->Name() == "&INC"; }

// Whether the element of a marker (the enclosing one for an end marker) lies inside an
// unformatted table and not inside a section reference.
bool InsideTableNotReference(const StackEntry* e) {
    const StackEntry* element = e->IsEnd() ? (e->mate != nullptr ? e->mate->parent : nullptr) : e;
    bool table = false;
    for (const StackEntry* p = element; p != nullptr; p = p->parent) {
        if (p->IsSectionReference()) return false;
        if (p->IsTBL()) table = true;
    }
    return table;
}

bool IsBlankOrTab(char c) { return c == ' ' || c == kTab; }

bool EndsWord(char c, bool inReference) {
    return FindWordBreak(std::string_view(&c, 1), inReference) != std::string_view::npos;
}

// A token that ends in a blank or a tab mark becomes the piece the text holds there once it
// is written and read again: its tab marks and the tab marks and blanks right after it as
// blanks, one piece, and a line break right after a word's blanks with them. A tab mark is
// written as its blanks even where they pass the token size: kept as a mark there, it would
// be read again in a token that the blanks before it move, where it fits and becomes blanks.
// The bytes taken past the token.
std::size_t TakeTabRun(std::string_view after, std::string& piece, std::size_t tabs) {
    if (piece.empty() || !IsBlankOrTab(piece.back())) return 0;
    if (piece.back() == kTab) {
        piece.pop_back();
        piece.append(tabs, ' ');
    }
    std::size_t taken = 0;
    for (; taken < after.size() && IsBlankOrTab(after[taken]); ++taken) {
        const std::size_t blanks = after[taken] == kTab ? tabs : 1;
        if (piece.size() + blanks > kTokenMax) break;
        piece.append(blanks, ' ');
    }
    const bool word = !IsBlankOrTab(piece.front());
    if (word && taken < after.size() && after[taken] == kLineBreak && piece.size() < kTokenMax) {
        piece += kLineBreak;
        ++taken;
    }
    return taken;
}

// A text with each tab mark as the blanks a save writes for it.
std::string TabsAsBlanks(std::string_view text, std::size_t tabs) {
    std::string out;
    for (char c : text) {
        if (c == kTab) out.append(tabs, ' ');
        else out += c;
    }
    return out;
}

// Each byte of `set` replaced by its entry of the write table.
std::string EscapeWith(std::string_view text, std::string_view set) {
    static constexpr std::string_view kEscaped = "&<>\x14\x05";
    static constexpr std::string_view kWrite[] = {"&amp;", "&lt;", "&gt;", "<BRK/>", "<BRL/>"};
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        std::size_t at = set.find(c) != std::string_view::npos ? kEscaped.find(c) : std::string_view::npos;
        if (at != std::string_view::npos) {
            out += kWrite[at];
        } else {
            out += c;
        }
    }
    return out;
}

// An attribute value in the SGML form: bare, but "<" and ">" escaped, since the reader takes
// them for the ends of a tag; quoted when it is a tailoring list (blanks and commas, which
// no reader may cut) or ends in "/", which would be read back as the close of an empty tag.
std::string SgmlAttributeValue(std::string_view value, bool tailoring) {
    std::string out = EscapeWith(value, "<>");
    const bool quoted = tailoring || out.back() == '/';
    return quoted ? "\"" + out + "\"" : out;
}

// An attribute's name as both forms write it: a blank before it, "<" and ">" escaped, since
// a name read from a tag whose values did not pair up may hold them and the reader would
// take them for the ends of a tag. No reader decodes a name, so it is cut where the entry
// read again cuts it.
std::string AttributeName(std::string_view name) { return " " + EscapeWith(name, "<>").substr(0, kMaxAttributeName); }

// An attribute as the SGML form writes it: its name, and "=" with the value when it has one.
std::string SgmlAttribute(const StackEntry::Attribute& attribute, bool tailoring) {
    const auto& [name, value] = attribute;
    return AttributeName(name) + (value.empty() ? "" : "=" + SgmlAttributeValue(value, tailoring));
}

std::string SgmlAttributes(const std::vector<StackEntry::Attribute>& attributes, bool tailoring) {
    std::string out;
    for (const auto& attribute : attributes) out += SgmlAttribute(attribute, tailoring);
    return out;
}

// The attributes as the XML form writes them, each value quoted. Only "&", "<" and ">" are
// escaped inside quotes: a line-break or reserved-line byte written as its tag there would
// end the tag when the file is read again.
std::string XmlAttributes(const std::vector<StackEntry::Attribute>& attributes) {
    std::string out;
    for (const auto& [name, value] : attributes) out += AttributeName(name) + "=\"" + EscapeWith(value, "&<>") + "\"";
    return out;
}

// The XML form of a tag adds quotes and escapes to its values, so it is written only while
// it fits the tag size the reader takes (a longer tag is read back as text); past that the
// SGML form is written, which fits as the tag was read and which the reader takes in an XML
// file too.
template <class SgmlForm>
std::string XmlFormWithinTagSize(std::string xmlTag, SgmlForm sgmlTag) {
    return xmlTag.size() <= static_cast<std::size_t>(kMaxTagSize) ? xmlTag : sgmlTag();
}

// An include tag in the file's form. The SGML form escapes "<" and ">" of the name (decoded
// from an XML file's tag), since the reader takes them for the ends of a tag; it decodes no
// entity there.
std::string IncludeTagText(const std::string& name, bool xml) {
    const auto sgml = [&name] { return "<&INC FILE=" + EscapeWith(name, "<>") + ">"; };
    return xml ? XmlFormWithinTagSize("<INC FILE=\"" + win::XmlEscaped(name) + "\"/>", sgml) : sgml();
}

}  // namespace

// Every byte of the escape set is escaped, however long the text grows: a bare "&" or "<"
// would leave the file not well-formed.
std::string CQMEditorDoc::EscapeXmlText(std::string_view text, bool blanks) const {
    std::string out = EscapeWith(text, escapeSet_);
    if (blanks) std::replace(out.begin(), out.end(), ' ', '\xA0');
    return out;
}

// "<" of text as "&lt;" and an "&" that begins an entity as "&amp;", so the text reads
// back as written; a lone "&" stays.
std::string CQMEditorDoc::EscapeSgmlText(std::string_view text) const {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            out += "&lt;";
            continue;
        }
        if (text[i] == '&') {
            std::string_view rest = text.substr(i + 1);
            bool entity = std::any_of(std::begin(kEntityNames), std::end(kEntityNames),
                                      [rest](std::string_view n) { return rest.substr(0, n.size()) == n; });
            out += entity ? "&amp;" : "&";
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string CQMEditorDoc::ApplyEntityRule(std::string tag, const StackEntry* e, bool xml) const {
    if (e->tagDef == nullptr || !e->IsEntity()) return tag;
    if (xml) {
        std::size_t amp = tag.find('&');
        if (amp != std::string::npos) tag.erase(amp, 1);
    } else if (tag.find('&') == std::string::npos) {
        tag.insert(tag.compare(0, 2, "</") == 0 ? 2 : 1, "&");
    }
    return tag;
}

// An end tag read with attributes keeps them, written in the SGML way in both forms.
std::string CQMEditorDoc::EndTagText(const StackEntry* e, bool xml) const {
    if (e->tagDef == nullptr) return e->FormatTag(false);
    std::string tag = "</" + e->tagDef->Name();
    if (!IsBareTag(e)) tag += SgmlAttributes(e->Attributes(), false);
    return ApplyEntityRule(tag + ">", e, xml);
}

std::string CQMEditorDoc::BeginTagText(const StackEntry* e, bool xml) const {
    if (IsBareTag(e)) return "<" + e->tagDef->Name() + ">";
    std::vector<StackEntry::Attribute> attributes = e->Attributes();
    if (e->IsTailoring() && !tailoringOptions_.empty()) {
        for (auto& [name, value] : attributes) {
            if (name != "OPT") continue;
            std::string kept;
            RemoveHiddenOptions(value, &kept, nullptr);
            value = kept;
        }
    }
    const std::string head = "<" + e->tagDef->Name();
    const std::string end = e->mate == nullptr && xml ? "/>" : ">";
    const auto sgml = [&] { return head + SgmlAttributes(attributes, e->IsTailoring()) + end; };
    return ApplyEntityRule(xml ? XmlFormWithinTagSize(head + XmlAttributes(attributes) + end, sgml) : sgml(), e, xml);
}

// The offset just past the mate marker of the element whose begin marker is at
// markerPos when the strip rule drops it, else -1; counts the line breaks inside.
int CQMEditorDoc::DroppedEnd(int markerPos, bool whiteOnly, int& breaks) const {
    StackEntry* e = EntryAt(markerPos);
    if (e == nullptr || e->IsEnd() || e->mate == nullptr || e->IsEmptyTag()) return -1;
    // Tables and includes are never dropped: their content lies outside the text.
    if (HasTableContent(e) || IsInclude(e)) return -1;
    const std::string mate = e->GetMateMarker();
    const char* text = Text();
    int p = markerPos + kMarkerLength;
    int counted = 0;
    bool first = true;
    while (p < Length()) {
        if (IsMarkerAt(p)) {
            if (std::memcmp(text + p, mate.data(), kMarkerLength) == 0) {
                breaks += counted;
                return p + kMarkerLength;
            }
            StackEntry* child = EntryAt(p);
            // A hidden element is left out as the text is written, but for a note or header,
            // written as its token.
            if (child != nullptr && child->IsHidden()) {
                if (GivesHiddenToken(child)) return -1;
                p = PastHidden(p, child);
                if (p < 0) return -1;
                continue;
            }
            if (child == nullptr || child->IsEnd() || (!whiteOnly && !first)) return -1;
            // A revision mark is dropped only when it holds nothing, as the writer drops it.
            int inner = 0;
            int after = DroppedEnd(p, whiteOnly && !child->tagDef->Kind(kDefRevisionMark), inner);
            if (after < 0) return -1;
            counted += inner;
            p = after;
            first = false;
            continue;
        }
        if (!whiteOnly || !IsWhite(text[p])) return -1;
        if (text[p] == kLineBreak) ++counted;
        ++p;
    }
    return -1;
}

int CQMEditorDoc::TabsSetting() {
    if (tabs_ < 0) tabs_ = tagformat::ReadTabBlanks(CQMEditorApp::ResolveFile(tagFile_), tagformat::kDefaultTabBlanks);
    return tabs_;
}

bool CQMEditorDoc::WriteIncludeFile(const StackEntry* e, int after, std::string& name) {
    // An include element read from another tag takes its name as the include tag written for
    // it reads back; its file, as any include's, lies in the document's folder and is never
    // the document itself, which the save writes after it.
    name = includes_.count(e) != 0 ? includes_.at(e).name : IncludeFileName(e->GetAttribute("FILE"));
    if (GetPathName().empty() || !IsIncludeFile(name)) return false;
    std::string out;
    const StackEntry* saved = includeEnd_;
    const bool savedXml = IsXmlForm();
    includeEnd_ = e->mate;
    WriteBody(out, 0, after);
    includeEnd_ = saved;
    SetXmlForm(savedXml);
    return win::ReplaceFileBytes(FolderOf() + name, out);
}

// What the writer carries from token to token: the options and view settings taken at the
// start, the walk's position, the line position and what was written last.
struct CQMEditorDoc::BodyWriter {
    std::string& out;
    bool xml;
    bool blSpaces;
    bool lineBreaks;
    CEditorView* view;
    bool strip;
    bool stripLines;
    int lineWidth;
    int lineStart;
    std::string breakText;
    std::string root;
    bool include;
    int pos;
    int linePos = lineStart;
    StackEntry* last = nullptr;
    // The last thing written was text that did not end its line: blanks that follow it are
    // one token with it when the file is read again, so no line end goes between them.
    bool afterText = false;
    char lastText = ' ';
    // The text written since the line began or the last entry changed, and the line position
    // where it began: a run is measured whole, so its width does not hang on where the text
    // was cut into tokens (the file read again cuts it elsewhere).
    std::string run;
    int runStart = lineStart;
    const StackEntry* runEntry = nullptr;

    void NewLine() {
        out += "\r\n";
        linePos = lineStart;
        run.clear();
    }

    // The line position after the piece, measured with the run it continues.
    void Advance(std::string_view piece) {
        if (run.empty() || runEntry != last) {
            run.clear();
            runStart = linePos;
            runEntry = last;
        }
        run += piece;
        linePos = runStart + view->MeasureText(run, last);
    }

    // Whether a piece that begins with `front` is one token with the text written before it
    // when the file is read again (`wasAfterText` as it stood before the piece).
    bool JoinsText(bool wasAfterText, char front, bool inReference) const {
        const bool continuesWord = front == kLineBreak || !EndsWord(front, inReference);
        return wasAfterText && (IsBlankOrTab(front) || (!EndsWord(lastText, inReference) && continuesWord));
    }

    // Whether a line end goes before a piece: when the line is full and the piece does not
    // join the text before it. Inside a reference a piece that ends its line gets one as any
    // other: read again, the pieces before it may be one token with it (tab marks written as
    // blanks). Elsewhere a line break stays at the end of its line.
    template <class EndsLine>
    bool LineEndBefore(bool joins, bool inReference, EndsLine endsLine) const {
        return lineBreaks && linePos > lineWidth && !joins && (inReference || !endsLine());
    }
};

CQMEditorDoc::BodyWriter CQMEditorDoc::TakeWriteOptions(std::string& out, int start) const {
    const EditorOptions& o = Options();
    const bool xml = o.useXmlFormat != 0;
    const bool hex14 = xml;  // a raw marker would not be well-formed XML
    CEditorView* view = GetView();
    const bool strip = view != nullptr && view->StripEmptyWhite();
    return BodyWriter{.out = out,
                      .xml = xml,
                      .blSpaces = xml && o.convertBlSpaces != 0,
                      .lineBreaks = o.addTextLineBreaks != 0,
                      .view = view,
                      .strip = strip,
                      .stripLines = strip && view->StripLines(),
                      .lineWidth = view != nullptr ? view->LineWidth() : 468,
                      .lineStart = view != nullptr ? view->LineStart() : 0,
                      .breakText = hex14 ? "<BRK/>" : std::string(1, kLineBreak),
                      .root = RootName(),
                      .include = start > 0,
                      .pos = start};
}

int CQMEditorDoc::WriteHead(BodyWriter& w) {
    const std::string head = HeadText(w.xml, false);
    SetXmlForm(w.xml);
    w.out += head;
    if (w.include) w.out += w.xml ? XmlRootTag() : "<" + w.root + ">";
    return static_cast<int>(head.size());
}

bool CQMEditorDoc::WriteEndMarker(BodyWriter& w, StackEntry* e) {
    w.last = e;
    if (e != nullptr && w.include && e == includeEnd_) {
        w.out += "</" + w.root + ">";
        return false;
    }
    if (e != nullptr) w.out += EndTagText(e, w.xml);
    w.pos += kMarkerLength;
    return true;
}

bool CQMEditorDoc::WriteMarker(BodyWriter& w) {
    const bool wasAfterText = std::exchange(w.afterText, false);
    StackEntry* e = EntryAt(w.pos);
    if (e == nullptr || e->IsEnd()) return WriteEndMarker(w, e);
    w.last = e;
    if (e == Head() && !w.include) {
        w.out += w.xml ? XmlRootTag() : ApplyEntityRule(e->FormatTag(false), e, false);
        w.pos += kMarkerLength;
    } else if (IsInclude(e)) {
        WriteInclude(w, e);
    } else if (const int breaks = DropElement(w, e, wasAfterText); breaks < 0) {
        WriteBeginMarker(w, e);
    } else if (breaks > 0) {
        return WriteLineEnd(w);
    }
    return true;
}

void CQMEditorDoc::WriteInclude(BodyWriter& w, const StackEntry* e) {
    const int after = w.pos + kMarkerLength;
    std::string name;
    const auto info = includes_.find(e);
    const bool read = info == includes_.end() || info->second.read;
    if (read && !WriteIncludeFile(e, after, name) && !Frame().batch) {
        ui::ShowMessage(
            "WARNING: Unable to save include file " + name + ". You will have to open and save this file separately.",
            "File Save", win::MB_OK | win::MB_ICONERROR);
    }
    if (info != includes_.end()) name = info->second.name;
    w.out += IncludeTagText(name, w.xml);
    int at = w.pos;
    w.pos = e->mate != nullptr && FindMarker(e->GetMateMarker(), at, 1) != 0 ? at + kMarkerLength : after;
}

int CQMEditorDoc::DroppedAt(const BodyWriter& w, const StackEntry* e, int at, int& breaks) const {
    const bool revision = e->tagDef->Kind(kDefRevisionMark) || (e->state & (kInsideAdd | kInsideDel)) != 0;
    return DroppedEnd(at, w.strip && !revision, breaks);
}

int CQMEditorDoc::AfterLeftOut(const BodyWriter& w, int at) const {
    while (IsMarkerAt(at) && Text()[at] == kBeginKind) {
        const StackEntry* e = EntryAt(at);
        if (e == nullptr || e == Head() || (e->IsHidden() && GivesHiddenToken(e))) break;
        int breaks = 0;
        const int after = e->IsHidden() ? PastHidden(at, e) : DroppedAt(w, e, at, breaks);
        if (after < 0 || (breaks > 0 && !w.stripLines)) break;
        at = after;
    }
    return at;
}

std::string CQMEditorDoc::WithoutLeftOut(const BodyWriter& w, int from, int to) const {
    std::string out;
    for (int p = from; p < to;) {
        if (const int past = AfterLeftOut(w, p); past > p) {
            p = past;
            continue;
        }
        if (int past = 0; const int breaks = BreaksInPlaceOf(w, p, past)) {
            out.append(static_cast<std::size_t>(breaks), kLineBreak);
            p = past;
            continue;
        }
        const StackEntry* e = IsMarkerAt(p) ? EntryAt(p) : nullptr;
        const int step = e != nullptr ? kMarkerLength : 1;
        if (e == nullptr || !e->IsHidden()) {
            out.append(Text() + p, static_cast<std::size_t>(step));
            p += step;
            continue;
        }
        if (GivesHiddenToken(e)) out += kHiddenToken;
        p = PastHidden(p, e);
        if (p < 0) break;
    }
    return out;
}

bool CQMEditorDoc::BreakAfterLeftOut(const BodyWriter& w, std::string_view piece, int at) {
    if (at < 0) return false;
    // The token read again: the piece and the text after it as written (with a view, tab
    // marks as blanks), what leaves nothing passed over.
    std::string token(piece);
    at = AfterLeftOut(w, at);
    while (at < Length() && token.size() < kTokenMax && !IsMarkerByte(Text()[at])) {
        if (Text()[at] == kTab && w.view != nullptr)
            token.append(static_cast<std::size_t>(std::max(0, TabsSetting())), ' ');
        else token += Text()[at];
        at = AfterLeftOut(w, at + 1);
    }
    std::size_t end = FindWordBreak(token, InReference(w.last));
    if (end == std::string::npos) end = token.size();
    while (end < token.size() && token[end] == ' ') ++end;
    if (end < token.size()) return token[end] == kLineBreak;
    int past = 0;
    return token.size() < kTokenMax && BreaksInPlaceOf(w, at, past) > 0;
}

int CQMEditorDoc::BreaksInPlaceOf(const BodyWriter& w, int at, int& past) const {
    // A dropped element's line breaks are written in its place unless STRIPLINES is on.
    const StackEntry* e = IsMarkerAt(at) && Text()[at] == kBeginKind ? EntryAt(at) : nullptr;
    if (e == nullptr || e->IsHidden() || w.stripLines) return 0;
    int breaks = 0;
    past = DroppedAt(w, e, at, breaks);
    return past >= 0 ? breaks : 0;
}

int CQMEditorDoc::DropElement(BodyWriter& w, const StackEntry* e, bool wasAfterText) {
    int breaks = 0;
    const int dropped = DroppedAt(w, e, w.pos, breaks);
    if (dropped < 0) return -1;
    // A dropped element that leaves nothing in its place joins the text around it; the text
    // after it is read outside it (its end the last entry), as the file read again has it.
    w.afterText = wasAfterText && (w.stripLines || breaks == 0);
    w.last = e->mate;
    w.pos = dropped;
    if (w.stripLines) return 0;
    // The breaks are written as the text's own: the first goes on the line as a line break
    // read there would, each ends its line, the last one after the end tag that follows it
    // (the caller writes that line end).
    const bool inReference = InReference(w.last);
    const bool joins = w.JoinsText(wasAfterText, kLineBreak, inReference);
    if (breaks > 0 && w.LineEndBefore(joins, inReference, [] { return true; })) w.NewLine();
    for (int i = 0; i < breaks; ++i) {
        w.out += w.breakText;
        if (i + 1 < breaks && w.lineBreaks) w.NewLine();
    }
    return breaks;
}

void CQMEditorDoc::BreakBeforeReference(BodyWriter& w, const StackEntry* e) {
    int content = 0;
    if (e->mate != nullptr) {
        int at = w.pos;
        if (FindMarker(e->GetMateMarker(), at, 1) != 0) content = at - w.pos - kMarkerLength;
    }
    // Measured as written, its tab marks as blanks, so the file read again breaks there too.
    const std::string text = WithoutLeftOut(w, w.pos + kMarkerLength, w.pos + kMarkerLength + std::max(content, 0));
    const int width = w.view->MeasureText(TabsAsBlanks(text, static_cast<std::size_t>(std::max(0, TabsSetting()))), e);
    if (w.linePos + width > w.lineWidth) w.NewLine();
}

void CQMEditorDoc::WriteBeginMarker(BodyWriter& w, const StackEntry* e) {
    if (e->IsSectionReference() && w.lineBreaks && w.view != nullptr) BreakBeforeReference(w, e);
    w.out += BeginTagText(e, w.xml);
    w.pos += kMarkerLength;
    if (e->IsTable()) {
        w.out += "\r\n";
        w.out += WriteTable(e);
    }
}

bool CQMEditorDoc::WriteText(BodyWriter& w, std::string piece, int n) {
    // With a view, tab marks are written as blanks, and the line is measured in them.
    if (w.view != nullptr) {
        const std::size_t tabs = static_cast<std::size_t>(std::max(0, TabsSetting()));
        const std::string_view after = View().substr(static_cast<std::size_t>(w.pos + n));
        n += static_cast<int>(TakeTabRun(after, piece, tabs));
    }
    const bool endsWithBreak = piece.back() == kLineBreak;
    // Read again, a word goes on past what is left out, with its blanks and the line break after them.
    const auto endsLine = [&, after = w.pos + n] {
        return endsWithBreak || (!IsBlankOrTab(piece.front()) && piece.back() != kTab && piece.size() < kTokenMax &&
                                 BreakAfterLeftOut(w, piece, after));
    };
    const bool inReference = InReference(w.last);
    // The reader cuts a word into tokens where hidden or dropped elements stood and at its
    // token size, where the text read again is cut elsewhere: a word is never parted by a
    // line end, nor from the line break that ends it (one token with it where no cut falls).
    const bool joinsText = w.JoinsText(w.afterText, piece.front(), inReference);
    w.afterText = !endsWithBreak;
    w.lastText = piece.back();
    const std::string written =
        w.xml ? EscapeXmlText(piece, w.blSpaces && w.last != nullptr && InsideTableNotReference(w.last))
              : EscapeSgmlText(piece);
    w.pos += n;
    if (w.LineEndBefore(joinsText, inReference, endsLine)) w.NewLine();
    if (endsWithBreak) {
        w.out += written;
        return WriteLineEnd(w);
    }
    if (w.lineBreaks && w.view != nullptr) w.Advance(piece);
    w.out += written;
    return true;
}

bool CQMEditorDoc::WriteLineEnd(BodyWriter& w) {
    bool rootEnd = false;
    // What leaves nothing in the file is passed over: read again, the end tag after it
    // follows the line break.
    if (const int next = AfterLeftOut(w, w.pos); IsMarkerAt(next) && Text()[next] == kEndKind) {
        w.pos = next;
        StackEntry* e = EntryAt(w.pos);
        if (!WriteEndMarker(w, e)) return false;
        rootEnd = e != nullptr && Head() != nullptr && e == Head()->mate;
    }
    // What follows the root end is the kept text after it, so no line end is added.
    if (w.lineBreaks && !rootEnd) w.NewLine();
    return true;
}

int CQMEditorDoc::WriteBody(std::string& out, int headLength, int start) {
    BodyWriter w = TakeWriteOptions(out, start);
    if (headLength == 0) headLength = WriteHead(w);
    std::string token;
    while (w.pos < Length()) {
        const int n = GetNextToken(token, w.pos, static_cast<int>(kTokenMax), false, w.last);
        if (n <= 0) break;
        const bool marker = n == kMarkerLength && IsMarkerAt(w.pos);
        if (!(marker ? WriteMarker(w) : WriteText(w, token, n))) return headLength;
    }
    if (!w.include) out += trailer_;
    return headLength;
}

}  // namespace editor
