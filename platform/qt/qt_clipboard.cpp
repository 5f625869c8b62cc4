/*
 * Connects the layer's clipboard store to Qt's clipboard. A read turns the current MIME data into
 * Windows texts and paths, and a write builds fresh MIME data from them. The store keeps no copy,
 * so each call works on the clipboard as it then stands.
 */
#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include "platform/clipboard.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"

namespace ui {

namespace {

class QtClipboard : public win::ClipboardStore {
public:
    win::ClipboardContents Read() const override {
        win::ClipboardContents contents;
        const QMimeData* data = Board() ? Board()->mimeData() : nullptr;
        if (data == nullptr) return contents;
        for (const QUrl& url : data->urls()) {
            if (!url.isLocalFile()) continue;
            const std::string name = win::WindowsPath(url.toLocalFile().toStdString());
            // A file with no Windows path is left out; if none remains, the text is offered
            // instead.
            if (!name.empty()) contents.files.push_back(name);
        }
        // Qt offers a file list as text too; files that a file manager copied come without
        // a text, as they do on Windows.
        if (data->hasText() && contents.files.empty()) contents.text = fromQt(data->text());
        return contents;
    }

    void Write(const win::ClipboardContents& contents) override {
        if (!Board()) return;
        auto* data = new QMimeData;
        if (contents.text) data->setText(toQt(*contents.text));
        QList<QUrl> urls;
        for (const std::string& file : contents.files)
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(win::HostPath(file).string())));
        if (!urls.isEmpty()) data->setUrls(urls);
        // The clipboard takes ownership of the data. Empty contents still replace what was there.
        Board()->setMimeData(data);
    }

private:
    static QClipboard* Board() {
        // Qt's clipboard needs a living application object; without one a read is empty and a
        // write does nothing.
        return QGuiApplication::instance() != nullptr ? QGuiApplication::clipboard() : nullptr;
    }
};

}  // namespace

void InstallQtClipboard() {
    win::SetClipboardStore(std::make_shared<QtClipboard>());
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] { win::SetClipboardStore(nullptr); });
}

}  // namespace ui
