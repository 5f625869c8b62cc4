#pragma once
// What the main window's headless code asks of the window itself: the form implements it on
// its widgets, tests as a recording model.
#include <cstdint>
#include <string>

#include "platform/win_types.h"

namespace MainWindow {

class MainWindowView {
public:
    virtual ~MainWindowView() = default;
    // The window's handle, owner of its dialogs and the window the menu help hooks.
    virtual win::HWND WindowHandle() const = 0;
    // Switches the single-view lists and the file pane to full-row selection.
    virtual void SetFullRowSelect() = 0;
    // The file pane refuses to start a drag while blocked.
    virtual void SetDragBlocked(bool blocked) = 0;
    // The window's edges and size in twips, and its state (0 normal, 1 minimised, 2 maximised).
    virtual void SetLeft(double twips) = 0;
    virtual void SetTop(double twips) = 0;
    virtual void SetWidth(double twips) = 0;
    virtual void SetHeight(double twips) = 0;
    virtual void SetWindowState(std::int16_t state) = 0;
    // The left edge of the splitter image, in twips.
    virtual void SetSplitterLeft(double twips) = 0;
    // The picture (a position in the toolbar's pictures) of toolbar button 1 or 2.
    virtual void SetToolbarButtonImage(std::int16_t button, std::int16_t picture) = 0;
    // Makes the window visible; with redrawSplash the splash window still showing is redrawn.
    virtual void ShowWindow(bool redrawSplash) = 0;
    // Lays the window out again (SizeControls at the splitter's left edge) after the view,
    // the toolbar or the status bar changed.
    virtual void LayOut() = 0;
    // Rebuilds the tree and the lists (the Refresh command).
    virtual void Refresh() = 0;
    // The explorer's tree or list changed: they are drawn again from the explorer state.
    virtual void ViewsChanged() = 0;
    // The window caption and a status bar panel ("name", "title").
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetStatusPanel(const std::string& panel, const std::string& text) = 0;
    // Gives the project tree the focus.
    virtual void FocusTree() {}
    // Starts editing the name of the file list's selected item in place.
    virtual void StartLabelEdit() = 0;
};

}  // namespace MainWindow
