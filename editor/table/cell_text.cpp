/*
 * Converts a table cell's text between its stored and editing forms and locates the tags in it.
 * Tags are found by scanning for "<" and ">"; no parsed form is kept between calls, so the
 * functions share no state. ToStoredText runs StoredPass, which ends in RemoveEmptyElements, and
 * feeds the result back through ToEditingText until nothing changes. The list made by TagsOf
 * serves RemoveEmptyElements and UnmatchedTags, while TagSpanAt and FindMatchingTag search the
 * text directly.
 */
#include "editor/table/cell_text.h"

#include <iterator>
#include <vector>

namespace editor::table {
namespace {

constexpr std::string_view kBreakTag = "<BRK/>";
constexpr std::size_t kMaxTagReach = 200;
constexpr std::size_t kMaxMatchedName = 48;

struct Replacement {
    std::string_view from;
    std::string_view to;
};
// The strings to look for differ by their second character, so at most one matches at a position
// and their order does not matter.
constexpr Replacement kToEditing[] = {{kBreakTag, "\r\n"}, {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}};

bool IsEndTag(std::string_view text, std::size_t at) { return at + 1 < text.size() && text[at + 1] == '/'; }

// One tag of a text: where it starts, where it ends (after ">") and its name.
struct Tag {
    std::size_t start;
    std::size_t end;
    // A view into the scanned text, not to be used once that text changes.
    std::string_view name;
    bool closing;
    bool empty;
};

std::vector<Tag> TagsOf(std::string_view text) {
    std::vector<Tag> tags;
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        const std::size_t gt = text.find('>', at);
        // With no ">" after this "<", a later "<" has none either.
        if (gt == std::string_view::npos) break;
        const std::size_t inner = text.find('<', at + 1);
        // A second "<" before the ">" makes the first one plain text: in "a < b <ADD>" just the
        // tag at 6 is listed.
        if (inner != std::string_view::npos && inner < gt) continue;
        tags.push_back({at, gt + 1, TagNameAt(text, at), IsEndTag(text, at), gt > at && text[gt - 1] == '/'});
    }
    return tags;
}

void EraseAll(std::string& text, std::string_view what) {
    // The search resumes at the cut, since the text that moves up may itself begin with another
    // match.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
}

}  // namespace

// The position must lie within the text. A leading "/" is stepped over, so a begin tag and its end
// tag give the same name.
std::string_view TagNameAt(std::string_view text, std::size_t at) {
    std::size_t from = at + 1;
    if (from < text.size() && text[from] == '/') ++from;
    const std::size_t end = text.find_first_of(" />\"", from);
    return text.substr(from, (end == std::string_view::npos ? text.size() : end) - from);
}

std::string ToEditingText(std::string_view stored) {
    std::string out;
    out.reserve(stored.size());
    // A replaced piece is not read again, so stored "&amp;lt;" becomes "&lt;" and not "<".
    for (std::size_t at = 0; at < stored.size();) {
        const Replacement* hit = nullptr;
        for (const Replacement& r : kToEditing)
            if (stored.compare(at, r.from.size(), r.from) == 0) hit = &r;
        if (hit != nullptr) {
            out += hit->to;
            at += hit->from.size();
        } else {
            out += stored[at++];
        }
    }
    return out;
}

namespace {

// One reading of the editing text into the stored form.
std::string StoredPass(std::string_view editing, const KnownTag& known) {
    std::string out;
    out.reserve(editing.size());
    for (std::size_t at = 0; at < editing.size(); ++at) {
        const char c = editing[at];
        // A CR or LF standing alone is copied as it is.
        if (c == '\r' && at + 1 < editing.size() && editing[at + 1] == '\n') {
            out += kBreakTag;
            ++at;
        } else if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            // A tag holds no "<" or "&": the editing form reads those back as text, so a
            // tag holding them would not come back as it was stored.
            const std::size_t gt = editing.find('>', at);
            if (at + 3 < editing.size() && gt != std::string_view::npos && gt - at < kMaxTagReach &&
                editing.substr(at + 1, gt - at).find_first_of("<&") == std::string_view::npos &&
                known(editing.substr(at + 1, gt - at))) {
                out += editing.substr(at, gt + 1 - at);
                at = gt;
            } else {
                out += "&lt;";
            }
        } else if (c == '>') {
            out += "&gt;";
        } else {
            out += c;
        }
    }
    // Joining looks for these exact strings: "<ADD>a</ADD><ADD>b</ADD>" becomes "<ADD>ab</ADD>".
    EraseAll(out, "</ADD><ADD>");
    EraseAll(out, "</DEL><DEL>");
    return RemoveEmptyElements(std::move(out));
}

}  // namespace

