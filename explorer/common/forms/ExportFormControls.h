/*
 * Each builder makes a bold group box, fills it with children placed relative to that box, and
 * returns a struct of plain pointers to them. Qt parentage owns the widgets: the parent deletes
 * the frame and the frame its children, so the pointers must not be used once the parent is gone.
 * The builders copy the parent's font as it stands, so the dialog's font has to be set before they
 * run. No signals are connected here; that is left to the caller.
 */
#pragma once
// The export dialogs' controls placed from design measures in twips: named controls, bold
// frames whose controls keep the form's plain font, bold labels, and the frames the export
// dialogs share (web format, file name options, mail options).
#include <algorithm>

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStyle>
#include <QWidget>

#include "explorer/common/forms/Twips.h"

namespace ExportControls {

// Returns the widget it was given, so that calls can be nested around a new expression.
// Twips::Place divides by 15 and drops the remainder: 120 twips become 8 pixels, 500 would become
// 33.
template <class W>
W* Named(W* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromLatin1(name));
    Twips::Place(widget, left, top, width, height);
    return widget;
}

// The bold font set here also passes to the children of the group box, which is why the builders
// wrap their controls in Plain.
inline QGroupBox* Frame(QWidget* parent, const char* name, const char* caption, int left, int top, int width,
                        int height) {
    auto* frame = Named(new QGroupBox(QString::fromLatin1(caption), parent), name, left, top, width, height);
    QFont bold = frame->font();
    bold.setBold(true);
    frame->setFont(bold);
    return frame;
}

// Controls inside a bold frame keep the form's own font, not bold.
template <class W>
W* Plain(W* widget, QFont font) {
    // Clearing bold marks the weight as set on this font, so the widget does not take it over from
    // its frame. The font is a copy, and the caller's stays as it was.
    font.setBold(false);
    widget->setFont(font);
    return widget;
}

