#pragma once
// The pictures of toolbars, trees and lists: standard freedesktop icon names looked up in
// the system's icon theme, a folder picture tinted in any colour, and a picture drawn here
// for a name the theme does not hold.
#include <QColor>
#include <QIcon>

namespace ui {

// The theme's picture of a standard icon name (for example "document-open"), else of its
// "-symbolic" form, else a drawn picture that shows the name's first letter.
QIcon ThemePicture(const char* name);

// The theme's folder picture (open or closed) tinted in the colour; the theme's own colours
// when the colour is invalid.
QIcon FolderPicture(const QColor& colour, bool open);

// The theme's document picture with a band of the colour along its left edge.
QIcon FilePicture(const QColor& colour);

}  // namespace ui
