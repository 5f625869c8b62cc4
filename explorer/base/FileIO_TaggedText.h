#pragma once
// The readers of tagged files that the section operations use: text read piece by piece
// (a piece ends before the next "<"), the text behind one or two tags, the content of one
// element, a word between two delimiters, and the section and document kind tests.
#include <cstdint>
#include <optional>
#include <string>

namespace FileIO {

// True when the path's last four characters, in lower case, name a file kind that is tagged
// (".sec", ".prn", ".rpt", ".toc", ".scp", ".doc").
bool IsTaggedKindByName(const std::string& path);

// A file open for sequential reading whose read position can step back by one character.
class TaggedFile {
public:
    explicit TaggedFile(const std::string& path);
    bool IsOpen() const { return bytes_.has_value(); }
    // The next character, or nothing at the end of the file.
    std::optional<char> Next();
    void StepBack() { --position_; }

private:
    std::optional<std::string> bytes_;
    std::size_t position_ = 0;
};

// The next piece of at most maxChars characters: up to the next "<" that is not its first
// character (left to be read next) or the end of the file; "" at the end.
std::string fgettext(std::int32_t maxChars, TaggedFile& file);

// The texts directly behind the first tag and the second (when given) in pieces of 1024
// characters; a later occurrence replaces an earlier one until the search ends. True when
// either tag was found.
bool GetTaggedText(const std::string& path, const std::string& tag1, std::string& text1, const std::string& tag2,
                   std::string& text2);

// The content of the element (the tag given as "STL", "<STL", "STL>" or "</STL>"), up to its
// end tag or a piece that begins with "</SEC>"; revisions executed and tags stripped when
// asked. A file that is neither of a known kind by name nor recognised by its head is not
// read. True when the start tag was found.
bool GetContentInTag(const std::string& tag, std::string& content, const std::string& path, bool revisions, bool strip);

// Known tags and deleted text removed, entities turned back into characters (SGML form),
// cut at the first NUL and trimmed of blanks.
void StripTagsPlus(std::string& text);

// The text between the start delimiter found at or after start (1-based) and the end
// delimiter found at or after start + 1, trimmed of blanks; "" when either is missing.
// endPos gets the position behind the end delimiter. compare 1 ignores case.
std::string GetNextWordInString(const std::string& text, const std::string& startDelim, const std::string& endDelim,
                                std::int32_t& endPos, std::int32_t start, std::int32_t compare);

// A section file (folder + "\" + name, ".sec" added to a name without a dot, when a name is
// given): 1 SGML form, 2 XML form, 0 neither.
int IsQMSGMLSec(const std::string& path, const std::string& name, std::string& head);
// A document file: 1 SGML form, 2 XML form, 0 neither.
int IsQMSGMLDoc(const std::string& path, std::string& head);

}  // namespace FileIO
