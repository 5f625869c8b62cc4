#pragma once
// Design measures in twips put on widgets, at 15 twips per pixel.
#include <QDialog>
#include <QWidget>

namespace Twips {

constexpr int kTwipsPerPixel = 15;

inline int Pixels(int twips) { return twips / kTwipsPerPixel; }
inline int FromPixels(int pixels) { return pixels * kTwipsPerPixel; }

// Places the widget at left, top with that size, all in twips.
inline void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}

// A control's place in twips, read back.
inline QRect TwipsOf(const QWidget* w) {
    const QRect g = w->geometry();
    return {FromPixels(g.x()), FromPixels(g.y()), FromPixels(g.width()), FromPixels(g.height())};
}

// The forms' design font: MS Sans Serif 8, here its metric stand-in Arial 8.
inline QFont DesignFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    return font;
}

// A dialog window of fixed size (in twips) without minimise and maximise boxes, in the
// forms' design font.
inline void FixedDialog(QDialog* d, const QString& caption, int width, int height) {
    d->setFont(DesignFont());
    d->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    d->setWindowTitle(caption);
    d->setFixedSize(Pixels(width), Pixels(height));
}

}  // namespace Twips
