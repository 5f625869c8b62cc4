#pragma once
// The token loop that layout and painting share: it walks the tagged text from a display
// line with the fonts, margins and justification of the elements in force and breaks it
// into lines. Layout writes the lines into the line table; painting hands each finished
// line with its runs to a sink and only notes where the table is out of date.
#include <string>
#include <vector>

#include "editor/view/qm_editor_view.h"

namespace editor::view {

class LineSink {
public:
    virtual ~LineSink() = default;
    // A finished line: its entry, the runs placed on it and how far justification moved
    // them right of their layout x.
    virtual void Line(int index, const LineEntry& entry, const std::vector<PlacedRun>& runs, int shift) = 0;
};

// The runs of one display line as painting places them.
class LineRuns : public LineSink {
public:
    explicit LineRuns(int index) : index_(index) {}
    void Line(int index, const LineEntry&, const std::vector<PlacedRun>& runs, int shift) override {
        if (index != index_) return;
        runs_ = runs;
        shift_ = shift;
    }
    std::vector<PlacedRun> runs_;
    int shift_ = 0;

private:
    int index_;
};

class LineWalker {
public:
    // Without a sink the walker lays out into the view's line table.
    LineWalker(CQMEditorView& view, win::HDC hdc, LineSink* sink);
    // Walks from line `from` until the text ends or the line index passes `limit`;
    // true when the text ended.
    bool Walk(int from, int limit);
    int LineReached() const { return line_; }
    // The lowest line whose end the table holds differently (painting), or -1.
    int FirstChangedLine() const { return firstChanged_; }

private:
    void Start(int from);
    void BeginMarker(StackEntry* e);
    void EndMarker(StackEntry* e);
    void TableLine();
    void TextRun(const std::string& token, int length);
    int GluedWidth();
    void PlaceText(const std::string& text, bool tagText);
    void PlaceRun(const std::string& run, int length, int after, int width, int mustFit, bool endsLine, bool tableLine,
                  bool tagText);
    void ApplyElementFormat(bool forced);
    void Recompute();
    void Justify();
    void BreakLine(int endOffset);
    void Commit();
    void Count(StackEntry* e, int step);
    void CloseElementCounters(StackEntry* e);
    std::string ExpandRun(const std::string& run, bool& endsLine) const;
    int Measure(const std::string& text) const;
    void SelectFont(StackEntry* e);

    CQMEditorView& view_;
    CQMEditorDoc& doc_;
    win::HDC hdc_;
    LineSink* sink_;

    int line_ = 0;
    int offset_ = 0;
    StackEntry* element_ = nullptr;
    LineEntry entry_;
    std::vector<PlacedRun> runs_;
    int lineOrigin_ = -1;
    int shift_ = 0;
    int x_ = 0;
    int leftMargin_ = 0;
    int rightMargin_ = 0;
    int justification_ = 0;
    int rightLimit_ = 0;
    int tagTextWidth_ = 0;
    int lineState_ = 1;
    int breakOffset_ = -1;
    bool overflow_ = false;
    int links_ = 0;
    int tailoring_ = 0;
    int references_ = 0;
    int tableCounter_ = 0;
    bool lastEndHanging_ = false;
    win::HFONT font_ = 0;
    int fontHeight_ = 0;
    int firstChanged_ = -1;
    std::string source_;
};

}  // namespace editor::view
