#pragma once
// One begin or end tag of an open file: its tag definition, its neighbours in text order,
// its enclosing element, its mate and its attributes. The text holds a 10-byte marker per
// entry that names it by a 32-bit handle.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/core/tag_def.h"
#include "platform/handles.h"
#include "platform/win_types.h"

namespace editor {

class TSGMLStack;
class CQMEditorDoc;

// Entry flags.
enum EntryFlag : std::uint32_t {
    kStyleBold = 1u << 0,
    kStyleItalic = 1u << 1,
    kStyleUnderline = 1u << 2,
    kFilteredOut = 1u << 11,
    kEndTag = 1u << 12,
};

// Entry state bits.
enum EntryState : std::uint32_t {
    kInsideAdd = 1u << 0,
    kInsideDel = 1u << 1,
    kDetached = 1u << 2,
    kExtraIndentSet = 1u << 3,
};

constexpr int kMarkerLength = 10;
constexpr char kBeginKind = 0x02;
constexpr char kEndKind = 0x03;

inline bool IsMarkerByte(char c) { return c == kBeginKind || c == kEndKind; }
// The bytes 0 to 4 are the text's own (markers among them): text read or inserted from
// outside carries a blank in their place.
inline bool IsReservedByte(char c) { return c >= 0 && c <= 4; }

// The tag size limit of attributes (string 106 when passed).
constexpr int kMaxTagSize = 200;
// The characters of an attribute's name that an entry keeps.
constexpr std::size_t kMaxAttributeName = 60;

// The "Corrupt StackEntry" box; answers 0.
int ShowCorruptEntryError();

// An entry is itself the object its marker's handle stands for in the platform's table.
class StackEntry final : public win::HandleObject {
public:
    using Attribute = std::pair<std::string, std::string>;
    using Predicate = std::function<bool(const StackEntry&)>;

    StackEntry(TagDef* def, bool end, std::string_view attributeText, StackEntry* previous, StackEntry* next);
    ~StackEntry() override;
    StackEntry(const StackEntry&) = delete;
    StackEntry& operator=(const StackEntry&) = delete;
    // Entries come from blocks of their own, in the order they are made, so that the walks
    // over the list read memory in order (slot_blocks.h).
    static void* operator new(std::size_t size);
    static void operator delete(void* entry) noexcept;

    // Links and fields.
    TSGMLStack* owner = nullptr;
    StackEntry* previous = nullptr;
    StackEntry* parent = nullptr;
    StackEntry* mate = nullptr;
    StackEntry* next = nullptr;
    TagDef* tagDef = nullptr;
    std::uint32_t flags = 0;
    std::uint32_t state = 0;
    double extraIndent = 0;
    double secondExtraIndent = 0;
    std::string numberText;

    std::uint32_t Handle() const { return handle_; }
    bool IsEnd() const { return (flags & kEndTag) != 0; }
    bool IsBegin() const { return !IsEnd(); }
    const std::vector<Attribute>& Attributes() const { return attributes_; }

    void LinkParent();
    void AdoptContents();
    // Moves the children up to the element before this one: those up to the mate, or
    // with pastMate also those a crossing left after it.
    void ReparentChildren(bool pastMate = false);
    void Detach();
    // The 10-byte marker (and a terminator in the caller's buffer).
    std::string GetMarker() const;
    void GetMarker(char* buffer) const;
    std::string GetMateMarker() const;
    StackEntry* FindMate();

    // Navigation.
    StackEntry* GetContainingElement();
    StackEntry* GetVisibleParent();
    TagDef* GetContentModelOwner();
    std::vector<StackEntry*> GetAncestors();
    StackEntry* FindNextByName(std::string_view name, bool beginOnly);
    StackEntry* FindPreviousByName(std::string_view name, bool beginOnly);
    StackEntry* FindAncestorNamed(std::string_view name);
    bool HasAncestorNamed(std::string_view name) { return FindAncestorNamed(name) != nullptr; }
    StackEntry* FindAncestorWhere(const Predicate& predicate);
    bool HasAncestorWhere(const Predicate& predicate) { return FindAncestorWhere(predicate) != nullptr; }
    StackEntry* FindDescendantWhere(const Predicate& predicate, const Predicate& exclusion);
    std::string GetTagName() const;
    std::string GetTagDescription() const;
    std::string GetEntityText() const;
    // The plain text between this entry's marker and its mate's, without tags, deleted
    // text and hidden elements: the marker is searched from `offset` in `direction`
    // (`offset` moved to it), the mate's forward from there; `start` gets the text's
    // offset. At most size - 1 bytes when size is above 0. None for an EMPTY entry or a
    // missing marker.
    std::optional<std::string> GetContentText(const CQMEditorDoc& doc, int& offset, int direction, int* start,
                                              int size) const;

