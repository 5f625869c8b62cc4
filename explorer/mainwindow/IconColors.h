#pragma once
// What the icon colour items do with the colours of the main window's settings.
#include <cstdint>
#include <string>

#include "explorer/base/MainWindowSettings.h"
#include "explorer/mainwindow/MainWindowView.h"

namespace MainWindow {

// The code a folder colour item of the project pop-up stands for (0 to 21); -1 for another item.
std::int16_t FolderColorOfItem(const std::string& item);

// The colour (0xRRGGBB) that a picture of the tree and the lists shows: a folder code's
// colour for pictures 0 to 23 (-1 for the default folders of 0 to 2, which keep the
// theme's own colour), a file colour for 26 to 32; -1 for any other picture.
std::int32_t PictureColour(std::int16_t picture);
// Whether picture 0 to 23 is an open folder (the second of its three).
bool IsOpenFolderPicture(std::int16_t picture);
// The folder code whose colour a toolbar picture shows: (picture - 2) * 3.
std::int16_t FolderOfToolbarPicture(std::int16_t picture);

// The toolbar picture of a folder code: code / 3 + 2.
std::int16_t ToolbarPicture(std::int16_t code);

// Keep the job (master) folder code and give toolbar button 1 "Job" (2 "Master") its picture.
void SetJobColor(IconColors& colors, MainWindowView& view, std::int16_t code);
void SetMasterColor(IconColors& colors, MainWindowView& view, std::int16_t code);
// Keeps the code of disconnected masters; no button shows it.
void SetDisMstColor(IconColors& colors, std::int16_t code);

// The seven kinds of file that carry a colour of their own.
enum class FileKind { Sections, PrintFiles, Reports, TableContents, OtherDocs, WordDocs, PDFFiles };

// The kind of the file pane's selected item from its tag (the extension, compared with case)
// and the pane's own tag.
FileKind FileColorKind(const std::string& itemTag, const std::string& listTag);

// What the file colour sub-menu shows for a kind: its caption and the item that carries the
// check mark (the item whose value is the kind's colour; none when no item has it).
struct ColorMenuState {
    std::string caption;
    std::string checkedItem;
};
ColorMenuState SetColorMenus(const IconColors& colors, const std::string& itemTag, const std::string& listTag);

// A folder colour item chosen: by the first four letters of the folder sub-menu's caption,
// "Jobs" and "Mast" take n (0 their default), "Proc", "PDF " and "Word" store n as it is;
// then the explorer is refreshed.
void SetFolderColor(IconColors& colors, MainWindowView& view, const std::string& menuCaption, std::int16_t n);

// A file colour item chosen: the selected item's kind takes n when 26 or more, else its
// default; then the explorer is refreshed.
void SetIconColor(IconColors& colors, MainWindowView& view, const std::string& itemTag, const std::string& listTag,
                  std::int16_t n);

}  // namespace MainWindow
