// The cover-sheet editor offscreen: a job's cover file loaded and saved back, a failed load
// reported, the change prompt, find with and without case, the format toolbar, content
// the editor cannot keep, rich text written whatever the extension, pasted pictures saved,
// and the text box sized by the form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <string>

#include "explorer/common/tests/forms_fixture.h"
#include "explorer/printing/RtfDocument.h"
#include "explorer/printing/forms/RtfTextDocument.h"
#include "explorer/printing/forms/frmRTF.h"
#include "platform/qt/qt_text.h"

namespace {

constexpr const char* kPulldata = "C:\\QM\\Jobs\\HOSPITAL\\pulldata";

// Gives each test the current job and a cover file of two paragraphs. Answers to dialogs and
// messages are lined up on box.Ui() before the call that raises them, since that call runs the
// dialog to its end before it returns.
class PrintingCoverEditor : public formstest::FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        Projects::CurProj() = {.Name = "HOSPITAL", .PType = Projects::kJob, .path = "C:\\QM\\Jobs\\HOSPITAL"};
        testkit::Sandbox::WriteHost(box.HostOf(std::string(kPulldata) + "\\cover.rtf"),
                                    "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Hospital Cover\\par Wing Cover}");
    }
    std::string Read(const std::string& path) { return testkit::Sandbox::ReadHost(box.HostOf(path)); }
    // Compares text instead of markup. A file that does not parse gives a fixed text, so the
    // failing comparison says why.
    std::string Plain(const std::string& path) {
        const std::optional<Rtf::Document> document = Rtf::Read(Read(path));
        return document ? Rtf::PlainText(*document) : "(not rich text)";
    }
    // textCursor returns a copy, but inserting through it edits the document itself, at the place
    // where the box's own cursor stands.
    void Type(frmRTF& form, const char* text) { form.txtRTF->textCursor().insertText(QString::fromLatin1(text)); }
    // Lines up the answer to the next find dialog. The lambda runs after this method has returned
    // and copies only the pointer, so text has to outlive the dialog; the tests pass literals.
    void Find(const char* text, bool matchCase) {
        box.Ui().AnswerForm("frmRTFFind", [=](ui::ModalForm& f) {
            auto& find = dynamic_cast<frmRTFFind&>(f);
            find.txtFind->setText(QString::fromLatin1(text));
            // A click toggles the box, so this switches the case on only when the dialog opens
            // with it unticked.
            if (matchCase) find.chkCase->click();
            find.btnFind->click();
            return 1;
        });
    }
    std::string Selected(frmRTF& form) { return ui::fromQt(form.txtRTF->textCursor().selectedText()); }
    // The start of the selection, not the cursor's position, which lies at the end of a word just
    // found.
    int Position(frmRTF& form) { return form.txtRTF->textCursor().selectionStart(); }
};

TEST_F(PrintingCoverEditor, TheJobsCoverFileIsLoadedAndSavedBack) {
    frmRTF form;
    form.fName = "cover.rtf";
    form.Form_Load();
    EXPECT_EQ("RTF Editor - cover.rtf", ui::fromQt(form.windowTitle()));
    EXPECT_EQ("Hospital Cover\nWing Cover", ui::fromQt(form.txtRTF->toPlainText()));
    EXPECT_FALSE(form.Changed());
    // Typed text goes in at the cursor, so it is moved behind the last word first.
    form.txtRTF->moveCursor(QTextCursor::End);
    Type(form, " Two");
    EXPECT_TRUE(form.Changed());
    form.mnuFileSave_Click();
    // PlainText ends every paragraph with CR LF, the last one too, while the text box above joins
    // its paragraphs with a single line feed and puts none at the end.
    EXPECT_EQ("Hospital Cover\r\nWing Cover Two\r\n", Plain(std::string(kPulldata) + "\\cover.rtf"));
    EXPECT_FALSE(form.Changed());
}

TEST_F(PrintingCoverEditor, AFileThatCannotBeLoadedLeavesAnUntitledEditor) {
    frmRTF form;
    form.fName = "missing.rtf";
    box.Ui().AnswerMessage(win::IDOK, "Error loading file!\r\r53: File not found");
    form.Form_Load();
    EXPECT_EQ("RTF Editor", ui::fromQt(form.windowTitle()));
    EXPECT_EQ("", form.fName);
    EXPECT_EQ("", form.fPath);
}

// Form_Load without a file name starts an untitled document, so answering yes leads on to the save
// dialog. Cancelling that must make CheckFile return false, otherwise the caller would drop the
// draft.
TEST_F(PrintingCoverEditor, CancellingTheSaveDialogOfAnUntitledDocumentKeepsTheEditorOpen) {
    frmRTF form;
    form.Form_Load();
    Type(form, "draft");
    box.Ui().AnswerMessage(win::IDYES, "The contents of this file have changed.  Do you wish to save the changes?");
    box.Ui().AnswerSaveFile(std::nullopt);
    EXPECT_FALSE(form.CheckFile());
}