    // Attributes.
    std::string GetAttribute(std::string_view name) const;
    bool GetAttributeFloat(std::string_view name, double& value, bool zeroIfMissing) const;
    bool GetAttributeInt(std::string_view name, int& value, bool zeroIfMissing) const;
    bool HasAttribute(std::string_view name) const;
    bool AttributeHasValue(std::string_view name, std::string_view value) const;
    bool TagAllowsAttribute(std::string_view name) const;
    bool SetAttribute(std::string_view name, std::string_view value);
    bool AddAttributeValue(std::string_view name, std::string_view value);
    void RemoveAttributeValue(std::string_view name, std::string_view value);
    void RemoveAttribute(std::string_view name);
    std::string FormatAttributes() const;
    int GetTableWidth() const;
    int AdjustIndent(double step, std::string_view name);

    // Formatting and numbers.
    std::string FormatTag(bool bracketed) const;
    void UpdateStyleFlags();
    int GetJustification() const;
    bool HasJustification() const;
    int GetEffectiveJustification();
    double GetIndent(bool noExtra) const;
    void GetIndentTotals(double& first, double& second, double& indentValue);
    void UpdateNumberText(bool free);
    const std::string& GetNumberText() const { return numberText; }
    std::string GetOutlineNumber();

    // Predicates.
    bool IsEntity() const { return Kind(kDefEntity); }
    bool IsHidden() const;
    bool IsEmptyTag() const { return Kind(kDefEmpty); }
    bool IsTransparent() const { return Kind(kDefTransparent); }
    bool IsSubscript() const { return Kind(kDefSubscript); }
    bool IsSuperscript() const { return Kind(kDefSuperscript); }
    bool IsNoteOrHeader() const { return Kind(kDefNoteOrHeader); }
    bool IsHeader() const { return Kind(kDefHdr); }
    bool IsPart() const { return Kind(kDefPart); }
    bool IsSubpart() const { return Kind(kDefSpt); }
    bool IsRevision() const { return Kind(kDefAdd | kDefDel); }
    bool IsTBL() const { return Kind(kDefTbl); }
    bool IsTHD() const { return Kind(kDefThd); }
    bool IsPageBreak() const { return Kind(kDefPge); }
    bool IsNED() const { return Kind(kDefNed); }
    bool IsSectionReference() const { return Kind(kDefSrf); }
    bool IsTitle() const { return Kind(kDefTtl); }
    bool IsAdded() const { return Kind(kDefAdd); }
    bool IsDeleted() const { return Kind(kDefDel); }
    bool IsTailoring() const { return Kind(kDefTai); }
    bool IsMeta() const { return Kind(kDefMta); }
    bool IsFilteredOut() const { return (flags & kFilteredOut) != 0; }
    bool IsHyperlink() const { return Kind(kDefUrl); }
    bool IsReference() const { return Kind(kDefRef); }
    bool IsReferenceId() const { return Kind(kDefRid); }
    bool IsOrganization() const { return Kind(kDefOrg); }
    bool IsReferenceTitle() const { return Kind(kDefRtl); }
    bool IsSTL() const { return Kind(kDefStl); }
    bool IsTable() const { return Kind(kDefTab); }
    bool HasColors() const { return Kind(kDefColors); }
    bool HasAttributeList() const { return Kind(kDefAttributes); }
    bool HasMargins() const { return FontBit(kFontMargins); }
    bool HasHangingIndent() const;
    bool IsPersistent() const { return FontBit(kFontPersist); }
    bool HasOwnFont() const;

private:
    // The walks over the list ask these of every entry: inline, the corrupt case out of line.
    bool Kind(std::uint32_t bits) const {
        return tagDef != nullptr ? tagDef->Kind(bits) : ShowCorruptEntryError() != 0;
    }
    bool FontBit(std::uint32_t bits) const {
        return tagDef != nullptr ? tagDef->Font(bits) : ShowCorruptEntryError() != 0;
    }
    const StackEntry& Begin() const { return IsEnd() && mate != nullptr ? *mate : *this; }
    Attribute* FindAttribute(std::string_view name);
    const Attribute* FindAttribute(std::string_view name) const;
    int FormattedLength() const;
    bool WithinTagSize(int growth) const;
    void ParseAttributes(std::string_view text);

    std::vector<Attribute> attributes_;
    std::uint32_t handle_ = 0;
};

// The entry a marker names, or null for a marker of no live entry.
StackEntry* DecodeMarker(const char* marker);
inline StackEntry* DecodeEntryMarker(const char* marker) { return DecodeMarker(marker); }

// Re-parents a begin's children, deletes the entry (and its mate when asked, else clears
// the mate's mate) and answers the entry before it (before the mate when the mate directly
// preceded it).
StackEntry* DeleteStackEntry(StackEntry* entry, bool alsoMate);

}  // namespace editor
