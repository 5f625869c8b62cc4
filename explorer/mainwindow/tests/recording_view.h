/*
 * Turns the calls the explorer's code makes on its main window into text a test can compare, with
 * no window on screen. The setters format their arguments and pass one line to Note, which appends
 * it to calls. Nothing here empties calls, so a test that wants only the later lines must clear it
 * first.
 */
#pragma once
// A main window for the headless code: records every call as a line, in order.
#include <cstdio>
#include <string>
#include <vector>

#include "explorer/mainwindow/MainWindowView.h"

namespace {

// A number of twips as the recorded lines write it.
inline std::string TwipsText(double value) {
    char text[32];
    // The %g form keeps six significant digits and drops trailing zeros: 1200.0 reads "1200" and
    // 0.5 reads "0.5", while 1500000 turns into "1.5e+06".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

class RecordingView : public MainWindow::MainWindowView {
public:
    // A fixed non-zero number with no window behind it; asking for it adds no line to calls.
    win::HWND WindowHandle() const override { return 0x1234; }
    void SetFullRowSelect() override { Note("FullRowSelect"); }
    void SetDragBlocked(bool blocked) override { Note(blocked ? "DragBlocked" : "DragAllowed"); }
    void SetLeft(double twips) override { Note("Left " + TwipsText(twips)); }
    void SetTop(double twips) override { Note("Top " + TwipsText(twips)); }
    void SetWidth(double twips) override { Note("Width " + TwipsText(twips)); }
    void SetHeight(double twips) override { Note("Height " + TwipsText(twips)); }
    void SetWindowState(std::int16_t state) override { Note("State " + std::to_string(state)); }
    void SetSplitterLeft(double twips) override { Note("Splitter " + TwipsText(twips)); }
    void SetToolbarButtonImage(std::int16_t button, std::int16_t picture) override {
        Note("Button " + std::to_string(button) + " picture " + std::to_string(picture));
    }
    void ShowWindow(bool redrawSplash) override { Note(redrawSplash ? "Show+Splash" : "Show"); }
    void LayOut() override { Note("LayOut"); }
    void Refresh() override { Note("Refresh"); }
    void ViewsChanged() override { Note("ViewsChanged"); }
    void SetCaption(const std::string& caption) override { Note("Caption " + caption); }
    void SetStatusPanel(const std::string& panel, const std::string& text) override {
        // An empty text still leaves the space after the panel's name at the end of the line.
        Note("Panel " + panel + " " + text);
    }
    void StartLabelEdit() override { Note("StartLabelEdit"); }

    std::vector<std::string> calls;

private:
    void Note(std::string line) { calls.push_back(std::move(line)); }
};

}  // namespace
