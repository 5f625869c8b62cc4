#pragma once
// Rich text of the cover-sheet editor: a document of paragraphs of formatted runs, read
// from and written to rich text format. The reader takes the font and colour tables, the
// character formats \f \fs \b \i \ul \strike \cf, the alignments \ql \qc \qr, \par, \line,
// \tab, \'hh and \u characters, the escaped symbols, PNG and JPEG pictures; ignorable
// destinations and the tables of styles and information are skipped. Any other content it
// cannot keep (tables, fields, objects, other pictures) marks the document as not fully
// kept, so that it is not saved over. Texts are Windows-1252.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

namespace Rtf {

struct CharFormat {
    std::string font = "Times New Roman";
    int halfPoints = 20;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    win::COLORREF colour = 0;
    bool operator==(const CharFormat&) const = default;
};

enum class Align { Left, Centre, Right };

// The largest side a picture is read or written with: 22 inches, the largest paper.
constexpr int kMaxPictureTwips = 31680;

struct Picture {
    std::string kind;  // "png" or "jpeg"
    std::string bytes;
    // The size on the page (\picwgoal, \pichgoal scaled by \picscalex, \picscaley), up to
    // kMaxPictureTwips; 0 when the file gives none.
    int widthTwips = 0;
    int heightTwips = 0;
    bool operator==(const Picture&) const = default;
};

// Text ("\t" a tab, "\n" a line break) or a picture, in one format.
struct Run {
    std::string text;
    CharFormat format;
    std::optional<Picture> picture;
    bool operator==(const Run&) const = default;
};

struct Paragraph {
    Align align = Align::Left;
    std::vector<Run> runs;
    bool operator==(const Paragraph&) const = default;
};

struct Document {
    std::vector<Paragraph> paragraphs;
    // Content was met that the document does not keep (tables, fields, objects, pictures of
    // other kinds): saving it would lose that content.
    bool partial = false;
    bool operator==(const Document&) const = default;
};

// The document of rich text; nothing when the bytes do not begin a rich text group
// ("{\rtf"). Any bytes after that give a document: errors in the text lose only what they
// spoil, and groups left open at the end are closed.
std::optional<Document> Read(std::string_view bytes);

// The rich text of the document; Read gives the same document back.
std::string Write(const Document& document);

// The plain text of the document: paragraphs ended by CR LF, tabs and line breaks kept.
std::string PlainText(const Document& document);

}  // namespace Rtf
