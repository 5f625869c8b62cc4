// The main window's tree and list on Qt, offscreen: files dropped as text/uri-list data, the
// list's sections dragged onto a project, Ctrl+V with files on the clipboard, and a
// document renamed in place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include <memory>

#include "explorer/base/StartupGlobals.h"
#include "explorer/mainwindow/DragDropPaste.h"
#include "explorer/mainwindow/forms/TreeListInput.h"
#include "explorer/mainwindow/forms/frmMain.h"
#include "explorer/mainwindow/tests/explorer_fixture.h"
#include "platform/clipboard.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_text.h"

namespace {

// The QApplication is the one test_frm_main.cpp makes for this test program.

const std::string kSection = "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC><STL>TITLE</STL>\r\n<PRT>1</PRT></SEC>\r\n";

// These tests run the real main window over the fixture's state and work directory. Input goes in
// as Qt events, mime data or a menu action, and the result is read from the disk or from the
// state. Questions are answered through box.Ui(), which has to be prepared before the event is
// sent. Several tests call processEvents between steps so that queued updates reach the widgets or
// the state before the next step relies on them.
class TreeListInputForm : public ExplorerTest {
protected:
    // The work directory, file texts and settings are in place before the window is built, so its
    // first Refresh already finds the projects.
    void SetUp() override {
        ExplorerTest::SetUp();
        MakeWorkDir();
        Startup::BuildFileTexts(Startup::Globals(), Startup::kDefaultSchemaHost);
        MainWindow::Settings().bConnectedMastersOnly = false;
        MainWindow::Settings().bConfirmFileOps = false;
        window = std::make_unique<frmMain>();
        window->show();
        window->Refresh();
        QApplication::processEvents();
    }
    // The window is destroyed first, while the fixture it works with still exists. Clearing the
    // clipboard store keeps the one installed by the Ctrl+V test from reaching later tests.
    void TearDown() override {
        window.reset();
        win::SetClipboardStore(nullptr);
        ExplorerTest::TearDown();
    }
    // The search covers nodes at every depth and needs the whole text to match. With several
    // matches the first is taken, and with none the result is null, which Send turns into false.
    QTreeWidgetItem* TreeItem(const char* text) {
        const QList<QTreeWidgetItem*> found =
            window->tvProjects->findItems(QString::fromLatin1(text), Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    QPoint At(QTreeWidgetItem* item) {
        // The item is scrolled into view first because visualItemRect gives an empty rectangle for
        // an item that is not visible. The point is in viewport coordinates, as the events in Send
        // need.
        window->tvProjects->scrollToItem(item);
        return window->tvProjects->visualItemRect(item).center();
    }
    // The caller owns the returned object: the drag tests hold it in a unique_ptr, and the paste
    // test hands it to the clipboard. Host turns each drive path into the real file path that a
    // file URL needs.
    QMimeData* Files(const std::vector<std::string>& paths) {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const std::string& path : paths)
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(Host(path).string())));
        data->setUrls(urls);
        return data;
    }
    // Hands the drag event at the item to the tree's input filter (Qt itself delivers drag
    // moves and drops only during its own drag); true when it was accepted.
    bool Send(QEvent::Type type, QMimeData& data, QTreeWidgetItem* item) {
        QObject* input = window->tvProjects->findChild<QObject*>(MainWindowQt::TreeListInput::kObjectName);
        EXPECT_NE(input, nullptr);
        // EXPECT_NE reports a failure but does not stop the function, so this return is what keeps
        // the null pointer out of the calls below.
        if (input == nullptr || item == nullptr) return false;
        QWidget* viewport = window->tvProjects->viewport();
        if (type == QEvent::Drop) {
            QDropEvent drop(At(item), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            // The filter is given the viewport as the watched object, since an item view receives
            // its drag events there. The cast is unchecked and relies on the object name belonging
            // to a TreeListInput.
            static_cast<MainWindowQt::TreeListInput*>(input)->eventFilter(viewport, &drop);
            // Work that the drop has queued gets its turn here, before the caller looks at the
            // disk.
            QApplication::processEvents();
            return drop.isAccepted();
        }
        QDragMoveEvent move(At(item), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The event starts out ignored, so a true result can come only from the filter accepting
        // it.
        move.ignore();
        static_cast<MainWindowQt::TreeListInput*>(input)->eventFilter(viewport, &move);
        return move.isAccepted();
    }
    void AnswerCopy(const std::string& question) { box.Ui().AnswerMessage(win::IDYES, question); }

    std::unique_ptr<frmMain> window;
};

TEST_F(TreeListInputForm, TheDragOverTheTreeCopiesOnlyFilesThatCanBeTaken) {
    Write("C:\\Drop\\Plan.pdf", "%PDF");
    Write("C:\\Drop\\Notes.doc", "x");
    // One usable file is enough: the set with the PDF is accepted although it also holds the .doc,
    // which is refused when it comes alone.
    std::unique_ptr<QMimeData> pdf(Files({"C:\\Drop\\Notes.doc", "C:\\Drop\\Plan.pdf"}));
    std::unique_ptr<QMimeData> word(Files({"C:\\Drop\\Notes.doc"}));
    EXPECT_TRUE(Send(QEvent::DragMove, *pdf, TreeItem("OTHER")));
    EXPECT_FALSE(Send(QEvent::DragMove, *word, TreeItem("OTHER")));
}

TEST_F(TreeListInputForm, FilesDroppedOnAProjectAreCopiedIntoIt) {
    Write("C:\\Drop\\01020.sec", kSection);
    std::unique_ptr<QMimeData> data(Files({"C:\\Drop\\01020.sec"}));
    // This closes the round trip: Files turned the drive path into a host URL, and DroppedFiles
    // must give back the same drive path.
    EXPECT_EQ(MainWindowQt::DroppedFiles(*data), std::vector<std::string>{"C:\\Drop\\01020.sec"});
    AnswerCopy("Are you sure you want to copy the selected section from the folder 'C:\\Drop' into the Master OTHER?");
    EXPECT_TRUE(Send(QEvent::Drop, *data, TreeItem("OTHER")));
    EXPECT_TRUE(Exists(kOther + "\\01020.sec"));
    // The drop must also clear the mark that shows the target node during a drag.
    EXPECT_EQ(state.tree.dropHighlight, nullptr);
}

TEST_F(TreeListInputForm, SectionsDraggedFromTheListGoIntoTheProjectDroppedOn) {
    MainWindow::tvProjects_NodeClick(state, *window, *state.tree.Find("C:\\QM\\MASTERS\\DEMO"));
    QApplication::processEvents();
    window->lvDetails->setCurrentItem(window->lvDetails->topLevelItem(6));
    // The name is copied before the drop, so the last check does not depend on what the list holds
    // by then.
    const std::string dragged = state.list.rows.at(6).text;
    // The selection made in the widget has to have reached the state, because the drop works from
    // the selected rows. ASSERT stops the test here if it has not.
    ASSERT_TRUE(state.list.rows.at(6).selected);
    auto data = std::make_unique<QMimeData>();
    // The data carries just a mark for where the drag began and no section names, so the handler
    // has to take the sections from the list.
    data->setData(MainWindowQt::kDragSourceMime, QByteArray(MainWindow::kListDragSource));
    EXPECT_TRUE(Send(QEvent::DragMove, *data, TreeItem("OTHER")));
    box.Ui().AnswerMessage(win::IDYES, "from the Master DEMO into the Master OTHER?");
    EXPECT_TRUE(Send(QEvent::Drop, *data, TreeItem("OTHER")));
    EXPECT_TRUE(Exists(kOther + "\\" + dragged + ".sec"));
}

TEST_F(TreeListInputForm, CtrlVPastesTheFilesOnTheClipboard) {
    ui::InstallQtClipboard();
    Write("C:\\Drop\\01020.sec", kSection);
    // QClipboard takes ownership of the mime data, so it is not wrapped in a unique_ptr as in the
    // drop tests.
    QApplication::clipboard()->setMimeData(Files({"C:\\Drop\\01020.sec"}));
    // A paste has no drop point, so the project clicked here decides where the files go.
    MainWindow::tvProjects_NodeClick(state, *window, *state.tree.Find("C:\\QM\\MASTERS\\OTHER"));
    QApplication::processEvents();
    AnswerCopy("into the Master OTHER?");
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(window->lvDetails, &paste);
    EXPECT_TRUE(Exists(kOther + "\\01020.sec"));
}

TEST_F(TreeListInputForm, ADocumentRenamedInPlaceMovesItsFile) {
    Write("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\COVER.tpl", "<DOC>\r\n");
    Write("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\pull.tbl", "*****\r\n");
    MainWindow::tvProjects_NodeClick(state, *window, *state.tree.Find("C:\\QM\\JOBS\\HOSPITAL"));
    QApplication::processEvents();
    // Two files were written but one row is expected, so row 0 can be taken as COVER without
    // searching for it.
    ASSERT_EQ(window->lvDetails->topLevelItemCount(), 1);
    QTreeWidgetItem* cover = window->lvDetails->topLevelItem(0);
    window->lvDetails->setCurrentItem(cover);
    window->findChild<QAction*>("mnuSectionsRename")->trigger();
    EXPECT_NE(window->lvDetails->viewport()->findChild<QLineEdit*>(), nullptr);
    // Setting the text raises the same item change as a finished edit, so the rename runs without
    // any typing into the editor.
    cover->setText(0, QStringLiteral("FRONT"));
    QApplication::processEvents();
    EXPECT_TRUE(Exists("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\FRONT.tpl"));
    EXPECT_FALSE(Exists("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\COVER.tpl"));
}

}  // namespace
