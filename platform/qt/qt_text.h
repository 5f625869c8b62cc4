#pragma once
// The one crossing between the system's Windows-1252 texts and Qt's QString, used at the
// widget edge only.
#include <QString>
#include <string>
#include <string_view>

namespace ui {

// Windows-1252 bytes to a QString.
QString toQt(std::string_view cp1252);

// A QString to Windows-1252 bytes; a character outside 1252 becomes '?'.
std::string fromQt(const QString& text);

}  // namespace ui
