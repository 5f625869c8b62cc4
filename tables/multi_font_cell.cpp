/*
 * Draws one grid cell whose text carries tags, switching font, colour and justification inside the
 * text. OnDraw paints the background and border, then runs a CellPass that reads the text token by
 * token, gathers pieces into a line and hands the line to DrawLine when it is full, broken or
 * last. Fonts come from a cache tied to one device context, so BeginDevice has to run before a
 * font is looked up. Each cell starts from a copy of the base element stack. The highlight, caret
 * and link records sit in the object and are reset by StartRecords, so they describe the latest
 * cell drawn.
 */
#include "tables/multi_font_cell.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/ui.h"
#include "tables/table_grid.h"

namespace tables {
namespace {

constexpr win::COLORREF kWhite = 0xFFFFFF;
constexpr win::COLORREF kBlack = 0x000000;

// The cell's border sides: their bits per weight (thin, medium, thick).
struct Side {
    int bits[3];
};
constexpr Side kLeftSide{{0x1, 0x10, 0x100}};
constexpr Side kTopSide{{0x2, 0x20, 0x200}};
constexpr Side kRightSide{{0x4, 0x40, 0x400}};
constexpr Side kBottomSide{{0x8, 0x80, 0x800}};

// The pen width of a side: 0 none, else 1 to 3 by weight.
int SideWidth(int border, const Side& side) {
    // The heaviest weight is tested first, so a side with several bits set takes the thickest: a
    // border of 0x11 has both the thin and medium left bits and gives 2.
    for (int weight = 2; weight >= 0; --weight)
        if (border & side.bits[weight]) return weight + 1;
    return 0;
}

// Gives the codes DrawLine places text by: 0 left, 1 centre, 2 right. Centre wins when both bits
// are set, and the vertical bits play no part.
int JustifyOf(const GridCell& cell) {
    if (!cell.Has(kCellAlignment)) return 0;
    if (cell.alignment & kAlignCenter) return 1;
    if (cell.alignment & kAlignRight) return 2;
    return 0;
}

// The quoted value after `key` in a tag text, cut at its closing quote.
std::string QuotedValue(std::string_view tag, std::string_view key, std::size_t max) {
    // A tag text holding HREF="a.htm" with the key HREF= gives a.htm. A missing key gives an empty
    // string, and without a closing quote the rest of the tag text is taken, up to max characters.
    const std::size_t at = tag.find(key);
    if (at == std::string_view::npos) return {};
    std::size_t from = at + key.size();
    if (from < tag.size() && tag[from] == '"') ++from;
    const std::size_t end = tag.find('"', from);
    return std::string(tag.substr(from, std::min(end == std::string_view::npos ? tag.size() - from : end - from, max)));
}

// PlaceToken asks this so that a line does not begin with a mark that belongs to the word before
// it. An empty token counts as no punctuation.
bool StartsWithPunctuation(const std::string& token) {
    return !token.empty() && std::string_view(".,;:?!").find(token[0]) != std::string_view::npos;
}

}  // namespace

QMCUGMultiFontType::QMCUGMultiFontType(const TableGrid* grid, const win::LOGFONTA& defaultFont, bool coloursOn,
                                       const tagformat::TagFormatTable* formats, int percentage,
                                       std::string_view rootTag)
    : grid_(grid), defaultFont_(defaultFont), coloursOn_(coloursOn) {
    // The formats must be bound before the root tag is pushed, because PushTagFormat looks the tag
    // up in them. The first three characters name the root; a shorter tag is ignored.
    SetPercentage(percentage);
    BindFormats(formats);
    if (formats != nullptr && rootTag.size() >= 3) PushTagFormat(rootTag.substr(0, 3), nullptr, true);
}

QMCUGMultiFontType::~QMCUGMultiFontType() {
    cache_.Release();
    if (baseFont_ != 0) win::DeleteObject(baseFont_);
}

void QMCUGMultiFontType::BindFormats(const tagformat::TagFormatTable* formats) {
    formats_ = formats;
    // Without a table the base state loses its formats and revisions_ keeps the values it had.
    if (formats == nullptr) {
        base_.UseFormats(nullptr, 0);
        return;
    }
    base_.UseFormats(formats->formats, formats->count);
    revisions_ = tagformat::TakeRevisionColours(*formats, tagformat::kEditorRevisionDefaults);
}

void QMCUGMultiFontType::SetPercentage(int percentage) {
    // A value outside 5 to 500 falls back to 100 instead of being clamped: 4 and 501 both give
    // 100, while 5 and 500 are kept.
    percentage_ = percentage < 5 || percentage > 500 ? 100 : percentage;
}

// Changes the base stack that each later cell starts from. Returns 1 when the format was pushed
// and 0 when it was not, the reverse of the grid's result convention. With reset the stack is
// emptied first, and it stays empty if the tag is blank or unknown.
int QMCUGMultiFontType::PushTagFormat(std::string_view tagText, const tagformat::TagFormat* format, bool reset) {
    if (reset) base_.stack.depth = 0;
    if (tagText.empty()) return 0;
    if (format == nullptr) format = tagformat::FindTagFormat(tagText, base_.formats, base_.count);
    if (format == nullptr) return 0;
    return base_.stack.Push(tagText, format) ? 1 : 0;
}

void QMCUGMultiFontType::BeginDevice(win::HDC dc) {
    cache_.Release();
    // The base font is made once and kept across devices until the destructor deletes it; the
    // cached fonts are dropped and found anew for each device.
    if (baseFont_ == 0) baseFont_ = win::CreateFontIndirect(&defaultFont_);
    cache_.Reset(dc, baseFont_);
    win::SelectObject(dc, baseFont_);
    cache_.Select(baseFont_);
}

void QMCUGMultiFontType::FillBackground(win::HDC dc, const win::RECT& rect, const GridCell& cell, bool selected,
                                        bool printing) const {
    // Selection outranks the cell's own colour: the black chosen here goes with the white text
    // that TextColour returns for a selected cell.
    win::COLORREF colour = kWhite;
    if (selected) colour = kBlack;
    else if (coloursOn_ && cell.Has(kCellBackColour)) colour = cell.backColour;
    // Paper is white already: a white cell on a printer needs no fill.
    if (printing && colour == kWhite) return;
    const win::HBRUSH brush = win::CreateSolidBrush(colour);
    win::FillRect(dc, &rect, brush);
    win::DeleteObject(brush);
}

void QMCUGMultiFontType::DrawBorder(win::HDC dc, const win::RECT& rect, const GridCell& cell, bool printing) const {
    if (!cell.Has(kCellBorder) || cell.border == 0) return;
    const win::COLORREF colour = cell.Has(kCellBorderColour) ? cell.borderColour
                                 : grid_ != nullptr          ? grid_->BorderPen()
                                                             : kBlack;
    struct Line {
        const Side& side;
        int x0, y0, x1, y1;
    } lines[] = {
        {kLeftSide, rect.left, rect.top, rect.left, rect.bottom},
        {kTopSide, rect.left, rect.top, rect.right, rect.top},
        {kRightSide, rect.right, rect.top, rect.right, rect.bottom},
        {kBottomSide, rect.left, rect.bottom, rect.right, rect.bottom},
    };
    // Sides are handled one by one, since each may have its own weight. When printing with a sink,
    // the lines are stored there with width and colour and nothing is drawn here.
    for (const Line& line : lines) {
        const int width = SideWidth(cell.border, line.side);
        if (width == 0) continue;
        if (printing && borderSink_ != nullptr) {
            borderSink_->push_back({line.x0, line.y0, line.x1, line.y1, width, colour});
            continue;
        }
        const win::HPEN pen = win::CreatePen(win::PS_SOLID, width, colour);
        const win::HGDIOBJ old = win::SelectObject(dc, pen);
        win::MoveToEx(dc, line.x0, line.y0, nullptr);
        win::LineTo(dc, line.x1, line.y1);
        // GDI does not delete a pen that is still selected, so the old one goes back first.
        win::SelectObject(dc, old);
        win::DeleteObject(pen);
    }
}

win::LOGFONTA QMCUGMultiFontType::FontFor(const CellTokenState& state, bool printing) const {
    // The percentage and the print scale apply to paper alone; the screen passes 0 for the
    // percentage. The cast drops any fraction of the scaled height.
    win::LOGFONTA font = tagformat::ComposeLogFont(state.stack, defaultFont_, printing ? percentage_ : 0);
    if (printing) font.lfHeight = static_cast<win::LONG>(font.lfHeight * printScale_);
    return font;
}

// Draws the gathered runs at y, moves y below them and empties the line for the next one. An empty
// line still moves y, by the height of the last line drawn or, at the top of a cell, by that of
// the font selected in the device.
void QMCUGMultiFontType::DrawLine(tagformat::TextLine& line, const win::RECT& rect, int& y, bool continues) {
    if (line.empty()) {
        if (lastLineHeight_ == 0) {
            win::TEXTMETRICA metrics{};
            win::GetTextMetrics(cache_.Dc(), &metrics);
            lastLineHeight_ = metrics.tmHeight;
        }
        y += lastLineHeight_;
        return;
    }
    const int height = LineHeight(line);
    const int justify = tagformat::LineJustification(line);
    int x = line.front().x;
    if (justify != 0) {
        // The end is trimmed before the width is taken, so that what is trimmed does not push
        // centred or right-aligned text off its place.
        tagformat::TrimLineEnd(cache_, line);
        const int width = LineWidth(line);
        x = justify == 1 ? (rect.left + rect.right - width) / 2 : rect.right - width;
    }
    // The band goes down before the runs, as it would otherwise cover their text. Pieces were laid
    // out from the left, so the band is given the distance that justification moved the line.
    if (highlighting_) DrawBand(rect, y, height, x - line.front().x, x + LineWidth(line), continues);
    if (justify == 0) tagformat::DrawRuns(cache_, line, y, height, true);
    else tagformat::DrawRunsAt(cache_, line, x, y, height, true);
    y += height;
    lastLineHeight_ = height;
    line.clear();
}

// Behind the line's highlighted text, black; a highlight that runs over lines reaches the
// cell's edges between them. The caret goes where the text at the highlight's start is.
void QMCUGMultiFontType::DrawBand(const win::RECT& rect, int y, int height, int shift, int lineEnd, bool continues) {
    if (caretPiece_) {
        caret_ = {caretPiece_->x + shift, y + height - caretPiece_->height};
        caretPlaced_ = true;
        caretPiece_.reset();
    }
    std::vector<win::RECT> bands;
    // Pieces stand on the line's bottom edge, so a band shorter than the line starts lower: with y
    // 50, height 20 and a piece 14 high, it runs from 56 to 70.
    for (const Piece& piece : bandPieces_)
        bands.push_back({piece.x + shift, y + height - piece.height, piece.x + shift + piece.width, y + height});
    // Start puts the first line at rect.top + 1, so this test keeps the first line's band from
    // stretching to the left edge; on later lines the highlight has come over from the line above.
    if (!bandPieces_.empty() && lineStartsInBand_ && y > rect.top + 1)
        bands.push_back({rect.left, y, bandPieces_.front().x + shift, y + height});
    if (!bandPieces_.empty() && lineEndsInBand_ && continues) bands.push_back({lineEnd, y, rect.right, y + height});
    const win::HBRUSH black = win::CreateSolidBrush(kBlack);
    for (const win::RECT& band : bands) win::FillRect(cache_.Dc(), &band, black);
    win::DeleteObject(black);
    bandPieces_.clear();
    lineStartsInBand_ = lineEndsInBand_ = false;
}

void QMCUGMultiFontType::AddPiece(tagformat::TextLine& line, const tagformat::TextRun& piece, bool merge, bool inside,
                                  bool caret) {
    // Must be tested before the piece is appended, since the first piece decides whether the line
    // starts in the band. The end flag is overwritten by each piece, so the last one decides it.
    if (line.empty()) lineStartsInBand_ = inside;
    lineEndsInBand_ = inside;
    if (inside) bandPieces_.push_back({piece.x, piece.width, piece.height});
    if (caret) caretPiece_ = Piece{piece.x, piece.width, piece.height};
    tagformat::AppendTextRun(line, piece, merge);
}

// The nearest highlight edge strictly after `at`, relying on start not exceeding end. For a
// highlight from 4 to 9, 0 gives 4, 4 gives 9 and 9 gives npos. NextToken cuts tokens there, so a
// token lies wholly inside or wholly outside the highlight.
std::size_t QMCUGMultiFontType::NextEdge(std::size_t at) const {
    for (const int edge : {highlight_.start, highlight_.end})
        if (edge >= 0 && static_cast<std::size_t>(edge) > at) return static_cast<std::size_t>(edge);
    return std::string::npos;
}

bool QMCUGMultiFontType::HighlightCaret(win::POINT& at) const {
    if (!caretPlaced_) return false;
    at = caret_;
    return true;
}

win::COLORREF QMCUGMultiFontType::TextColour(const CellTokenState& state, const GridCell& cell, bool selected,
                                             const tagformat::TagFormat* opened) const {
    if (selected) return kWhite;
    const win::COLORREF own = cell.Has(kCellTextColour) ? cell.textColour : kBlack;
    if (!coloursOn_) return kBlack;
    const win::COLORREF tag = tagformat::CurrentTextColour(state.stack, opened, revisions_);
    // Black from the tags counts as no colour, so the cell's own text colour shows through; any
    // other tag colour outranks it.
    return tag != kBlack ? tag : own;
}

// A link entry for the element just opened: a hyperlink's address, a tailoring option's
// names, a reference's drawn text (filled as it draws), or a title's empty text.
void QMCUGMultiFontType::OpenLink(const CellTokenState& state) {
    if (links_->links.size() >= CellLinkRegions::kMaxLinks || links_->saved.size() >= CellLinkRegions::kMaxSaved)
        return;
    const uint32_t kind = state.changed->kindFlags;
    CellLinkRegions::Link link;
    if (kind & tagformat::kKindLink)
        link.text = "Hyperlink: " + QuotedValue(state.tagText, "HREF=", CellLinkRegions::kMaxText);
    else if (kind & tagformat::kKindTailoring)
        link.text = "Tailoring Option: " + QuotedValue(state.tagText, "OPT=", CellLinkRegions::kMaxText);
    else if (kind & tagformat::kKindReferenceId) link.reference = true;
    // Links nest by index: opening link 2 inside link 1 saves 1 and makes 2 current, and CloseLink
    // brings 1 back. The new index is the list's size before the link is added.
    links_->saved.push_back(links_->current);
    links_->current = static_cast<int>(links_->links.size());
    links_->links.push_back(std::move(link));
}

void QMCUGMultiFontType::CloseLink() {
    if (links_->saved.empty()) return;
    links_->current = links_->saved.back();
    links_->saved.pop_back();
}

void QMCUGMultiFontType::RecordRun(const tagformat::TextRun& run, int y) {
    // A negative index means that no link is open, and the run leaves no region.
    if (links_->current < 0) return;
    CellLinkRegions::Link& link = links_->links[static_cast<std::size_t>(links_->current)];
    // A reference gathers its text from the runs drawn inside it. A run that would bring the text
    // to kMaxText is left out whole rather than cut.
    if (link.reference && link.text.size() + run.text.size() < CellLinkRegions::kMaxText) link.text += run.text;
    if (links_->regions.size() < CellLinkRegions::kMaxRegions)
        links_->regions.push_back({win::RECT{run.x, y, run.x + run.width, y + run.height}, links_->current});
}

// The state that goes from token to token while a cell's text is laid out and drawn: the
// element stack, the font, colour, justification and baseline shift in effect, the line
// being filled and where the next piece goes.
struct QMCUGMultiFontType::CellPass {
    QMCUGMultiFontType& type;
    win::HDC dc;
    const win::RECT& rect;
    const GridCell& cell;
    bool selected;
    bool printing;
    CellTokenState state;
    win::LOGFONTA logFont{};
    tagformat::TextLine line;
    win::HFONT font = 0;
    int justify = 0;
    int shift = 0;
    win::COLORREF colour = 0;
    int left = 0;
    int x = 0;
    int y = 0;
    // The offset in the text of the next token to read; npos once the text is used up.
    std::size_t position = 0;
    // False after a font or colour change, so that the next piece is not merged into the run
    // before it; PlaceToken sets it back.
    bool merge = true;
    bool recordLinks = false;
    bool caretFound = false;

