/*
 * Reads tagged files as a stream of pieces and picks out the text that belongs to given tags.
 * TaggedFile holds the bytes and the read position, fgettext cuts the next piece from it, and
 * GetTaggedText and GetContentInTag compare the start of each piece with the tags they look for.
 * This works because a piece ends before the next "<", so a tag can only stand at the start of
 * one. The kind tests build on HasOurDOCTYPE and look at the file's head instead.
 */
#include "explorer/base/FileIO_TaggedText.h"

#include "explorer/base/BlankTrim.h"
#include "explorer/base/FileIO_DocumentKind.h"
#include "explorer/base/Lib_TagScan.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/vb_error.h"

namespace FileIO {

namespace {

using DebugTrace::TraceScope;

constexpr std::int32_t kPieceSize = 1024;
constexpr const char* kTaggedKinds = ".sec.prn.rpt.toc.scp.doc";

// "STL", "<STL", "STL>" and "</STL>" all give "<STL>".
std::string StartTagOf(std::string tag) {
    // Once this has run the tag cannot be empty, which back() on the next line relies on.
    if (!tag.starts_with("<")) tag.insert(0, "<");
    if (tag.back() != '>') tag += '>';
    if (tag.size() > 1 && tag[1] == '/') tag.erase(1, 1);
    return tag;
}

// 1-based position of the needle at or after start, 0 when absent.
std::size_t InStr(std::int32_t start, const std::string& text, const std::string& needle, bool noCase) {
    // VB positions start at 1; a 0 here would wrap around when 1 is subtracted for find.
    if (start < 1) throw vb::Error(5);
    const std::size_t at = noCase ? win::FoldCase(text).find(win::FoldCase(needle), start - 1)
                                  : text.find(needle, static_cast<std::size_t>(start - 1));
    return at == std::string::npos ? 0 : at + 1;
}

}  // namespace

bool IsTaggedKindByName(const std::string& path) {
    if (path.size() < 4) return false;
    return std::string(kTaggedKinds).find(win::LowerCase(path.substr(path.size() - 4))) != std::string::npos;
}

// The whole file is read here. When that fails, Next gives nothing at once and the readers see an
// empty file.
TaggedFile::TaggedFile(const std::string& path) : bytes_(win::ReadFileBytes(path)) {}

std::optional<char> TaggedFile::Next() {
    if (!bytes_ || position_ >= bytes_->size()) return std::nullopt;
    return (*bytes_)[position_++];
}

std::string fgettext(std::int32_t maxChars, TaggedFile& file) {
    TraceScope trace(9, "FileIO:Function fgettext");
    std::string piece;
    while (static_cast<std::int32_t>(piece.size()) < maxChars) {
        const std::optional<char> c = file.Next();
        if (!c) break;
        // A "<" is accepted as the first character, so each call makes progress and an empty piece
        // means the end of the file. "<STL>Title<DTE>" comes out as "<STL>Title" and then "<DTE>".
        if (*c == '<' && !piece.empty()) {
            file.StepBack();
            break;
        }
        piece += *c;
    }
    DebugTrace::TraceMsg(9, "Text read: [" + piece + "]", DebugTrace::DATA);
    return piece;
}

bool GetTaggedText(const std::string& path, const std::string& tag1, std::string& text1, const std::string& tag2,
                   std::string& text2) {
    TraceScope trace(3, "FileIO:Function GetTaggedText");
    TaggedFile file(path);
    bool found = false;
    for (std::string piece = fgettext(kPieceSize, file); !piece.empty(); piece = fgettext(kPieceSize, file)) {
        if (piece.starts_with(tag1)) {
            text1 = piece.substr(tag1.size());
            found = true;
            // The search ends once both texts are filled. An empty text counts as not yet found,
            // and one that the caller passes in already filled counts as found.
            if (tag2.empty() || !text2.empty()) break;
        } else if (!tag2.empty() && piece.starts_with(tag2)) {
            text2 = piece.substr(tag2.size());
            found = true;
            if (!text1.empty()) break;
        }
    }
    return found;
}

bool GetContentInTag(const std::string& tag, std::string& content, const std::string& path, bool revisions,
                     bool strip) {
    TraceScope trace(8, "FileIO:Function GetContentInTag");
    DebugTrace::TraceMsg(8, "File where tag is located ===========> [" + path + "]", DebugTrace::DATA);
    DebugTrace::TraceMsg(8, "Name of tag to be located ===========> [" + tag + "]", DebugTrace::DATA);
    bool found = false;
    std::string head;
    // The name is tested first, so the head is read only for files whose ending does not settle
    // it.
    if (!tag.empty() && (IsTaggedKindByName(path) || IsQMSGMLAny(path, head) != 0)) {
        const std::string start = StartTagOf(tag);
        // "<STL>" gives "</STL>".
        const std::string end = "</" + start.substr(1);
        TaggedFile file(path);
        std::string piece = fgettext(kPieceSize, file);
        for (; !piece.empty() && !piece.starts_with(start); piece = fgettext(kPieceSize, file)) {
        }
        if (!piece.empty()) {
            found = true;
            content = piece.substr(start.size());
            // Inner tags and the parts of a run longer than 1024 characters arrive as pieces of
            // their own and are joined here. The "</SEC>" test bounds the content when the end tag
            // is absent.
            for (piece = fgettext(kPieceSize, file);
                 !piece.empty() && !piece.starts_with(end) && !piece.starts_with("</SEC>");
                 piece = fgettext(kPieceSize, file))
                content += piece;
            // Revisions are executed while the text still has its tags; stripping afterwards takes
            // the known ones out.
            if (revisions) Lib::XRevisions(content);
            if (strip) StripTagsPlus(content);
        }
    }
    DebugTrace::TraceMsg(8, "Text between opening and closing tag > [" + content + "]", DebugTrace::DATA);
    return found;
}

void StripTagsPlus(std::string& text) {
    TraceScope trace(9, "FileIO:Sub StripTagsPlus");
    ExternalPrograms_Quillmark::StripTagsAndNormalize_ZZ(text, 1, 0);
    // Without a NUL find gives npos, and min then keeps the full length.
    text.resize(std::min(text.size(), text.find('\0')));
    text = Print::MyTrim(text);
}

std::string GetNextWordInString(const std::string& text, const std::string& startDelim, const std::string& endDelim,
                                std::int32_t& endPos, std::int32_t start, std::int32_t compare) {
    TraceScope trace(3, "FileIO:Function GetNextWordInString");
    const std::size_t open = InStr(start, text, startDelim, compare == 1);
    if (open == 0) return {};
    // The search begins behind start, not behind the start delimiter that was found, so an earlier
    // end delimiter is met first. In "a]b[c]" with start 1 the "[" is at 4 but the "]" is found at
    // 2, which raises error 5 below.
    const std::size_t close = InStr(start + 1, text, endDelim, compare == 1);
    if (close == 0) return {};
    const std::size_t from = open + startDelim.size();
    if (close < from) throw vb::Error(5);
    endPos = static_cast<std::int32_t>(close + endDelim.size());
    // For "say [ word ] now" with "[" and "]", open is 5, close 12 and from 6: six characters are
    // taken and trimmed to "word", and endPos is 13.
    return textutil::TrimBlanks(text.substr(from - 1, close - from));
}

int IsQMSGMLSec(const std::string& path, const std::string& name, std::string& head) {
    TraceScope trace(3, "FileIO:Function IsQMSGMLSec");
    std::string file = path;
    // The name "01100" becomes "01100.sec", while "01100.prn" is used as it is.
    if (!name.empty()) file += "\\" + name + (name.find('.') == std::string::npos ? ".sec" : "");
    const StartupGlobals& g = Startup::Globals();
    // The schema word already includes its file ending, so the schema end stays empty and the word
    // alone decides.
    return HasOurDOCTYPE(file, g.sSgmlSecHead, g.sXmlDeclaration, "quillmarkSEC.xsd", "", head);
}

int IsQMSGMLDoc(const std::string& path, std::string& head) {
    TraceScope trace(3, "FileIO:Function IsQMSGMLDoc");
    const StartupGlobals& g = Startup::Globals();
    return HasOurDOCTYPE(path, g.sSgmlDocHead, g.sXmlDeclaration, "quillmarkDOC.xsd", "", head);
}

}  // namespace FileIO
