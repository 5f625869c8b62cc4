#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "editor/core/main_frame_values.h"
#include "editor/core/qm_editor_doc.h"
#include "platform/cp1252.h"
#include "platform/fault.h"
#include "platform/file_io.h"
#include "platform/ui.h"

namespace editor {

namespace {

// The XML entities of the quoted attribute values of a tag replaced by their characters,
// as the XML writer escaped them.
std::string DecodeAttributeEntities(const std::string& tag) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&apos;", '\''}, {"&quot;", '"'}};
    // Most tags hold no entity: they are taken as they are, not copied byte by byte.
    if (tag.find('&') == std::string::npos) return tag;
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < tag.size(); ++i) {
        if (tag[i] == '"') quoted = !quoted;
        if (quoted && tag[i] == '&') {
            const std::string_view rest = std::string_view(tag).substr(i);
            auto it = std::find_if(std::begin(kEntities), std::end(kEntities),
                                   [rest](const auto& e) { return rest.substr(0, e.first.size()) == e.first; });
            if (it != std::end(kEntities)) {
                out += it->second;
                i += it->first.size() - 1;
                continue;
            }
        }
        out += tag[i];
    }
    return out;
}

constexpr int kMaxIncludeDepth = 8;

bool IsIncludeTag(std::string_view tag) {
    return tag.substr(0, 11) == "<&INC FILE=" || tag.substr(0, 10) == "<INC FILE=";
}

// The file name of an include tag: after its first 11 characters (a leading quote of the
// XML form too).
std::string IncludeName(std::string_view tag) { return IncludeFileName(tag.size() > 11 ? tag.substr(11) : ""); }

// The tag text as the reader takes it: an XML file's attribute entities decoded, but in
// the SGML form of an include, which quotes nothing.
std::string TagAsRead(const std::string& tag, bool xml) {
    return xml && tag.rfind("<&INC FILE=", 0) != 0 ? DecodeAttributeEntities(tag) : tag;
}

// The reader's walk over body[from, to): each CR and the byte after it end a line; in a
// line each ">" closes a tag from the last "<" before it, past the tag before it and within
// the tag size. `text(begin, end)` gets each run outside tags; `tag(lt, end)` gets each tag
// and gives the offset the walk goes on at, npos for right after the tag.
template <class OnText, class OnTag>
void WalkTags(std::string_view body, std::size_t from, std::size_t to, OnText text, OnTag tag) {
    std::size_t i = from;
    while (i < to) {
        std::size_t lineEnd = body.find('\r', i);
        if (lineEnd == std::string_view::npos || lineEnd > to) lineEnd = to;
        std::size_t pos = i;
        std::size_t resume = std::string_view::npos;
        for (std::size_t gt = body.find('>', pos); gt != std::string_view::npos && gt < lineEnd;
             gt = body.find('>', gt + 1)) {
            const std::size_t lt = body.rfind('<', gt);
            if (lt == std::string_view::npos || lt < pos || gt - lt + 1 > kMaxTagSize) continue;
            if (lt > pos) text(pos, lt);
            resume = tag(lt, gt + 1);
            pos = gt + 1;
            if (resume != std::string_view::npos) break;
        }
        if (resume != std::string_view::npos) {
            i = resume;
            continue;
        }
        if (lineEnd > pos) text(pos, lineEnd);
        i = lineEnd + 2;
    }
}

// The root end tags cut out of an include file's text (after its root tag): the root's own
// end, found at `close` from the root tag, and every one after it. The ends of root
// elements nested inside it stay, as the including file held them; a root never closed
// loses every root end.
void CutRootEnds(std::string& text, std::size_t close, const SectionHead& head) {
    const std::string rootEnd = "</" + head.root + ">";
    const std::size_t from = close == std::string::npos ? 0 : close - head.rootTag.size();
    for (std::size_t cut = text.find(rootEnd, from); cut != std::string::npos; cut = text.find(rootEnd, from)) {
        text.erase(cut, rootEnd.size());
    }
}

// An include file's text read by lines: each line's LF and a CR before it cut off, and a
// blank appended unless it ends in a line break, a blank or ">". The lines are joined by
// CR LF, which the walk drops, so a table's workbook block is read across them.
std::string IncludeLines(std::string_view text) {
    std::string lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t lf = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, lf - start);
        start = lf + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        lines += line;
        if (line.back() != kLineBreak && line.back() != ' ' && line.back() != '>') lines += ' ';
        lines += "\r\n";
    }
    return lines;
}

}  // namespace

// Root elements nested inside the root are counted; a TAB element's workbook block is
// passed over as the reader reads it, so a root end inside it is no end.
std::size_t CQMEditorDoc::RootEndOffset(std::string_view body, const std::string& root) {
    const std::string begin = "<" + root;
    const std::string end = "</" + root + ">";
    int depth = 0;
    std::size_t found = std::string_view::npos;
    WalkTags(
        body, 0, body.size(), [](std::size_t, std::size_t) {},
        [&](std::size_t lt, std::size_t after) {
            const std::string_view tag = body.substr(lt, after - lt);
            if (tag == end) {
                if (--depth > 0) return std::string_view::npos;
                found = lt;
                return body.size();
            }
            if (tag.size() > begin.size() && tag.substr(0, begin.size()) == begin &&
                (tag[begin.size()] == '>' || tag[begin.size()] == ' ')) {
                ++depth;
            } else if (OpensTable(TagAsRead(std::string(tag), headIsXml_))) {
                const std::size_t block = TableBlockLength(body.substr(after));
                if (block > 0) return after + block;
            }
            return std::string_view::npos;
        });
    return found;
}