    const std::string& Text() const { return cell.text; }
    bool EdgeAt(std::size_t at) const {
        return type.highlighting_ &&
               (at == std::size_t(type.highlight_.start) || at == std::size_t(type.highlight_.end));
    }
    bool InsideBand(std::size_t at) const {
        // The end is exclusive: a highlight from 4 to 9 covers offsets 4 to 8. With start equal to
        // end nothing is covered, yet a caret is still placed.
        return type.highlighting_ && at >= std::size_t(type.highlight_.start) && at < std::size_t(type.highlight_.end);
    }

    // The font, colour and place the text starts with; false when the font cannot be had.
    bool Start() {
        // A copy, so the elements this cell opens and closes do not touch the base stack.
        state = type.base_;
        type.lastLineHeight_ = 0;
        logFont = type.FontFor(state, printing);
        font = type.cache_.Find(logFont, line);
        if (font == 0) return false;
        type.cache_.Select(font);
        justify = JustifyOf(cell);
        colour = type.TextColour(state, cell, selected, nullptr);
        left = rect.left + 3;
        x = left;
        y = rect.top + 1;
        return true;
    }

    // Where links are recorded and the highlight drawn in this cell.
    void StartRecords() {
        recordLinks = type.links_ != nullptr && !printing;
        if (recordLinks) type.links_->Clear();
        // The highlight shows on screen only, and both edges must be non-negative and in order;
        // the unsigned casts in EdgeAt and InsideBand depend on that.
        type.highlighting_ = !printing && type.highlight_.start >= 0 && type.highlight_.end >= type.highlight_.start;
        type.bandPieces_.clear();
        type.caretPiece_.reset();
        type.caretPlaced_ = false;
    }

