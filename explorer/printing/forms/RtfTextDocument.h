#pragma once
// The cover sheet's rich text in a Qt text document and back: paragraphs as blocks with
// their alignment, runs as fragments with their character format, line breaks as line
// separators and pictures as image resources that keep their own bytes.
#include <QTextCharFormat>
#include <QTextDocument>
#include <map>

#include "explorer/printing/RtfDocument.h"

namespace RtfText {

// The pictures of a document by resource name.
using Pictures = std::map<QString, Rtf::Picture>;

void ToQt(const Rtf::Document& document, QTextDocument& text, Pictures& pictures);
Rtf::Document FromQt(const QTextDocument& text, const Pictures& pictures);

QTextCharFormat CharFormatOf(const Rtf::CharFormat& format);

}  // namespace RtfText
