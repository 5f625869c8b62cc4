#pragma once
// The tables' element trees: a small tolerant XML parser for workbook blocks (which need
// not be well-formed) and spreadsheet files, and the fixed written form of a tree. Cell
// data elements (DTA, Data) keep their content as raw text, exactly as it stands.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tables {

// One object of a tree: an element (name, attributes in order, children in order), a text
// (character references decoded), a raw text (kept as it stands) or a processing
// instruction.
struct XmlObject {
    enum Kind { kElement, kText, kRawText, kInstruction };
    Kind kind = kElement;
    std::string name;  // element name
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<std::unique_ptr<XmlObject>> children;
    std::string text;  // text, raw text, instruction

    // The first child element of that name (exact), or none.
    XmlObject* Child(std::string_view childName) const;
    // The attribute's value, or none.
    const std::string* Attribute(std::string_view attributeName) const;
    XmlObject& AddElement(std::string elementName);
    void AddAttribute(std::string attributeName, std::string value);
    void AddRaw(std::string raw);
    void AddInstruction(std::string instruction);
};

// A parse error: its code and text, kept for the caller's log.
struct XmlParseError {
    int code = 0;
    std::string text;
};

// The parser kit: parses a text into the root's objects and writes them out in the fixed
// form (three blanks of indent per level, CR LF after every line).
class COXParser {
public:
    virtual ~COXParser() = default;

    XmlObject& Root() { return root_; }
    const XmlObject& Root() const { return root_; }
    // The first element of the root, when it has that name.
    XmlObject* RootElement(std::string_view name) const;
    const XmlParseError& Error() const { return error_; }

    // Parses a text into the root; false at the first error (the tree keeps what was read).
    bool ParseText(std::string_view text);
    // The tree as written (no buffer mode).
    std::string WriteToText();
    // Writes the tree into the caller's buffer, zero-terminated: the count written, 0 for a
    // missing buffer, a length of 0 or less or an empty tree, and when the buffer is too
    // small -(length + the bytes that were not copied). Cell texts lose their revisions.
    virtual int32_t WriteToBuffer(char* buffer, int32_t length);
    // Executes the revisions of a text (DEL removed with its content, ADD tags removed);
    // true when its length changed.
    virtual bool StripRevisions(std::string& text);

protected:
    // Reads an element's content up to its end tag; false on an error.
    virtual bool ParseContent(XmlObject& element, int level);
    // Whether a child element keeps its content as raw text.
    virtual bool IsRawTextElement(const XmlObject& element) const {
        (void)element;
        return false;
    }
    // Reads a raw-text element's content up to "</name".
    std::unique_ptr<XmlObject> ParseRawText(std::string_view name);
    void ReportError(int code, std::string text);

    std::size_t lineLimit_ = 80;

private:
    bool ParseObjects(XmlObject& parent, int level, std::string_view endName);
    bool ParseTag(XmlObject& parent, int level);
    bool ReadAttributes(XmlObject& element, bool& empty);
    std::string ReadName();
    void SkipBlanks();
    void WriteObject(const XmlObject& object, int level);
    void WriteText(std::string text, bool raw, int level);
    void Put(std::string_view piece);

    XmlObject root_;
    XmlParseError error_;
    std::string_view input_;
    std::size_t at_ = 0;
    // Writing: the output text, or in buffer mode the caller's buffer, count and room.
    std::string* out_ = nullptr;
    char* buffer_ = nullptr;
    int32_t count_ = 0;
    int32_t room_ = 0;
    bool bufferMode_ = false;
};

// The tables' parser: DTA and Data keep their content raw, text lines break at 100000.
class QMCOXParser : public COXParser {
public:
    QMCOXParser() { lineLimit_ = 100000; }

    // Parses a zero-terminated text; false for a missing or empty one.
    bool Parse(const char* text);
    // "Data" or "DTA" for those elements, else none.
    static const char* GetRawTextElement(const XmlObject& object);

protected:
    bool IsRawTextElement(const XmlObject& element) const override { return GetRawTextElement(element) != nullptr; }
};

// The print-preparation library held loaded while a write runs, its functions bound once,
// so the stripping of each text finds them instead of loading the library again and again.
// Holds nest; the innermost serves.
class PrepLibraryHold {
public:
    PrepLibraryHold();
    ~PrepLibraryHold();
    PrepLibraryHold(const PrepLibraryHold&) = delete;
    PrepLibraryHold& operator=(const PrepLibraryHold&) = delete;

    // The hold in force, or none.
    static const PrepLibraryHold* Active();
    using StripTagsFn = int32_t (*)(char*);
    using StripThisTagFn = int32_t (*)(char*, int32_t, const char*);
    using RemoveTagFn = int32_t (*)(char*, const char*);
    StripTagsFn stripTags = nullptr;
    StripThisTagFn stripThisTag = nullptr;
    RemoveTagFn removeTagLeaveText = nullptr;

private:
    std::uint32_t module_;
    const PrepLibraryHold* outer_;
};

// Escapes "&", "<", ">" and the double quote for an attribute value, and decodes the five
// references (and numeric ones up to 255) again.
std::string EscapeAttribute(std::string_view value);
std::string DecodeReferences(std::string_view text);

}  // namespace tables
