/*
 * Turns the tags of a section file into a flat list of outline nodes in one forward pass. Read
 * takes the file piece by piece and hands the start of a part or subpart to Part or Subpart, which
 * read on through the title themselves, so they all move the same file position. The current level
 * picks the parent's key out of keys_, and an empty piece counts as the end of the file.
 */
#include "explorer/sections/SectionOutline.h"

#include <array>

#include "explorer/base/FileIO_TaggedText.h"
#include "explorer/base/TraceScope.h"

namespace FileIO {

namespace {

constexpr std::int32_t kPieceSize = 1024;
constexpr int kDeepest = 9;

bool Begins(const std::string& piece, const char* tag) { return piece.rfind(tag, 0) == 0; }

class OutlineReader {
public:
    OutlineReader(TaggedFile& file, std::vector<OutlineNode>& nodes) : file_(file), nodes_(nodes) {}

    bool Read() {
        for (std::string piece = Next(); !piece.empty(); piece = Next()) {
            if (Begins(piece, "<PRT>")) {
                if (!Part()) break;
            } else if (Begins(piece, "</SPT>")) {
                // A subpart too deep for a node took no level, so its end gives none back.
                if (skipped_ > 0) --skipped_;
                else if (level_ > 0) --level_;
            } else if (Begins(piece, "<SPT>") && !Subpart()) {
                break;
            }
        }
        // A file that ends early still counts as read; only a subpart without a part gives false.
        return !parentMissing_;
    }

private:
    std::string Next() { return fgettext(kPieceSize, file_); }

    // The text behind the tags of the title's pieces, up to "</TTL>".
    std::string Title(std::string piece) {
        DebugTrace::TraceScope trace(3, "frmOutline:Function GetTitle()");
        std::string title;
        while (!piece.empty() && !Begins(piece, "</TTL>")) {
            // Drops a piece's text up to its first ">", so "<TTL>General" adds "General".
            const std::size_t gt = piece.find('>');
            title += gt == std::string::npos ? piece : piece.substr(gt + 1);
            piece = Next();
        }
        return title;
    }

    // False when the file ended before the part's title or first subpart.
    bool Part() {
        level_ = 0;
        skipped_ = 0;
        std::string piece = Next();
        while (!piece.empty() && !Begins(piece, "<TTL>") && !Begins(piece, "<SPT>")) piece = Next();
        if (piece.empty()) return false;
        const bool subpart = Begins(piece, "<SPT>");
        // The counters run on through the whole file, so keys stay unique: if Part 1 has three
        // subparts, the first under Part 2 is "Subpart 4".
        keys_[0] = "Part " + std::to_string(++parts_);
        nodes_.push_back({keys_[0], "", subpart ? "No Part Title Found" : Title(piece)});
        return !subpart || Subpart();
    }

    // False when the file ended before the subpart's title, or it has no part above it.
    bool Subpart() {
        DebugTrace::TraceScope trace(3, "frmOutline:Sub HandleSubpart()");
        // Tested before the title is read, so the title pieces of a skipped subpart fall through
        // Read without effect.
        if (level_ >= kDeepest) {
            ++skipped_;
            return true;
        }
        ++level_;
        std::string piece = Next();
        while (!piece.empty() && !Begins(piece, "<TTL>")) piece = Next();
        if (piece.empty()) return false;
        const std::string title = Title(piece);
        // At level 1 this is the part's key, empty only when no part has come yet; for deeper
        // levels it was filled on the way down.
        const std::string& parent = keys_[static_cast<std::size_t>(level_ - 1)];
        if (parent.empty()) {
            parentMissing_ = true;
            return false;
        }
        keys_[static_cast<std::size_t>(level_)] = "Subpart " + std::to_string(++subparts_);
        nodes_.push_back({keys_[static_cast<std::size_t>(level_)], parent, title});
        return true;
    }

    TaggedFile& file_;
    std::vector<OutlineNode>& nodes_;
    std::array<std::string, kDeepest + 1> keys_;
    int level_ = 0;
    int skipped_ = 0;
    int parts_ = 0;
    int subparts_ = 0;
    bool parentMissing_ = false;
};

}  // namespace

bool ReadSectionOutline(const std::string& path, std::vector<OutlineNode>& nodes) {
    TaggedFile file(path);
    if (!file.IsOpen()) return false;
    return OutlineReader(file, nodes).Read();
}

}  // namespace FileIO