TEST_F(PrintingCoverEditor, FindAndFindNextFollowTheCase) {
    frmRTF form;
    form.fName = "cover.rtf";
    form.Form_Load();
    form.txtRTF->moveCursor(QTextCursor::Start);
    Find("cover", false);
    form.mnuEditFind_Click();
    EXPECT_EQ("Cover", Selected(form));
    // "Hospital" and the space take positions 0 to 8, so the first "Cover" starts at 9. The
    // paragraph break at 14 counts as one position, "Wing" is 15 to 18, and the second "Cover"
    // starts at 20.
    EXPECT_EQ(9, Position(form));
    form.mnuEditFindNext_Click();
    EXPECT_EQ(20, Position(form));
    // The search does not go round to the start: with no third match it reports that, and the
    // selection stays on the second one.
    box.Ui().AnswerMessage(win::IDOK, "Search string not found.");
    form.mnuEditFindNext_Click();
    EXPECT_EQ(20, Position(form));
    form.txtRTF->moveCursor(QTextCursor::Start);
    // With the case on, "wing" does not match "Wing". Find Next is enabled afterwards even though
    // the search failed.
    Find("wing", true);
    box.Ui().AnswerMessage(win::IDOK, "Search string not found.");
    form.mnuEditFind_Click();
    EXPECT_TRUE(form.menu["Find &Next"]->isEnabled());
}

TEST_F(PrintingCoverEditor, CenterCentresTheParagraphAndShowsItsButtonAlone) {
    frmRTF form;
    form.Form_Load();
    Type(form, "Title");
    form.buttons["Center"]->trigger();
    // The mask drops the vertical alignment bits, which would otherwise take part in the
    // comparison.
    EXPECT_EQ(Qt::AlignHCenter, form.txtRTF->alignment() & Qt::AlignHorizontal_Mask);
    EXPECT_TRUE(form.buttons["Center"]->isChecked());
    EXPECT_FALSE(form.buttons["Left"]->isChecked());
    EXPECT_FALSE(form.buttons["Right"]->isChecked());
    form.txtRTF->selectAll();
    form.buttons["Bold"]->trigger();
    EXPECT_TRUE(form.buttons["Bold"]->isChecked());
    // The lambda is called on the spot, so the save and the reading back make up one const value.
    // The target's .txt name shows that the content is rich text regardless of it.
    const std::optional<Rtf::Document> written = [&] {
        box.Ui().AnswerSaveFile(std::string(kPulldata) + "\\title.txt");
        form.mnuFileSaveAs_Click();
        return Rtf::Read(Read(std::string(kPulldata) + "\\title.txt"));
    }();
    ASSERT_TRUE(written);
    EXPECT_EQ(Rtf::Align::Centre, written->paragraphs.at(0).align);
    EXPECT_TRUE(written->paragraphs.at(0).runs.at(0).format.bold);
}

TEST_F(PrintingCoverEditor, ContentTheEditorCannotKeepOpensReadOnly) {
    testkit::Sandbox::WriteHost(box.HostOf(std::string(kPulldata) + "\\table.rtf"),
                                "{\\rtf1\\trowd\\cellx1000 cell\\intbl\\cell\\row}");
    frmRTF form;
    form.fName = "table.rtf";
    box.Ui().AnswerMessage(win::IDOK, "opened read-only");
    form.Form_Load();
    EXPECT_TRUE(form.txtRTF->isReadOnly());
    // With Save disabled too, the file cannot be overwritten from the menu by a version that has
    // lost its table.
    EXPECT_FALSE(form.menu["&Save"]->isEnabled());
}

TEST_F(PrintingCoverEditor, TheTextBoxKeepsFormatsBreaksAndPictures) {
    Rtf::CharFormat bold;
    bold.font = "Arial";
    bold.halfPoints = 28;
    bold.bold = bold.underline = true;
    bold.colour = 0x0000FF;
    Rtf::CharFormat plain;
    plain.italic = plain.strike = true;
    Rtf::Document document;
    // The newline inside a run is a break within its paragraph, and a run that holds a picture has
    // no text. The two picture bytes are not a whole JPEG image, so they come back equal only if
    // they are carried through pictures unchanged and not encoded anew.
    document.paragraphs = {
        {Rtf::Align::Centre, {{"COVER\nSHEET", bold, std::nullopt}}},
        {Rtf::Align::Right,
         {{"Caf\xE9\t1", plain, std::nullopt}, {"", plain, Rtf::Picture{"jpeg", "\xFF\xD8", 300, 150}}}}};
    QTextDocument text;
    RtfText::Pictures pictures;
    RtfText::ToQt(document, text, pictures);
    EXPECT_EQ(document, RtfText::FromQt(text, pictures));
}

// An image of 40 by 20 pixels, red on the left half and blue on the right.
QImage Picture() {
    QImage image(40, 20, QImage::Format_RGB32);
    // Blue first, then the left 20 columns red. As the halves differ, a mirrored picture or one
    // with red and blue swapped would fail a comparison.
    image.fill(Qt::blue);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) image.setPixelColor(x, y, Qt::red);
    return image;
}

