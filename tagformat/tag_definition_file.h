#pragma once
// The one reader of the tag definition files (SECTION.INI, DOCUMENT.INI, OTHER.INI): the tag
// list of CODES, a tag's values in the per-tag sections, the tab width, and the built-in
// definitions that rebuild a file without a tag list. The editor, the table cells and
// printing, and the print-preparation library all read these files through here, each with
// the buffer sizes of its own reads.
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile.h"

namespace tagformat {

// The buffer sizes of one reader's reads (0: the section is not read).
struct TagReadSizes {
    int tagList;
    int codes;
    int entities;
    int fonts;
    int colors;
    int margins;
    int attributes;
    int rules;
};

// The editor's tag table reads every per-tag section.
constexpr TagReadSizes kEditorReads{1400, 255, 100, 160, 160, 255, 255, 255};
// The tag formats of the table cells and of printing read what draws text.
constexpr TagReadSizes kFormatReads{1000, 150, 150, 150, 150, 150, 0, 0};

// One tag's values as a reader read them; empty where absent or not read.
struct TagValues {
    std::string name;
    std::string codes;
    std::string entities;
    std::string fonts;
    std::string colors;
    std::string margins;
    std::string attributes;
    std::string rules;
};

// A tag definition file read once for many lookups (a table's values of every tag): the reads
// below as the file stood when it was opened. The file is checked once, not at every value;
// a change to it, by this program or another, is seen by the next one opened.
class TagDefinitionFile {
public:
    explicit TagDefinitionFile(const std::string& path);
    std::vector<std::string> TagNames(int size) const;
    // Whether the section holds an entry, one without a name (which ends a key list) too.
    bool HasEntries(const char* section) const;
    std::string Value(const char* section, std::string_view tag, int size) const;
    std::string Key(const char* section, const char* key, const char* fallback, int size) const;
    TagValues Values(std::string_view tag, const TagReadSizes& sizes) const;
    int TabBlanks(int fallback) const;
    // Whether both hold one read of the file (unchanged between them).
    bool SameRead(const TagDefinitionFile& other) const { return reader_.SameRead(other.reader_); }

private:
    win::ProfileReader reader_;
};

// The tag names of CODES in file order, the list read into `size` bytes (a list cut short
// ends there).
std::vector<std::string> ReadTagNames(const std::string& path, int size);

// A tag's value in a section with an empty default, read into `size` bytes.
std::string ReadTagValue(const std::string& path, const char* section, std::string_view tag, int size);

// A single key of the file (DESKTOP, MARGINS and the like), `fallback` when absent, read
// into `size` bytes.
std::string ReadTagFileKey(const std::string& path, const char* section, const char* key, const char* fallback,
                           int size);

// Every value of the tag that `sizes` reads.
TagValues ReadTagValues(const std::string& path, std::string_view tag, const TagReadSizes& sizes);

// DESKTOP TABS: the blanks a tab character stands for, `fallback` when absent.
int ReadTabBlanks(const std::string& path, int fallback);

// Writes the built-in definitions of a string-table base (qmcommon::DefaultTagBase) into
// the file in one rewrite: per tag its CODES value, its RULES, then MARGINS, FONTS, COLORS,
// ATTRIBUTES and ENTITIES, each only when not empty. `onlyTag` writes that tag alone, its
// keys of the other sections deleted first; `reset` deletes those sections before anything
// is written. False when the file could not be written.
bool WriteDefaultTags(const std::string& path, int base, const char* onlyTag = nullptr, bool reset = false);

}  // namespace tagformat
