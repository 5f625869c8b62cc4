/*
 * Translates between the Rtf::Document model and a QTextDocument, in both directions. ToQt
 * rebuilds the text paragraph by paragraph and run by run, while FromQt walks blocks and fragments
 * to build the model again. Pictures travel beside the text in a map shared by both: InsertPicture
 * stores the original record under a generated name, and FromQt finds it by that name. The same
 * map must therefore be passed to both directions.
 */
#include "explorer/printing/forms/RtfTextDocument.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

#include "explorer/printing/RtfPicture.h"
#include "platform/qt/qt_text.h"

namespace RtfText {

namespace {

Rtf::CharFormat FromCharFormat(const QTextCharFormat& format) {
    Rtf::CharFormat out;
    // Properties the Qt format does not carry leave the model's own defaults in place.
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty()) out.font = ui::fromQt(families.first());
    // Adding a half rounds to the nearest half point: 10.5 points give 21.5, cut to 21.
    if (format.fontPointSize() > 0) out.halfPoints = static_cast<int>(format.fontPointSize() * 2 + 0.5);
    out.bold = format.fontWeight() >= QFont::Bold;
    out.italic = format.fontItalic();
    out.underline = format.fontUnderline();
    out.strike = format.fontStrikeOut();
    if (format.hasProperty(QTextFormat::ForegroundBrush)) {
        const QColor c = format.foreground().color();
        // COLORREF keeps red in the lowest byte, so pure blue becomes 0xFF0000.
        out.colour = static_cast<win::COLORREF>(c.red() | (c.green() << 8) | (c.blue() << 16));
    }
    return out;
}

Rtf::Align AlignOf(Qt::Alignment alignment) {
    if (alignment & Qt::AlignHCenter) return Rtf::Align::Centre;
    if (alignment & Qt::AlignRight) return Rtf::Align::Right;
    // Justified text also ends up here, as the model is given only three alignments.
    return Rtf::Align::Left;
}

}  // namespace

QTextCharFormat CharFormatOf(const Rtf::CharFormat& format) {
    QTextCharFormat out;
    out.setFontFamilies({ui::toQt(format.font)});
    // Dividing by 2.0 keeps odd sizes exact: 21 half points give 10.5 points.
    out.setFontPointSize(format.halfPoints / 2.0);
    out.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    out.setFontItalic(format.italic);
    out.setFontUnderline(format.underline);
    out.setFontStrikeOut(format.strike);
    out.setForeground(QColor(format.colour & 0xFF, (format.colour >> 8) & 0xFF, (format.colour >> 16) & 0xFF));
    return out;
}

void InsertPicture(QTextCursor& cursor, const Rtf::Picture& picture, const QTextCharFormat& format,
                   Pictures& pictures) {
    // Numbered from the map's size, so names stay unique as long as no entry is taken out between
    // insertions.
    const QString name = QStringLiteral("rtfpicture%1").arg(pictures.size() + 1);
    const QByteArray bytes(picture.bytes.data(), static_cast<qsizetype>(picture.bytes.size()));
    cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), QImage::fromData(bytes));
    pictures[name] = picture;
    QTextImageFormat image;
    image.merge(format);
    image.setName(name);
    // A size of zero or less sets nothing, which leaves the image at its natural size.
    if (picture.widthTwips > 0) image.setWidth(picture.widthTwips / Rtf::kTwipsPerPixel);
    if (picture.heightTwips > 0) image.setHeight(picture.heightTwips / Rtf::kTwipsPerPixel);
    cursor.insertImage(image);
}

Rtf::Picture PngPicture(const QImage& image) {
    Rtf::Picture picture{"png", {}, 0, 0};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    picture.bytes.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const double twips = double(std::max(image.width(), image.height())) * Rtf::kTwipsPerPixel;
    // One factor serves both sides, which keeps the proportions. It is capped at 1, so small
    // images are not enlarged; one twice the limit on its longer side is halved.
    const double fit = std::min(1.0, Rtf::kMaxPictureTwips / twips);
    picture.widthTwips = static_cast<int>(image.width() * Rtf::kTwipsPerPixel * fit);
    picture.heightTwips = static_cast<int>(image.height() * Rtf::kTwipsPerPixel * fit);
    return picture;
}

void ToQt(const Rtf::Document& document, QTextDocument& text, Pictures& pictures) {
    text.clear();
    pictures.clear();
    QTextCursor cursor(&text);
    for (std::size_t i = 0; i < document.paragraphs.size(); ++i) {
        const Rtf::Paragraph& paragraph = document.paragraphs[i];
        QTextBlockFormat block;
        block.setAlignment(paragraph.align == Rtf::Align::Centre  ? Qt::AlignHCenter
                           : paragraph.align == Rtf::Align::Right ? Qt::AlignRight
                                                                  : Qt::AlignLeft);
        // A cleared document still has one empty block. The first paragraph reuses it, since
        // inserting a block would leave an empty line at the top.
        if (i == 0) cursor.setBlockFormat(block);
        else cursor.insertBlock(block);
        for (const Rtf::Run& run : paragraph.runs) {
            if (run.picture) {
                InsertPicture(cursor, *run.picture, CharFormatOf(run.format), pictures);
                continue;
            }
            QString piece = ui::toQt(run.text);
            // insertText would start a new block at a newline; the line separator breaks the line
            // within the paragraph, and FromQt turns it back.
            piece.replace(QLatin1Char('\n'), QChar::LineSeparator);
            cursor.insertText(piece, CharFormatOf(run.format));
        }
    }
}

Rtf::Document FromQt(const QTextDocument& text, const Pictures& pictures) {
    Rtf::Document document;
    // Even an empty document has one block, so the result holds at least one paragraph, possibly
    // without runs.
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        Rtf::Paragraph paragraph;
        paragraph.align = AlignOf(block.blockFormat().alignment());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                const QString name = format.toImageFormat().name();
                const auto found = pictures.find(name);
                // The stored record is returned with its original bytes and size, so nothing is
                // encoded again. An image whose name is not in the map is left out.
                if (found != pictures.end()) paragraph.runs.push_back({"", FromCharFormat(format), found->second});
                continue;
            }
            QString piece = fragment.text();
            piece.replace(QChar::LineSeparator, QLatin1Char('\n'));
            paragraph.runs.push_back({ui::fromQt(piece), FromCharFormat(format), std::nullopt});
        }
        document.paragraphs.push_back(std::move(paragraph));
    }
    return document;
}

}  // namespace RtfText