void PutOnClipboard(const QImage& image) {
    // The clipboard takes ownership, so the object is not deleted here. It holds an image and no
    // text, which makes the editor's own paste take the picture.
    auto* data = new QMimeData;
    data->setImageData(image);
    QApplication::clipboard()->setMimeData(data);
}

// The format of the first picture in the first paragraph, invalid when there is none.
QTextImageFormat FirstImage(const QTextDocument& document) {
    for (auto it = document.begin().begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat()) return it.fragment().charFormat().toImageFormat();
    return {};
}

TEST_F(PrintingCoverEditor, APastedPictureIsSavedAndShownWhenReopened) {
    frmRTF form;
    form.Form_Load();
    form.show();
    form.txtRTF->setFocus();
    Type(form, "Logo ");
    PutOnClipboard(Picture());
    // The key goes to the text box itself, so this runs its own paste and not the one of the Edit
    // menu.
    QTest::keyClick(form.txtRTF, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(form.Changed());
    box.Ui().AnswerSaveFile(std::string(kPulldata) + "\\logo.rtf");
    form.mnuFileSaveAs_Click();

    const std::string rtf = Read(std::string(kPulldata) + "\\logo.rtf");
    // The goal sizes are in twips: 40 pixels by 15 are 600 and 20 by 15 are 300. The picture's
    // bytes follow as hex digits.
    EXPECT_NE(std::string::npos, rtf.find("{\\pict\\pngblip\\picwgoal600\\pichgoal300\n89504e47")) << rtf;
    const std::optional<Rtf::Document> written = Rtf::Read(rtf);
    ASSERT_TRUE(written);
    // The typed text is run 0 and the picture run 1; the check has to stop the test before run 1
    // is read.
    ASSERT_EQ(2u, written->paragraphs.at(0).runs.size());
    const std::optional<Rtf::Picture>& picture = written->paragraphs[0].runs[1].picture;
    ASSERT_TRUE(picture);
    EXPECT_EQ("png", picture->kind);
    // The size is passed because image bytes may hold zeros, where a plain C string would end.
    const QImage saved = QImage::fromData(QByteArray(picture->bytes.data(), qsizetype(picture->bytes.size())), "PNG");
    // Decoding may choose another pixel format, so both sides are brought to the same one before
    // they are compared.
    EXPECT_EQ(Picture().convertToFormat(QImage::Format_RGB32), saved.convertToFormat(QImage::Format_RGB32));

    frmRTF reopened;
    reopened.fName = "logo.rtf";
    reopened.Form_Load();
    const QTextImageFormat image = FirstImage(*reopened.txtRTF->document());
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(40, image.width());
    EXPECT_EQ(20, image.height());
    // The text holds only the picture's name and size. The pixels are a resource of the document
    // under that name, so both have to be there for the picture to show.
    const QVariant resource = reopened.txtRTF->document()->resource(QTextDocument::ImageResource, QUrl(image.name()));
    EXPECT_EQ(QSize(40, 20), qvariant_cast<QImage>(resource).size());
}

TEST_F(PrintingCoverEditor, ThePasteMenuTakesTextAndSendsGraphicsToCtrlV) {
    frmRTF form;
    form.Form_Load();
    PutOnClipboard(Picture());
    box.Ui().AnswerMessage(win::IDOK,
                           "To paste a graphic into this Cover sheet, please use the keyboard key [CTRL]+V "
                           "(the control key at the same time as the letter v) combination.");
    form.mnuEditPaste_Click();
    // A picture on the clipboard brings up the message and leaves the document empty.
    EXPECT_EQ("", ui::fromQt(form.txtRTF->toPlainText()));
    QApplication::clipboard()->setText(QStringLiteral("Wing"));
    form.mnuEditPaste_Click();
    EXPECT_EQ("Wing", ui::fromQt(form.txtRTF->toPlainText()));
}

// 15 twips to the pixel: 280 twips are 18.7 pixels, 1675 twips 111.7 pixels.
TEST_F(PrintingCoverEditor, TheTextBoxFollowsTheFormsSizeUnlessMinimised) {
    frmRTF form;
    form.Form_Load();
    form.show();
    form.resize(600, 400);
    QCoreApplication::processEvents();
    // 600 less 18.7 is 581.3 and 400 less 111.7 is 288.3, both cut to whole pixels. In the same
    // way 300 by 200 gives 281 by 88 below.
    EXPECT_EQ(QSize(581, 288), form.txtRTF->size());
    EXPECT_GT(form.txtRTF->y(), form.tbRTF2->geometry().bottom());
    form.resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(QSize(281, 88), form.txtRTF->size());
    form.showMinimized();
    // If a minimised form were followed, this size would make the box 681 by 388; it has to keep
    // the last size instead.
    form.resize(700, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(QSize(281, 88), form.txtRTF->size());
}

}  // namespace