    // Text below the cell's bottom is not laid out unless layoutToEnd_ asks for it, in which case
    // the y that OnDraw returns covers the whole text.
    bool Running() const { return position != std::string::npos && (y < rect.bottom || type.layoutToEnd_); }

    // The font, colour and justification after an element opened or closed; false when
    // the font cannot be had.
    bool Recompute(const tagformat::TagFormat* opened) {
        const win::LOGFONTA wanted = type.FontFor(state, printing);
        const win::HFONT next = type.cache_.Find(wanted, line);
        // On failure the previous font stays in effect. The false result ends the token loop, and
        // Finish still draws what the line holds.
        if (next != 0) {
            font = next;
            logFont = wanted;
        }
        colour = type.TextColour(state, cell, selected, opened);
        if (const int stackJustify = tagformat::CurrentJustification(state.stack); stackJustify != 0)
            justify = stackJustify;
        merge = false;
        return next != 0;
    }

    // A subscript goes down by the font's descent, a superscript up by half its height.
    bool OpenElement() {
        if (state.changed->kindFlags & tagformat::kKindSubscript) {
            win::TEXTMETRICA metrics{};
            win::GetTextMetrics(dc, &metrics);
            shift = metrics.tmDescent;
        } else if (state.changed->kindFlags & tagformat::kKindSuperscript) {
            // Taken before Recompute changes logFont, so the amount follows the font around the
            // element: a height of -13 gives -13 / 2 = -6.
            shift = -std::abs(static_cast<int>(logFont.lfHeight)) / 2;
        }
        return Recompute(state.changed);
    }