// The size is fixed at 2400 by 255 twips, 160 by 17 pixels, so a longer caption would be cut off.
inline QLabel* BoldLabel(QWidget* parent, const char* name, const char* caption, int left, int top, const QFont& font) {
    auto* label = Named(new QLabel(QString::fromLatin1(caption), parent), name, left, top, 2400, 255);
    QFont bold = font;
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// "Web Format": the web page's check box, its colour and the three row colourings.
struct WebFrame {
    QGroupBox* frame;
    QCheckBox *CreateWebFile_chk, *WebUseColor_chk;
    QLabel* WebChangeRowColoring_lbl;
    QRadioButton *WebDoNotColorRows_rad, *WebBySelectionNumber_rad, *WebEveryOtherRow_rad;
    QLineEdit* WebNumberOfRowsPerColor_txt;
};

// Only position and width vary; the height is fixed, and a control added below the last radio
// button needs a taller frame.
inline WebFrame BuildWebFrame(QWidget* parent, int left, int top, int width) {
    WebFrame w{};
    QGroupBox* f = w.frame = Frame(parent, "CreateWebFile_frame", "Web Format", left, top, width, 2760);
    // Taken from the parent, not from the frame, whose font is already bold.
    const QFont font = parent->font();
    const int inner = width - 220;
    w.CreateWebFile_chk = Plain(
        Named(new QCheckBox(QStringLiteral("Create Web File"), f), "CreateWebFile_chk", 120, 300, inner, 300), font);
    w.WebUseColor_chk =
        Plain(Named(new QCheckBox(QStringLiteral("Use Color"), f), "WebUseColor_chk", 120, 660, inner, 300), font);
    w.WebUseColor_chk->setToolTip(QStringLiteral("Use color for both the header and data rows"));
    w.WebChangeRowColoring_lbl = BoldLabel(f, "WebChangeRowColoring_lbl", "Change Row Coloring:", 120, 1080, font);
    w.WebDoNotColorRows_rad = Plain(
        Named(new QRadioButton(QStringLiteral("Do Not Color Rows"), f), "WebDoNotColorRows_rad", 240, 1380, inner, 300),
        font);
    w.WebBySelectionNumber_rad = Plain(Named(new QRadioButton(QStringLiteral("By Section Number"), f),
                                             "WebBySelectionNumber_rad", 240, 1740, inner, 300),
                                       font);
    // The run of spaces in the caption leaves a gap for the number box, which is placed over this
    // button at the same top. The box is created afterwards and so lies above it; the caption, the
    // font and the box's left edge have to be changed together.
    w.WebEveryOtherRow_rad = Plain(Named(new QRadioButton(QStringLiteral("Every           Row(s)"), f),
                                         "WebEveryOtherRow_rad", 240, 2100, inner, 300),
                                   font);
    w.WebNumberOfRowsPerColor_txt =
        Plain(Named(new QLineEdit(f), "WebNumberOfRowsPerColor_txt", 1110, 2100, 360, 285), font);
    // Two characters allow at most 99, but nothing here keeps out letters.
    w.WebNumberOfRowsPerColor_txt->setMaxLength(2);
    return w;
}

// "File Name Options": the base name, the locked folder box and its Change... button.
struct FileFrame {
    QGroupBox* frame;
    QLabel *FileName_lbl, *Folder_lbl;
    QLineEdit *txtFileName, *txtLocation;
    QPushButton* cmdFolder;
};

// With a width of 7200 the name box is min(3600, 4800) = 3600 wide, the folder box runs from 2280
// to 5880, and the button from 6000 to 7080, leaving 120 at the right edge.
inline FileFrame BuildFileFrame(QWidget* parent, int left, int top, int width) {
    FileFrame w{};
    QGroupBox* f = w.frame = Frame(parent, "FileNameOptions_frame", "File Name Options", left, top, width, 1200);
    const QFont font = parent->font();
    w.FileName_lbl = Plain(
        Named(new QLabel(QStringLiteral("File Name (no extension):"), f), "FileName_lbl", 120, 330, 2160, 255), font);
    w.txtFileName = Plain(Named(new QLineEdit(f), "txtFileName", 2280, 300, std::min(3600, width - 2400), 300), font);
    w.txtFileName->setMaxLength(100);
    w.Folder_lbl = Plain(Named(new QLabel(QStringLiteral("Folder:"), f), "Folder_lbl", 120, 750, 1900, 255), font);
    w.txtLocation = Plain(Named(new QLineEdit(f), "txtLocation", 2280, 720, width - 3600, 300), font);
    // The user cannot type a folder; the button's background colour shows that the box is locked,
    // though its text can still be selected.
    w.txtLocation->setReadOnly(true);
    w.txtLocation->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    w.cmdFolder =
        Plain(Named(new QPushButton(QStringLiteral("Change..."), f), "cmdFolder", width - 1200, 705, 1080, 330), font);
    return w;
}

// "Email Options ": the mail box, the address book, Clear Names and the recipients.
struct MailFrame {
    QGroupBox* frame;
    QCheckBox* chkEmail;
    QPushButton *cmdAdBook, *cmdClear;
    QPlainTextEdit* txtWhoTo;
};

// The recipients' box takes up whatever the width allows: starting at 1440 and width - 1560 wide,
// it ends 120 before the frame's right edge.
inline MailFrame BuildMailFrame(QWidget* parent, int left, int top, int width) {
    MailFrame w{};
    QGroupBox* f = w.frame = Frame(parent, "EmailOptions_frame", "Email Options ", left, top, width, 2160);
    const QFont font = parent->font();
    w.chkEmail = Plain(Named(new QCheckBox(QStringLiteral("Email the File(s) to the Following Recipients"), f),
                             "chkEmail", 120, 300, 4800, 300),
                       font);
    // This button shows an icon and no caption, so it needs no plain font.
    w.cmdAdBook = Named(new QPushButton(f), "cmdAdBook", 120, 720, 480, 480);
    w.cmdAdBook->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    w.cmdClear =
        Plain(Named(new QPushButton(QStringLiteral("&Clear Names"), f), "cmdClear", 120, 1320, 1200, 375), font);
    w.txtWhoTo = Plain(Named(new QPlainTextEdit(f), "txtWhoTo", 1440, 720, width - 1560, 1320), font);
    w.txtWhoTo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    w.txtWhoTo->setToolTip(QStringLiteral("Multiple recipients must be separated by a semicolon"));
    return w;
}

}  // namespace ExportControls
