// The cover-sheet editor offscreen: a job's cover file loaded and saved back, a failed load
// reported, the change prompt, find with and without case, the format toolbar, content
// the editor cannot keep, and rich text written whatever the extension.
#include <QTest>
#include <string>

#include <gtest/gtest.h>

#include "explorer/common/tests/forms_fixture.h"
#include "explorer/printing/RtfDocument.h"
#include "explorer/printing/forms/RtfTextDocument.h"
#include "explorer/printing/forms/frmRTF.h"
#include "platform/qt/qt_text.h"

namespace {

constexpr const char* kPulldata = "C:\\QM\\Jobs\\HOSPITAL\\pulldata";

class PrintingCoverEditor : public formstest::FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        Projects::CurProj() = {.Name = "HOSPITAL", .PType = Projects::kJob, .path = "C:\\QM\\Jobs\\HOSPITAL"};
        testkit::Sandbox::WriteHost(box.HostOf(std::string(kPulldata) + "\\cover.rtf"),
                                    "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Hospital Cover\\par Wing Cover}");
    }
    std::string Read(const std::string& path) { return testkit::Sandbox::ReadHost(box.HostOf(path)); }
    std::string Plain(const std::string& path) {
        const std::optional<Rtf::Document> document = Rtf::Read(Read(path));
        return document ? Rtf::PlainText(*document) : "(not rich text)";
    }
    void Type(frmRTF& form, const char* text) { form.txtRTF->textCursor().insertText(QString::fromLatin1(text)); }
    void Find(const char* text, bool matchCase) {
        box.Ui().AnswerForm("frmRTFFind", [=](ui::ModalForm& f) {
            auto& find = dynamic_cast<frmRTFFind&>(f);
            find.txtFind->setText(QString::fromLatin1(text));
            if (matchCase) find.chkCase->click();
            find.btnFind->click();
            return 1;
        });
    }
    std::string Selected(frmRTF& form) { return ui::fromQt(form.txtRTF->textCursor().selectedText()); }
    int Position(frmRTF& form) { return form.txtRTF->textCursor().selectionStart(); }
};

TEST_F(PrintingCoverEditor, TheJobsCoverFileIsLoadedAndSavedBack) {
    frmRTF form;
    form.fName = "cover.rtf";
    form.Form_Load();
    EXPECT_EQ("RTF Editor - cover.rtf", ui::fromQt(form.windowTitle()));
    EXPECT_EQ("Hospital Cover\nWing Cover", ui::fromQt(form.txtRTF->toPlainText()));
    EXPECT_FALSE(form.Changed());
    form.txtRTF->moveCursor(QTextCursor::End);
    Type(form, " Two");
    EXPECT_TRUE(form.Changed());
    form.mnuFileSave_Click();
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
    EXPECT_EQ(9, Position(form));
    form.mnuEditFindNext_Click();
    EXPECT_EQ(20, Position(form));
    box.Ui().AnswerMessage(win::IDOK, "Search string not found.");
    form.mnuEditFindNext_Click();
    EXPECT_EQ(20, Position(form));
    form.txtRTF->moveCursor(QTextCursor::Start);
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
    EXPECT_EQ(Qt::AlignHCenter, form.txtRTF->alignment() & Qt::AlignHorizontal_Mask);
    EXPECT_TRUE(form.buttons["Center"]->isChecked());
    EXPECT_FALSE(form.buttons["Left"]->isChecked());
    EXPECT_FALSE(form.buttons["Right"]->isChecked());
    form.txtRTF->selectAll();
    form.buttons["Bold"]->trigger();
    EXPECT_TRUE(form.buttons["Bold"]->isChecked());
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
    document.paragraphs = {
        {Rtf::Align::Centre, {{"COVER\nSHEET", bold, std::nullopt}}},
        {Rtf::Align::Right, {{"Caf\xE9\t1", plain, std::nullopt}, {"", plain, Rtf::Picture{"jpeg", "\xFF\xD8", 300, 150}}}}};
    QTextDocument text;
    RtfText::Pictures pictures;
    RtfText::ToQt(document, text, pictures);
    EXPECT_EQ(document, RtfText::FromQt(text, pictures));
}

}  // namespace