    bool CloseElement() {
        shift = 0;
        return Recompute(nullptr);
    }

    // The width of the rest of a word cut at a highlight's edge.
    int RestOfWord() const {
        // Reads ahead on a copy and passes no cut, so the pass's own state and position stay where
        // they are while the whole remainder is measured.
        CellTokenState ahead = state;
        NextCellToken(Text(), position, ahead, false, type.tailoringOptions_);
        return tagformat::MeasureText(type.cache_, font, ahead.token).cx;
    }

    // The token goes on the line, which is drawn first when the token does not fit on it.
    void PlaceToken(std::size_t tokenStart, bool wordGoesOn, bool wordRest) {
        const win::SIZE size = tagformat::MeasureText(type.cache_, font, state.token);
        const int rest = wordGoesOn ? RestOfWord() : 0;
        // With the right edge at 300, x at 250, a token 30 wide and 40 of its word still to come,
        // 320 does not fit and the line is drawn first; the token alone would end at 280 and split
        // the word. An empty line takes its token whatever the width, so a word wider than the
        // cell cannot wrap endlessly.
        if (!line.empty() && x + size.cx + rest > rect.right && !StartsWithPunctuation(state.token) && !wordRest) {
            type.DrawLine(line, rect, y, InsideBand(tokenStart));
            x = left;
        }
        tagformat::TextRun piece;
        piece.text = state.token;
        piece.justify = justify;
        piece.x = x;
        piece.font = font;
        piece.width = size.cx;
        // A shifted piece counts as taller by the size of the shift: text 16 high with a shift of
        // -6 counts as 22.
        piece.height = size.cy + std::abs(shift);
        const bool inside = InsideBand(tokenStart);
        piece.colour = inside ? kWhite : colour;
        if (recordLinks) type.RecordRun(piece, y);
        // The caret belongs to the first token at or after the highlight's start; caretFound keeps
        // later tokens from taking it.
        const bool caretHere = type.highlighting_ && !caretFound && tokenStart >= std::size_t(type.highlight_.start);
        caretFound = caretFound || caretHere;
        type.AddPiece(line, piece, merge, inside, caretHere);
        merge = true;
        x += size.cx;
    }

