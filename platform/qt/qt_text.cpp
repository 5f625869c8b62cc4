/*
 * Converts by way of UTF-8 in both directions, passing explicit lengths to and from Qt instead of
 * relying on a terminating NUL.
 */
#include "platform/qt/qt_text.h"

#include "platform/cp1252.h"

namespace ui {

QString toQt(std::string_view cp1252) {
    std::string utf8 = win::Cp1252ToUtf8(cp1252);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string fromQt(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    return win::Utf8ToCp1252(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace ui
