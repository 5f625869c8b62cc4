/*
 * Builds a line of text runs, keeps the fonts they need and draws the line bottom aligned. Runs
 * hold bare font handles owned by the FontCache, so Find is given the pending line and never
 * deletes a font that line uses. The cache also remembers the font and colour last set on its DC,
 * which holds only while other code leaves them alone there.
 */
#include <algorithm>
#include <cstring>

#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_objects.h"
#include "tagformat/tag_format.h"

namespace tagformat {

void AppendTextRun(TextLine& line, const TextRun& piece, bool merge) {
    if (merge && !line.empty()) {
        TextRun& last = line.back();
        // A run grows only at its right edge: a piece at x 24 joins a run at 0 that is 24 wide,
        // provided the joined text stays within the limit.
        const bool joins = last.font == piece.font && last.colour == piece.colour &&
                           last.linkIndex == piece.linkIndex && last.x + last.width == piece.x &&
                           last.text.size() + piece.text.size() <= std::size_t(kMaxRunText);
        if (joins) {
            last.text += piece.text;
            last.width += piece.width;
            last.height = std::max(last.height, piece.height);
            // LineJustification reads the last run, so the latest piece decides.
            last.justify = piece.justify;
            last.bookmarkStart = last.bookmarkStart || piece.bookmarkStart;
            return;
        }
    }
    line.push_back(piece);
    if (line.back().text.size() > std::size_t(kMaxRunText)) line.back().text.resize(kMaxRunText);
}

int32_t LineWidth(const TextLine& line) {
    int32_t width = 0;
    for (const TextRun& run : line) width += run.width;
    return width;
}

int32_t LineHeight(const TextLine& line) {
    int32_t height = 0;
    for (const TextRun& run : line) height = std::max(height, run.height);
    return height;
}

int LineJustification(const TextLine& line) { return line.empty() ? 0 : line.back().justify; }

FontCache::~FontCache() { Release(); }

void FontCache::Reset(win::HDC hdc, win::HFONT baseFont) {
    // Must come first, because Delete selects the old base font back into the old DC.
    Release();
    hdc_ = hdc;
    base_ = baseFont;
    selected_ = 0;
    colourSet_ = false;
}

win::HFONT FontCache::Find(const win::LOGFONTA& font, const TextLine& pending) {
    // The whole struct is compared, so bytes after the face name's terminator count too and
    // callers must zero them.
    for (const Slot& slot : slots_)
        if (slot.font != 0 && std::memcmp(&slot.copy, &font, sizeof font) == 0) return slot.font;
    Slot* target = nullptr;
    for (Slot& slot : slots_)
        if (slot.font == 0) {
            target = &slot;
            break;
        }
    // Looks further only when the slots are full; then the first font that no pending run uses is
    // given up, and handles to it kept elsewhere go stale.
    for (Slot& slot : slots_) {
        if (target != nullptr) break;
        const bool used =
            std::any_of(pending.begin(), pending.end(), [&](const TextRun& run) { return run.font == slot.font; });
        if (!used) target = &slot;
    }
    if (target == nullptr) return 0;
    Delete(*target);
    target->font = win::CreateFontIndirect(&font);
    // The slot stays empty after a failure, so a later call can try it again.
    if (target->font == 0) return 0;
    target->copy = font;
    return target->font;
}

void FontCache::Delete(Slot& slot) {
    if (slot.font == 0) return;
    // A font has to leave the DC before it is deleted. selected_ must drop the handle too, or
    // Select would skip a new font given the same value.
    if (selected_ == slot.font) {
        if (base_ != 0) win::SelectObject(hdc_, base_);
        selected_ = base_;
    }
    win::DeleteObject(slot.font);
    slot = Slot{};
}

void FontCache::Release() {
    for (Slot& slot : slots_) Delete(slot);
}

void FontCache::Select(win::HFONT font) {
    if (font == 0 || font == selected_) return;
    win::SelectObject(hdc_, font);
    selected_ = font;
}

void FontCache::SetColour(win::COLORREF colour) {
    // Until the first call colour_ says nothing about the DC, so the first colour is set even if
    // it equals colour_.
    if (colourSet_ && colour == colour_) return;
    win::SetTextColor(hdc_, colour);
    colour_ = colour;
    colourSet_ = true;
}

win::SIZE MeasureText(FontCache& cache, win::HFONT font, std::string_view text) {
    cache.Select(font);
    win::SIZE size{0, 0};
    win::GetTextExtentPoint32(cache.Dc(), text.data(), int(text.size()), &size);
    return size;
}

void TrimLineEnd(FontCache& cache, TextLine& line) {
    if (line.empty()) return;
    TextRun& last = line.back();
    const std::size_t end = last.text.find_last_not_of(' ');
    // With nothing but spaces end is npos and end + 1 wraps to 0, which equals the size only for
    // an empty text. For "centred   " end is 6, so 7 of 10 characters remain.
    if (end + 1 == last.text.size()) return;
    last.text.resize(end == std::string::npos ? 0 : end + 1);
    last.width = MeasureText(cache, last.font, last.text).cx;
}

namespace {

void DrawRun(FontCache& cache, const TextRun& run, int32_t x, int32_t top, int32_t lineHeight, bool colours) {
    cache.Select(run.font);
    if (colours) cache.SetColour(run.colour);
    win::TextOut(cache.Dc(), x, top + lineHeight - run.height, run.text.data(), int(run.text.size()));
}

}  // namespace

void DrawRuns(FontCache& cache, const TextLine& line, int32_t top, int32_t lineHeight, bool colours, bool suppress) {
    if (suppress) return;
    for (const TextRun& run : line) DrawRun(cache, run, run.x, top, lineHeight, colours);
}

void DrawRunsAt(FontCache& cache, const TextLine& line, int32_t x, int32_t top, int32_t lineHeight, bool colours,
                bool suppress) {
    if (suppress) return;
    for (const TextRun& run : line) {
        DrawRun(cache, run, x, top, lineHeight, colours);
        // Runs follow one another by width alone, so gaps between their own x positions disappear.
        x += run.width;
    }
}

}  // namespace tagformat