    // Reads the next token and lays it out; false when a font cannot be had.
    bool NextToken() {
        const std::string& text = Text();
        // A newline at the reading position is not part of the token, so the highlight's offsets
        // are compared with the character after it.
        const std::size_t tokenStart = position < text.size() && text[position] == '\n' ? position + 1 : position;
        const std::size_t cut = type.highlighting_ ? type.NextEdge(tokenStart) : std::string::npos;
        position =
            NextCellToken(text, position, state, type.showTags_ && !type.layoutToEnd_, type.tailoringOptions_, cut);
        // A word cut at an edge goes on in the next tokens: it is measured whole, and its
        // rest stays on its line.
        const bool wordGoesOn = position != std::string::npos && position == cut && position < text.size() &&
                                std::string_view(" <\x13\x14\r\n\xA0").find(text[position]) == std::string_view::npos;
        // For "gasket" at offsets 10 to 15 with an edge at 13, the token "gas" stops at the cut
        // before a "k", so the word goes on. The next token starts on the edge after an "s", so it
        // is the word's rest and may not wrap.
        const bool wordRest =
            EdgeAt(tokenStart) && tokenStart > 0 &&
            std::string_view(" >\x13\x14\r\n\xA0").find(text[tokenStart - 1]) == std::string_view::npos;
        const bool linkLike =
            recordLinks && state.changed != nullptr && (state.changed->kindFlags & tagformat::kKindLinkLike);
        if (linkLike && !state.closing) type.OpenLink(state);
        // An opening element takes effect before the token that comes with it and a closing one
        // after it, so the text is measured and drawn in the font of the element it belongs to.
        // Links follow the same order, which puts the token's region under the right link.
        if (state.changed != nullptr && !state.closing && !OpenElement()) return false;
        if (!state.token.empty()) PlaceToken(tokenStart, wordGoesOn, wordRest);
        if (linkLike && state.closing) type.CloseLink();
        if (state.changed != nullptr && state.closing && !CloseElement()) return false;
        // Comes last, so that the token read with the break still lands on the line it ends.
        if (state.lineBreak) {
            type.DrawLine(line, rect, y, position != std::string::npos && InsideBand(position));
            x = left;
        }
        return true;
    }

