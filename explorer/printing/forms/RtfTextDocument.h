#pragma once
// The cover sheet's rich text in a Qt text document and back: paragraphs as blocks with
// their alignment, runs as fragments with their character format, line breaks as line
// separators and pictures as image resources that keep their own bytes.
#include <QImage>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <map>

#include "explorer/printing/RtfDocument.h"

namespace RtfText {

// The pictures of a document by resource name.
using Pictures = std::map<QString, Rtf::Picture>;

void ToQt(const Rtf::Document& document, QTextDocument& text, Pictures& pictures);
Rtf::Document FromQt(const QTextDocument& text, const Pictures& pictures);

QTextCharFormat CharFormatOf(const Rtf::CharFormat& format);

// Inserts the picture at the cursor in the format, as an image resource of its document
// listed in the pictures.
void InsertPicture(QTextCursor& cursor, const Rtf::Picture& picture, const QTextCharFormat& format, Pictures& pictures);

// The image as a PNG picture at its pixel size, made smaller to the largest picture.
Rtf::Picture PngPicture(const QImage& image);

}  // namespace RtfText