std::string ToStoredText(std::string_view editing, const KnownTag& known) {
    // Joining two elements or removing an empty one can bring an escaped "<" next to text
    // that the editing form then shows as a known tag: the text is read again as the editor
    // shows it until it reads back as itself. A pass that changes it has joined or removed
    // tags, so the editing text shortens each time and the reading ends.
    std::string out = StoredPass(editing, known);
    // With ADD a known tag, "<<ADD></ADD>ADD>x</ADD>" first gives "&lt;ADD&gt;x</ADD>", as the
    // empty element goes. That shows as "<ADD>x</ADD>" in the editor, so the second pass keeps the
    // tag, and the third changes nothing.
    for (std::string again; (again = StoredPass(ToEditingText(out), known)) != out;) out = std::move(again);
    return out;
}

std::string RemoveEmptyElements(std::string text) {
    // The tag list is rebuilt after each removal, because the erase makes its offsets and names
    // stale and may empty an outer element: "<ADD><B></B></ADD>" loses B first, then ADD.
    for (bool changed = true; changed;) {
        changed = false;
        for (const Tag& tag : TagsOf(text)) {
            if (tag.closing || tag.empty) continue;
            const std::string close = "</" + std::string(tag.name) + ">";
            if (text.compare(tag.end, close.size(), close) == 0) {
                text.erase(tag.start, tag.end + close.size() - tag.start);
                changed = true;
                break;
            }
        }
    }
    return text;
}

std::size_t TagSpanAt(std::string_view text, std::size_t position, const KnownTag& known) {
    // Neither end of the text is inside a tag, and position - 1 below must not wrap at 0.
    if (position == 0 || position >= text.size()) return position;
    const std::size_t lt = text.rfind('<', position - 1);
    if (lt == std::string_view::npos) return position;
    const std::size_t before = text.find('>', lt);
    if (before < position) return position;
    const std::size_t gt = text.find('>', position);
    const std::size_t nextLt = text.find('<', position);
    if (gt == std::string_view::npos || nextLt < gt || !known(text.substr(lt + 1, gt - lt))) return position;
    const std::size_t end = gt + 1;
    // In "ab<ADD>c" the tag runs from 2 to 7: position 4 goes to 2, position 5 goes to 7. A tie
    // goes to the start.
    return end - position < position - lt ? end : lt;
}

std::string UnmatchedTags(std::string_view text, std::string_view name) {
    std::vector<Tag> tags;
    for (const Tag& tag : TagsOf(text))
        if (!tag.empty && (name.empty() || tag.name == name)) tags.push_back(tag);
    std::vector<bool> matched(tags.size(), false);
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (!tags[i].closing) {
            open.push_back(i);
            continue;
        }
        // An end tag takes the nearest open begin tag of its name, whatever other names lie
        // between, so the crossing "<A><B></A></B>" leaves nothing unmatched.
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if (tags[*it].name != tags[i].name) continue;
            matched[*it] = matched[i] = true;
            // std::next(it).base() is the forward iterator to the element that the reverse
            // iterator stands on. The erase invalidates the iterators, so the loop must stop here.
            open.erase(std::next(it).base());
            break;
        }
    }
    std::string out;
    for (std::size_t i = 0; i < tags.size(); ++i)
        if (!matched[i]) out += text.substr(tags[i].start, tags[i].end - tags[i].start);
    return out;
}

std::size_t FindMatchingTag(std::string_view text, std::size_t position) {
    if (position >= text.size() || text[position] != '<') return std::string_view::npos;
    const std::string name(TagNameAt(text, position).substr(0, kMaxMatchedName));
    const std::string begin = "<" + name;
    const std::string end = "</" + name;
    int depth = 0;
    if (!IsEndTag(text, position)) {
        // Depth counts the nested begin tags still to be closed. In "<A><A></A></A>" from 0, the
        // begin tag at 3 raises it to 1, the end tag at 6 uses that up, and the one at 10 is
        // returned.
        for (std::size_t at = position + 1;;) {
            const std::size_t e = text.find(end, at);
            if (e == std::string_view::npos) return e;
            const std::size_t b = text.find(begin, at);
            if (b < e) {
                ++depth;
                at = b + 1;
            } else if (depth-- == 0) {
                return e;
            } else {
                at = e + 1;
            }
        }
    }
    // The same count run backward, where end tags raise the depth. The limit moves to the tag just
    // handled, so each round looks strictly before it.
    for (std::size_t limit = position; limit > 0;) {
        const std::size_t b = text.rfind(begin, limit - 1);
        if (b == std::string_view::npos) return b;
        const std::size_t e = text.rfind(end, limit - 1);
        if (e != std::string_view::npos && e > b) {
            ++depth;
            limit = e;
        } else if (depth-- == 0) {
            return b;
        } else {
            limit = b;
        }
    }
    return std::string_view::npos;
}

}  // namespace editor::table
