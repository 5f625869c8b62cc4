#pragma once
// A reference list: organizations, each with the reference identifiers (RIDs) of its
// publications and their titles. A list file is read into it on a loader thread; the
// document builds one from its Reference Article with the same building operations.
// After Sort the arrays are sorted without case, so the lookups are binary searches.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace editor {

class CQmPrep32Dll;

// The longest identifier kept; a longer one is stored as kTooManyCharacters.
inline constexpr std::size_t kMaxReferenceKey = 30;
inline constexpr const char* kTooManyCharacters = "Too many characters";  // string 128
inline constexpr const char* kTitleNotFound = "-- Title Not Found --";

// Orders two texts by their lower-case characters: <0, 0 or >0.
int CompareNoCase(std::string_view a, std::string_view b);

// The text inside the last "(" of a name and the ")" after it, when that holds two
// characters or more; empty otherwise.
std::string Abbreviation(std::string_view name);

class KEYRECORD {
public:
    KEYRECORD() = default;
    KEYRECORD(std::string k, std::string t) : key(std::move(k)), title(std::move(t)) {}
    KEYRECORD(const KEYRECORD&) = default;
    KEYRECORD(KEYRECORD&&) noexcept = default;
    KEYRECORD& operator=(const KEYRECORD&) = default;
    KEYRECORD& operator=(KEYRECORD&&) noexcept = default;
    virtual ~KEYRECORD() = default;

    // Cut the caller's buffer after its last printable, non-blank character and take it
    // as the key or title (null clears it). The record keeps its own copy.
    void AttachKey(char* text);
    void AttachTitle(char* text);

    std::string key;
    std::string title;
};

class ORGRECORD;

// One identifier found in a list and the organization that holds it.
struct RefPair {
    const KEYRECORD* key = nullptr;
    const ORGRECORD* organization = nullptr;
};

class ORGRECORD {
public:
    ORGRECORD() = default;
    ORGRECORD(const ORGRECORD&) = default;
    ORGRECORD(ORGRECORD&&) noexcept = default;
    ORGRECORD& operator=(const ORGRECORD&) = default;
    ORGRECORD& operator=(ORGRECORD&&) noexcept = default;
    virtual ~ORGRECORD() = default;

    void AttachName(char* text);
    void AttachAbbreviation(char* text);
    // Appends a copy of the identifier and returns the stored one.
    KEYRECORD& AddKey(const KEYRECORD& record);

    // The first identifier whose key equals the trimmed RID without case; `count` gets
    // the number of equal keys. None found: null, or with a not-found flag the flag set
    // to 1 and the identifier the RID would go before (null at the end). An empty RID
    // gives null and count 0.
    const KEYRECORD* FindKey(std::string_view rid, int* count, int* notFound) const;
    // Stores up to `room` (identifier, this organization) pairs of keys equal to the RID.
    int CollectKeys(std::string_view rid, int room, RefPair* pairs) const;
    // 1 when the trimmed name equals this organization's name exactly, case included.
    int MatchesName(std::string_view name) const;

    std::string name;
    std::string abbreviation;
    std::vector<KEYRECORD> keys;
};

class QmRef {
public:
    // A list for the path (kept in lower case) with room for `reserve` organizations;
    // with `parse` the file is read and the list sorted.
    QmRef(const std::string& path, int reserve, bool parse = false, int kind = 0);
    QmRef(const QmRef&) = delete;
    QmRef& operator=(const QmRef&) = delete;
    virtual ~QmRef() = default;

    const std::string& Path() const { return path_; }
    int Kind() const { return kind_; }
    const std::vector<ORGRECORD>& Organizations() const { return organizations_; }

    // Reads the REF blocks of a list file through the print-preparation bindings; 1 when
    // at least one organization was added. An unreadable or empty file adds nothing.
    int Load(const std::string& path);
    // Appends a copy of the organization (with room for this list's identifier reserve)
    // and returns the stored one; it stays valid until the next one is added.
    ORGRECORD& AddOrganization(const ORGRECORD& record);
    // Gives back unused room and sorts the organizations by name and their keys by key.
    void Sort();

    // The first organization (sorted order) of that trimmed name without case; none
    // found as ORGRECORD::FindKey does. An empty name gives null.
    const ORGRECORD* FindOrganization(std::string_view name, int* notFound) const;
    // The first identifier equal to the RID over the organizations in order, and its
    // organization; with `count` all of them are counted, else the search stops at the
    // first organization holding it.
    const KEYRECORD* FindReference(std::string_view rid, const ORGRECORD** organization, int* count) const;
    // Up to `maximum` pairs of identifiers equal to the RID, organization by organization.
    int CollectReferences(std::string_view rid, int maximum, RefPair* pairs) const;

private:
    void LoadBlock(CQmPrep32Dll& prep, char* block);

    std::string path_;
    int kind_ = 0;
    std::size_t keyReserve_ = 100;
    std::vector<ORGRECORD> organizations_;
};

}  // namespace editor