std::string IncludeFileName(std::string_view value) {
    const std::size_t end = value.find_last_not_of("/> \"");
    const std::string_view kept = end == std::string_view::npos ? std::string_view() : value.substr(0, end + 1);
    const std::size_t start = kept.find_first_not_of("\" ");
    return start == std::string_view::npos ? std::string() : std::string(kept.substr(start));
}

bool IsBareFileName(std::string_view name) {
    return !name.empty() && name.find_first_of("\\/:") == std::string_view::npos && name != "." && name != "..";
}

int CQMEditorDoc::ReadBody(const std::string& path, bool& controlBytes) {
    controlBytes = false;
    std::optional<std::string> bytes = win::fault::Fire("editor.read") ? std::nullopt : win::ReadFileBytes(path);
    if (!bytes || static_cast<int>(bytes->size()) < headLength_) {
        if (!Frame().batch) ui::ShowMessage("Unable to read file.", "Error Reading File", win::MB_OKCANCEL);
        return 0;
    }
    ReadBodyText(bytes->substr(static_cast<std::size_t>(headLength_)), controlBytes);
    return 1;
}

void CQMEditorDoc::ReadBodyText(std::string body, bool& controlBytes) {
    const std::string rootEnd = "</" + RootName() + ">";
    Load(tagFile_);
    std::size_t end = RootEndOffset(body, RootName());
    trailer_.clear();
    if (end != std::string::npos) {
        // What follows the root is kept as it stands and written back after it.
        trailer_ = body.substr(end + rootEnd.size());
        body.resize(end + rootEnd.size());
    }
    while (!body.empty() && body.back() == '\0') body.pop_back();
    for (char& c : body) {
        if (IsReservedByte(c)) {
            c = ' ';
            controlBytes = true;
        }
    }
    EnsureCapacity(static_cast<int>(body.size()) + 1);
    ParseSegment(body, 0, body.size(), 0);
}

// Reads the lines of body[from, to): each CR and the byte after it are dropped, each
// line's tags become entries and markers.
int CQMEditorDoc::ParseSegment(const std::string& body, std::size_t from, std::size_t to, int depth) {
    WalkTags(
        body, from, to,
        [&](std::size_t begin, std::size_t end) {
            InsertStringQuiet(-1, std::string_view(body).substr(begin, end - begin), true);
        },
        [&](std::size_t lt, std::size_t after) {
            std::size_t resume = std::string::npos;
            AddTag(body.substr(lt, after - lt), body, after, resume, depth);
            return resume;
        });
    return 1;
}

void CQMEditorDoc::AddTag(const std::string& tag, const std::string& body, std::size_t tagEnd, std::size_t& resume,
                          int depth) {
    std::string text = TagAsRead(tag, headIsXml_);
    if (IsIncludeTag(text)) {
        ReadIncludeFile(text, depth);
        return;
    }
    StackEntry* e = PushTag(text);
    if (e == nullptr) {
        // A tag the table does not define stays in the text as it was written.
        InsertStringQuiet(-1, tag, true);
        return;
    }
    InsertStringQuiet(-1, text, true);
    if (!e->IsTable() || e->IsEnd()) return;
    const int consumed = ReadTable(std::string_view(body).substr(tagEnd), e);
    if (consumed > 0) resume = tagEnd + static_cast<std::size_t>(consumed);
}

bool CQMEditorDoc::BeginInclude(const std::string& name, bool read) {
    std::string begin = (Options().useXmlFormat != 0 ? "<INC FILE=" : "<&INC FILE=") + name + ">";
    StackEntry* b = PushTag(begin);
    if (b == nullptr) return false;
    InsertStringQuiet(-1, begin, true);
    includes_[b] = Include{name, read};
    return true;
}

void CQMEditorDoc::EndInclude() {
    std::string end = Options().useXmlFormat != 0 ? "</INC>" : "</&INC>";
    if (PushTag(end) != nullptr) InsertStringQuiet(-1, end, true);
}

void CQMEditorDoc::ReadIncludeFile(const std::string& tag, int depth) {
    const std::string name = IncludeName(tag);
    std::optional<std::string> bytes;
    const bool again = std::any_of(includesRead_.begin(), includesRead_.end(),
                                   [&name](const std::string& outer) { return win::EqualNoCase(outer, name); });
    if (IsIncludeFile(name) && depth < kMaxIncludeDepth && !again) bytes = win::ReadFileBytes(FolderOf() + name);
    SectionHead head;
    int at = bytes ? ParseSectionHead(*bytes, head) : 0;
    // An include whose file cannot be read stays an include, with no text.
    if (!BeginInclude(name, at > 0)) return;
    if (at <= 0) {
        EndInclude();
        return;
    }
    std::string text = bytes->substr(static_cast<std::size_t>(at) + head.rootTag.size());
    CutRootEnds(text, RootEndOffset(bytes->substr(static_cast<std::size_t>(at)), head.root), head);
    includesRead_.push_back(name);
    const std::string lines = IncludeLines(text);
    ParseSegment(lines, 0, lines.size(), depth + 1);
    includesRead_.pop_back();
    EndInclude();
}

}  // namespace editor
