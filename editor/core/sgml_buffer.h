#pragma once
// The tagged text of one open file: one zero-terminated 8-bit string in which every tag
// is a 10-byte marker naming its entry of the element list, with line breaks (0x14),
// reserved table lines (0x05) and tabs (0x13) as single bytes.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/core/sgml_stack.h"

namespace editor {

constexpr char kLineBreak = 0x14;
constexpr char kTableLine = 0x05;
constexpr char kTab = 0x13;
constexpr char kHiddenToken = 0x04;
// The characters that end a word of text, and those that end one inside a reference.
constexpr std::string_view kWordBreaks{"\x02\x03\x05 \x14\x13", 6};
constexpr std::string_view kReferenceBreaks{"\x02\x03\x05\x14\x13", 5};

namespace detail {
// Per byte: 1 when it ends a word, 2 when it ends one inside a reference.
constexpr std::array<std::uint8_t, 256> MakeBreakTable() {
    std::array<std::uint8_t, 256> table{};
    for (char c : kWordBreaks) table[static_cast<unsigned char>(c)] |= 1;
    for (char c : kReferenceBreaks) table[static_cast<unsigned char>(c)] |= 2;
    return table;
}
inline constexpr std::array<std::uint8_t, 256> kBreakTable = MakeBreakTable();
}  // namespace detail

// The place of the first byte that ends a word (inside a reference: of kReferenceBreaks),
// npos for none: find_first_of over the breaks, by table.
inline std::size_t FindWordBreak(std::string_view text, bool inReference) {
    const std::uint8_t bit = inReference ? 2 : 1;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((detail::kBreakTable[static_cast<unsigned char>(text[i])] & bit) != 0) return i;
    return std::string_view::npos;
}

// Whether text after the entry (inside its element, or after its end) lies in a section
// reference or a reference id, whose words only the reference breaks end.
bool InReference(const StackEntry* context);

struct DisplayItem;

// Search options of FindText.
enum FindOption : std::uint32_t {
    kFindAcrossTags = 0x20,
    kFindIgnoreCase = 0x200000,
    kFindWholeWord = 0x400000,
};

class TSGMLBuffer : public TSGMLStack {
public:
    TSGMLBuffer() = default;
    ~TSGMLBuffer() override;

    // The owner is told of every change of text positions.
    virtual void OnTextMoved(int delta, int position) = 0;
    // The layout is no longer valid from the offset on; the first display line beyond it.
    virtual int OnTextInvalidated(int offset) = 0;

    const char* Text() const { return text_ != nullptr ? text_ : ""; }
    int Length() const { return length_; }
    int Capacity() const { return capacity_; }
    std::string_view View() const { return std::string_view(Text(), static_cast<std::size_t>(length_)); }
    bool PunctuationFollows() const { return punctuationFollows_; }

    StackEntry* EntryAt(int offset) const;
    bool IsMarkerAt(int offset) const;
    // True when the offset lies within a tag's marker, past its first byte.
    bool InsideMarker(int offset) const;
    int FindNextMarker(int offset) const;
    int FindPrevMarker(int offset) const;
    int FindMarker(std::string_view marker, int& offset, int direction) const;

    virtual int PutChar(int offset, char c, bool insert);
    virtual int InsertString(int offset, std::string_view s, bool insert, bool notify, std::string* replaced);
    int InsertStringQuiet(int offset, std::string_view s, bool insert);
    int DeleteCharAt(int offset, bool notify);
    int DeleteBytes(int offset, int count, bool notify);
    int MoveText(int from, int to, bool notify);
    // Puts `with` in place of each range [first, second) of the text, the ranges in order and
    // apart, in one pass; with `notify` the owner is told of each range's deletion and
    // insertion in turn, as one edit after the other tells it. 0 when there is no room.
    int ReplaceRanges(const std::vector<std::pair<int, int>>& ranges, std::string_view with, bool notify);
    int Reallocate(int capacity);
    int EnsureCapacity(int bytes);

    int GetNextToken(std::string& token, int& offset, int maxLength, bool bare, StackEntry* context);
    // The offset past the hidden marker at p, which a token leaves out: past its element's end
    // for a begin marker (-1 when that end is missing), else past the marker alone.
    int PastHidden(int p, const StackEntry* e) const;
    // Whether the hidden element of the marker stands in the text as the hidden token (a note
    // or header), rather than as nothing.
    static bool GivesHiddenToken(const StackEntry* e);
    // Fills the item with the display item at the offset and returns the offset after
    // it, -1 at the end of the text. Hidden elements are passed over whole.
    int ScanDisplayItem(int offset, DisplayItem& item, bool showTags, bool colours) const;
    void DecodeEntities();

    virtual int FindText(std::string_view search, int offset, int* endOffset, std::uint32_t options, bool* inDeleted);
    int FindLastBefore(std::string_view s, int offset) const;
    virtual int FindAnyOf(std::string_view set, int offset);
    virtual int FindAnyOfBackward(std::string_view set, int from, int to);
    int SkipHiddenForward(int& offset) const;
    // Moves the offset back over reserved table lines, hidden elements and tables: 1 when
    // it stands after something shown, 0 after a hidden element, -1 after a table.
    int SkipHiddenBackward(int& offset) const;

    void RenumberParagraphs(bool clear);
    int FindPartByNumber(std::string_view number);

    // Makes the tagging sound for editing after the mates were linked: one root with its
    // end, no elements outside it, no tags without partners, ends in order; then decodes
    // the entities. -1 when there is nothing or the root cannot be completed, 1 repaired,
    // 0 nothing to repair.
    int RepairTagging(std::string_view path, std::string_view tagFile, int controlCodes);

    // Checks the elements against their content models and the section rules and writes
    // the findings into the log: 1 valid (no log kept), 0 findings, -1 no log possible.
    int Validate(const std::string& logPath, const std::string& docPath);
    // The cells of a table element, checked by its grid: true when valid (no grid: true).
    virtual bool ValidateTableCells(const StackEntry* table,
                                    const std::function<void(const std::string&, int, int)>& report) {
        (void)table;
        (void)report;
        return true;
    }

    void OnNumberingChanged() override { RenumberParagraphs(false); }

protected:
    void ClearText();

private:
    int Offset(const char* p) const { return static_cast<int>(p - text_); }
    int RemoveMarkerOf(const StackEntry* entry);
    int ScanMarker(int offset, DisplayItem& item, bool showTags, bool colours) const;
    // Takes out the tags of elements that cross others, so the text nests soundly.
    bool RemoveCrossingPairs();

    char* text_ = nullptr;
    int capacity_ = 0;
    int length_ = 0;
    bool punctuationFollows_ = false;
};

// Appends the outline form of levels 1 to `levels` of the counters; false at 30 or more.
bool FormatOutlineNumber(std::string& out, std::size_t size, int levels, const int* counters);

}  // namespace editor