    // The last line drawn; a highlight after the text has its caret at the right edge.
    void Finish() {
        if (!line.empty()) type.DrawLine(line, rect, y);
        if (type.highlighting_ && !type.caretPlaced_) {
            win::TEXTMETRICA metrics{};
            win::GetTextMetrics(dc, &metrics);
            type.caret_ = {rect.right, rect.bottom - metrics.tmHeight};
            type.caretPlaced_ = true;
        }
        // Switched off until the next StartRecords; the caret's place stays for HighlightCaret to
        // return.
        type.highlighting_ = false;
    }
};

int QMCUGMultiFontType::OnDraw(win::HDC dc, const win::RECT& rect, const GridCell& cell, bool selected, bool printing) {
    if (dc != cache_.Dc() || baseFont_ == 0) BeginDevice(dc);
    const int saved = win::SaveDC(dc);
    FillBackground(dc, rect, cell, selected, printing);
    // Bit 0x1 of the grid's borders turns lines on for the screen and 0x2 for paper, so a value of
    // 1 shows them on screen but does not print them. Without a grid they are drawn on both.
    const bool lines = grid_ == nullptr || (grid_->Borders() & (printing ? 0x2 : 0x1)) != 0;
    if (lines) DrawBorder(dc, rect, cell, printing);
    // Clipping follows the border because a clip rectangle leaves out its right and bottom edges,
    // which is where two of the border lines run.
    if (!printing) win::IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    win::SetBkMode(dc, win::TRANSPARENT);
    CellPass pass{*this, dc, rect, cell, selected, printing};
    if (!pass.Start()) {
        win::MessageBox(0, "Unable to obtain font necessary for screen display.", "Font Unavailable.", win::MB_OK);
        win::RestoreDC(dc, saved);
        return rect.top;
    }
    pass.StartRecords();
    while (pass.Running() && pass.NextToken()) {
    }
    pass.Finish();
    // RestoreDC brings back the font that was selected at SaveDC, so the cache is first set to the
    // base font that BeginDevice selected there.
    cache_.Select(baseFont_);
    win::RestoreDC(dc, saved);
    // The bottom of the text laid out, not of the cell; when no font could be had, the result is
    // rect.top.
    return pass.y;
}

}  // namespace tables
