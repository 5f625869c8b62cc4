#include "platform/qt/qt_pictures.h"

#include <algorithm>
#include <functional>

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace ui {

namespace {

constexpr int kSize = 16;
constexpr const char* kTheme = "Adwaita";
constexpr const char* kThemeFolder = "/usr/share/icons";

// Points Qt at the system's icon theme once, whatever the desktop says.
void UseSystemTheme() {
    static const bool done = [] {
        QStringList paths = QIcon::themeSearchPaths();
        if (!paths.contains(QString::fromLatin1(kThemeFolder))) paths << QString::fromLatin1(kThemeFolder);
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(QString::fromLatin1(kTheme));
        return true;
    }();
    (void)done;
}

// A rounded square with the name's first letter, for a name without a theme picture.
QIcon DrawnPicture(const char* name) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x55, 0x55, 0x55));
    painter.setBrush(QColor(0xee, 0xee, 0xee));
    painter.drawRoundedRect(QRectF(0.5, 0.5, kSize - 1, kSize - 1), 3, 3);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(QChar::fromLatin1(*name).toUpper()));
    return QIcon(pixmap);
}

// The picture's pixels at its small size, with every opaque pixel turned to the colour,
// its lightness kept so the picture's shading still shows.
QPixmap Tinted(const QIcon& picture, const QColor& colour) {
    QImage image = picture.pixmap(kSize, kSize).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 0) continue;
            // An achromatic colour has no hue (-1): its saturation of 0 makes the hue moot.
            const float light = std::min(1.0f, colour.lightnessF() * (0.55f + 0.6f * pixel.lightnessF()));
            image.setPixelColor(
                x, y,
                QColor::fromHslF(std::max(0.0f, colour.hslHueF()), colour.hslSaturationF(), light, pixel.alphaF()));
        }
    }
    return QPixmap::fromImage(image);
}

// A picture made once for its key and given again after: trees and lists ask for the same
// few pictures for every row they draw, and the theme stays as first chosen. The pictures
// are never freed: at exit the application that made them may be gone.
QIcon Remembered(const QString& key, const std::function<QIcon()>& make) {
    static QHash<QString, QIcon>& made = *new QHash<QString, QIcon>;
    const auto found = made.constFind(key);
    if (found != made.constEnd()) return *found;
    return *made.insert(key, make());
}

// "theme:<name>" for a theme's picture, "<kind>:<colour>" for one made in a colour.
QString KeyOf(const char* kind, const char* name) {
    return QString::fromLatin1(kind) + QLatin1Char(':') + QString::fromLatin1(name);
}

QString KeyOf(const char* kind, const QColor& colour) {
    return QString::fromLatin1(kind) + QLatin1Char(':') +
           (colour.isValid() ? QString::number(colour.rgba(), 16) : QStringLiteral("none"));
}

QIcon MadeThemePicture(const char* name) {
    UseSystemTheme();
    const QString standard = QString::fromLatin1(name);
    if (QIcon::hasThemeIcon(standard)) return QIcon::fromTheme(standard);
    const QString symbolic = standard + QStringLiteral("-symbolic");
    if (QIcon::hasThemeIcon(symbolic)) return QIcon::fromTheme(symbolic);
    return DrawnPicture(name);
}

}  // namespace

QIcon ThemePicture(const char* name) {
    return Remembered(KeyOf("theme", name), [name] { return MadeThemePicture(name); });
}

QIcon FolderPicture(const QColor& colour, bool open) {
    const char* name = open ? "folder-open" : "folder";
    if (!colour.isValid()) return ThemePicture(name);
    return Remembered(KeyOf(name, colour), [&] { return QIcon(Tinted(ThemePicture(name), colour)); });
}

QIcon FilePicture(const QColor& colour) {
    return Remembered(KeyOf("file", colour), [&] {
        QPixmap pixmap = ThemePicture("text-x-generic").pixmap(kSize, kSize);
        QPainter painter(&pixmap);
        painter.fillRect(QRect(2, 2, 3, kSize - 4), colour);
        return QIcon(pixmap);
    });
}

}  // namespace ui
