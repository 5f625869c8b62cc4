// Opening and saving documents on the sandbox's drives: read-only drives, files held by
// another handle, backup copies found at opening, saves that fail part way, plain files
// converted, heads naming unknown tag files, Save As and validation logs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/core/qm_editor_doc.h"
#include "editor/core/tests/editor_fixture.h"
#include "platform/fault.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

// The head is 35 characters long. The text is already in the form the writer gives it, so an
// unchanged save in SGML form reproduces these bytes and tests can compare whole files.
constexpr const char* kSection = "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><PRT><TXT>old text</TXT></PRT></SEC>";

// Shared helpers that reach the sandbox's files by their Windows paths. A test closes a document
// by letting it go out of scope, which is why many open it in an inner block.
class EditorDocumentFilesTest : public editor_test::EditorDocumentTest {
protected:
    // Makes the folder first, so a test may name a path whose folder does not exist yet.
    void Put(const std::string& winPath, const std::string& bytes) {
        fs::create_directories(box.HostOf(winPath).parent_path());
        testkit::Sandbox::WriteHost(box.HostOf(winPath), bytes);
    }
    std::string Get(const std::string& winPath) { return testkit::Sandbox::ReadHost(box.HostOf(winPath)); }
    bool Exists(const std::string& winPath) { return fs::exists(box.HostOf(winPath)); }
};

// The title shows the path in lower case with the state after it. Saving is refused with a message
// and a result of 0.
TEST_F(EditorDocumentFilesTest, ReadOnlyDriveGivesAReadOnlyDocumentWithoutABox) {
    box.AddDrive('R', {.readOnly = true});
    testkit::Sandbox::WriteHost(box.DriveFolder('R') / "a.sec", kSection);
    editor::CQMEditorDoc doc;
    ASSERT_EQ(1, doc.OpenFile("R:\\a.sec"));
    EXPECT_TRUE(doc.IsReadOnly());
    EXPECT_EQ("r:\\a.sec (READ ONLY)", doc.GetTitle());
    box.Ui().AnswerMessage(win::IDOK, "File is opened for reading only.");
    EXPECT_EQ(0, doc.SaveFile("R:\\a.sec"));
    // One prompt in all, and it is the one from saving, so opening showed none.
    EXPECT_TRUE(box.Ui().Prompts().size() == 1);
}

TEST_F(EditorDocumentFilesTest, FileHeldElsewhereOpensForReadingOnly) {
    Put("C:\\Jobs\\a.sec", kSection);
    // This handle can write and shares reading alone, so another open that asks for writing is
    // refused while one that only reads can still succeed.
    win::HANDLE other = win::CreateFile("C:\\Jobs\\a.sec", win::GENERIC_READ | win::GENERIC_WRITE, win::FILE_SHARE_READ,
                                        nullptr, win::OPEN_EXISTING, win::FILE_ATTRIBUTE_NORMAL, 0);
    ASSERT_NE(win::INVALID_HANDLE_VALUE, other);
    box.Ui().AnswerMessage(win::IDOK, "This file has already been opened.  You may open it for reading only");
    {
        editor::CQMEditorDoc doc;
        ASSERT_EQ(1, doc.OpenFile("C:\\Jobs\\a.sec"));
        EXPECT_TRUE(doc.IsReadOnly());
        EXPECT_FALSE(doc.BackupsEnabled());
    }
    win::CloseHandle(other);
}

// The first document must stay alive through the test, since its hold on the file is what the
// second one runs into. Answering Cancel to the offer of reading only makes the open return 0.
TEST_F(EditorDocumentFilesTest, OpenDocumentHoldsItsFileAgainstASecondEditor) {
    Put("C:\\Jobs\\a.sec", kSection);
    editor::CQMEditorDoc first;
    ASSERT_EQ(1, first.OpenFile("C:\\Jobs\\a.sec"));
    EXPECT_FALSE(first.IsReadOnly());
    box.Ui().AnswerMessage(win::IDCANCEL, "This file has already been opened.");
    editor::CQMEditorDoc second;
    EXPECT_EQ(0, second.OpenFile("C:\\Jobs\\a.sec"));
}

// Answering Yes loads a.se$ and sets the file's own content aside as a.se!. The document counts as
// modified from the start, because its text differs from what was last saved.
TEST_F(EditorDocumentFilesTest, BackupCopyLoadedAndClosedUnsavedRestoresTheFile) {
    Put("C:\\Jobs\\a.sec", kSection);
    const std::string backup = "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><PRT><TXT>backup text</TXT></PRT></SEC>";
    Put("C:\\Jobs\\a.se$", backup);
    box.Ui().AnswerMessage(win::IDYES, "Automatic backup copy of this file has been found.");
    {
        editor::CQMEditorDoc doc;
        ASSERT_EQ(1, doc.OpenFile("C:\\Jobs\\a.sec"));
        EXPECT_EQ("c:\\jobs\\a.sec (BACKUP)", doc.GetTitle());
        EXPECT_NE(std::string::npos, doc.View().find("backup text"));
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(kSection, Get("C:\\Jobs\\a.se!"));
    }
    // Closing without a save puts the set-aside content back and removes both extra files, so the
    // loaded backup is gone for good at this point.
    EXPECT_EQ(kSection, Get("C:\\Jobs\\a.sec"));
    EXPECT_FALSE(Exists("C:\\Jobs\\a.se$"));
    EXPECT_FALSE(Exists("C:\\Jobs\\a.se!"));
}

// A save settles the question: the previous version a.se! goes at once and the backup state
// returns to 0, while a.se$ is checked after the document has closed.
TEST_F(EditorDocumentFilesTest, BackupCopyLoadedAndSavedLeavesNoPreviousVersion) {
    Put("C:\\Jobs\\a.sec", kSection);
    Put("C:\\Jobs\\a.se$", kSection);
    box.Ui().AnswerMessage(win::IDYES, "Automatic backup copy");
    {
        editor::CQMEditorDoc doc;
        ASSERT_EQ(1, doc.OpenFile("C:\\Jobs\\a.sec"));
        ASSERT_EQ(1, doc.SaveFile("C:\\Jobs\\a.sec"));
        EXPECT_EQ(0, doc.BackupState());
        EXPECT_FALSE(Exists("C:\\Jobs\\a.se!"));
    }
    EXPECT_FALSE(Exists("C:\\Jobs\\a.se$"));
}

// A body that cannot be read fails the open: with a box, except in a batch run.
TEST_F(EditorDocumentFilesTest, ABodyThatCannotBeReadFailsTheOpen) {
    Put("C:\\Jobs\\a.sec", kSection);
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch" : "interactive");
        frame.batch = batch;
        // Armed anew in each pass, so that both the interactive and the batch open meet the
        // failing read.
        win::fault::Arm("editor.read");
        if (!batch) box.Ui().AnswerMessage(win::IDOK, "Unable to read file.");
        // The prompts add up over both passes, so the test compares with the count from before:
        // one more when interactive, none more in batch.
        const std::size_t before = box.Ui().Prompts().size();
        editor::CQMEditorDoc doc;
        EXPECT_EQ(0, doc.OpenFile("C:\\Jobs\\a.sec"));
        ASSERT_EQ(before + (batch ? 0 : 1), box.Ui().Prompts().size());
        if (!batch) {
            EXPECT_EQ("Error Reading File", box.Ui().Prompts().back().title);
            EXPECT_EQ(static_cast<win::UINT>(win::MB_OKCANCEL), box.Ui().Prompts().back().type);
        }
        EXPECT_EQ(kSection, Get("C:\\Jobs\\a.sec"));
    }
    frame.batch = false;
    win::fault::Clear();
    // With the fault cleared the same file opens, and without a message. A handle left behind by a
    // failed open would show up here as a file already opened.
    editor::CQMEditorDoc doc;
    EXPECT_EQ(1, doc.OpenFile("C:\\Jobs\\a.sec"));
}

// The name is refused for its last character, and the file under it keeps its content.
TEST_F(EditorDocumentFilesTest, BackupAndPreviousNamesAreRefused) {
    Put("C:\\Jobs\\a.se$", kSection);
    box.Ui().AnswerMessage(win::IDOK, "Final character of file extension must not be a dollar sign");
    editor::CQMEditorDoc doc;
    EXPECT_EQ(0, doc.OpenFile("C:\\Jobs\\a.se$"));
    EXPECT_EQ(kSection, Get("C:\\Jobs\\a.se$"));
}

// Runs once for each fault point, given by name, at which a save can be made to fail.
class EditorFailedSaveTest : public EditorDocumentFilesTest, public ::testing::WithParamInterface<const char*> {};

// A failed save must cost neither copy: the file on disk keeps its old bytes and the document
// stays modified, so the user can try again. The second save, from the same document, shows that
// the failure left it usable.
TEST_P(EditorFailedSaveTest, LeavesTheOldFileWhole) {
    Put("C:\\Jobs\\a.sec", kSection);
    editor::CQMEditorDoc doc;
    ASSERT_EQ(1, doc.OpenFile("C:\\Jobs\\a.sec"));
    doc.InsertString(50, "new ", true, true, nullptr);
    doc.SetModifiedFlag(true);
    // Armed after the open, so that the fault meets the save and nothing before it.
    win::fault::Arm(GetParam());
    box.Ui().AnswerMessage(win::IDOK, "Error Saving File.");
    EXPECT_EQ(0, doc.SaveFile("C:\\Jobs\\a.sec"));
    EXPECT_EQ(kSection, Get("C:\\Jobs\\a.sec"));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ("File Save", box.Ui().Prompts().back().title);
    win::fault::Clear();
    EXPECT_EQ(1, doc.SaveFile("C:\\Jobs\\a.sec"));
    EXPECT_NE(kSection, Get("C:\\Jobs\\a.sec"));
}

INSTANTIATE_TEST_SUITE_P(Points, EditorFailedSaveTest, ::testing::Values("atomic.write", "atomic.rename"),
                         [](const auto& info) {
                             // Test names may not contain a dot, so the part after it is used:
                             // "atomic.rename" becomes "rename".
                             std::string n = info.param;
                             return n.substr(n.find('.') + 1);
                         });

// In SGML form the head's 35 characters are kept and the file comes out unchanged. Switching the
// option while the document is open takes effect at the next save, which replaces the head with an
// XML declaration at offset 0.
TEST_F(EditorDocumentFilesTest, SaveKeepsTheSgmlHeadAndRewritesFromItsEnd) {
    Put("C:\\Jobs\\a.sec", kSection);
    editor::CQMEditorDoc doc;
    ASSERT_EQ(1, doc.OpenFile("C:\\Jobs\\a.sec"));
    EXPECT_EQ(35, doc.HeadLength());
    ASSERT_EQ(1, doc.SaveFile("C:\\Jobs\\a.sec"));
    EXPECT_EQ(kSection, Get("C:\\Jobs\\a.sec"));
    frame.options.useXmlFormat = 1;
    ASSERT_EQ(1, doc.SaveFile("C:\\Jobs\\a.sec"));
    EXPECT_EQ(0u, Get("C:\\Jobs\\a.sec").find("<?xml version=\"1.0\" encoding=\"windows-1252\"?><SEC xmlns:xsi="));
}

TEST_F(EditorDocumentFilesTest, SaveAsMovesTheDocumentAndDropsTheOldBackupCopy) {
    Put("C:\\Jobs\\a.sec", kSection);
    editor::CQMEditorDoc doc;
    ASSERT_EQ(1, doc.OpenFile("C:\\Jobs\\a.sec"));
    // Put there after the open; if it were there before, opening would find it and ask whether to
    // load it.
    Put("C:\\Jobs\\a.se$", kSection);
    ASSERT_EQ(1, doc.SaveFile("C:\\Jobs\\b.sec"));
    EXPECT_EQ(kSection, Get("C:\\Jobs\\b.sec"));
    EXPECT_FALSE(Exists("C:\\Jobs\\a.se$"));
    EXPECT_EQ("C:\\Jobs\\b.sec", doc.GetPathName());
    // The document's own path in other letter case must be accepted as well, although the document
    // is holding that file.
    EXPECT_EQ(1, doc.SaveFile("c:\\JOBS\\B.SEC"));
}

// A head naming another root than its tag file's, before a body whose first element is that
// other root: saved in place, as another file or in batch, the file opens again with the tag
// file's root around all of its text.
struct OtherRootCase {
    const char* name;
    const char* saveTo;
    bool batch;
};

class EditorOtherRootSaveTest : public EditorDocumentFilesTest, public ::testing::WithParamInterface<OtherRootCase> {};

// The tag file decides the root. The head names DOC but SECTION.INI has SEC, so the saved head
// says SEC and a SEC pair goes around the DOC element, which stays as content.
TEST_P(EditorOtherRootSaveTest, SavedFileOpensAgain) {
    const OtherRootCase& c = GetParam();
    frame.batch = c.batch;
    Put("C:\\Jobs\\a.sec", "<!DOCTYPE DOC SYSTEM \"SECTION.INI\"><DOC><TXT>kept</TXT></DOC>");
    {
        // This document has to be closed before the file is opened again below, or its hold on the
        // file would get in the way.
        editor::CQMEditorDoc doc;
        ASSERT_EQ(1, doc.OpenFile("C:\\Jobs\\a.sec"));
        ASSERT_EQ(1, doc.SaveFile(c.saveTo));
    }
    EXPECT_EQ("<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><DOC><TXT>kept</TXT></DOC></SEC>", Get(c.saveTo));
    editor::CQMEditorDoc reopened;
    EXPECT_EQ(1, reopened.OpenFile(c.saveTo));
}

// The batch case saves to the same path as the first one, so the two differ in nothing but the
// batch flag.
INSTANTIATE_TEST_SUITE_P(Saves, EditorOtherRootSaveTest,
                         ::testing::Values(OtherRootCase{"InPlace", "C:\\Jobs\\a.sec", false},
                                           OtherRootCase{"AsAnotherFile", "C:\\Jobs\\b.sec", false},
                                           OtherRootCase{"InBatch", "C:\\Jobs\\a.sec", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file's bytes opened as held give the document that opening the file gives: head, text,
// entries of its include file (read from the folder the path names), repair and tailoring
// options alike, with no backup copy kept for them.
TEST_F(EditorDocumentFilesTest, BytesHeldOpenAsTheirFileOpens) {
    // The text is built to reach several steps of opening at once: an include, a tailoring element
    // with two options, a character entity, and a TXT and SEC without end tags that have to be
    // repaired.
    const std::string section =
        "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><PRT><&INC FILE=inc.sec><TAI OPT=\"one,two\"><TXT>a &amp; "
        "b</TXT></TAI><TXT>left open</PRT>";
    Put("C:\\Jobs\\inc.sec", "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><TXT>included</TXT></SEC>");
    Put("C:\\Jobs\\a.sec", section);
    editor::CQMEditorDoc fromFile;
    ASSERT_EQ(1, fromFile.OpenFile("C:\\Jobs\\a.sec"));
    editor::CQMEditorDoc fromBytes;
    // The first document still holds a.sec, yet no message is expected, since the bytes come from
    // the caller and not from the file.
    ASSERT_EQ(1, fromBytes.OpenBytes("C:\\Jobs\\a.sec", section));
    EXPECT_EQ(fromFile.HeadLength(), fromBytes.HeadLength());
    // Counts the entries by walking the linked list from the head.
    const auto entries = [](const editor::CQMEditorDoc& doc) {
        int count = 0;
        for (const editor::StackEntry* e = doc.Head(); e != nullptr; e = e->next) ++count;
        return count;
    };
    EXPECT_EQ(entries(fromFile), entries(fromBytes));
    // Equal counts would prove little if both lists were nearly empty, so a lower bound is checked
    // too.
    EXPECT_LT(10, entries(fromBytes));
    EXPECT_EQ(2, fromBytes.GetTailoringOptionCount());
    std::string written;
    std::string writtenFromBytes;
    fromFile.WriteBody(written, 0, 0);
    fromBytes.WriteBody(writtenFromBytes, 0, 0);
    EXPECT_EQ(written, writtenFromBytes);
    EXPECT_FALSE(fromBytes.BackupsEnabled());
    // Batch is set because text without a tagged head would otherwise bring up the conversion
    // dialog; here it simply returns 0.
    frame.batch = true;
    editor::CQMEditorDoc noHead;
    EXPECT_EQ(0, noHead.OpenBytes("C:\\Jobs\\b.sec", "plain text"));
}

// The conversion puts a \x14 after the root tag, before each line end and on both sides of the end
// tag. In the second line the tab becomes three blanks and the \x01 one blank. The old bytes go to
// the .bak file unchanged.
TEST_F(EditorDocumentFilesTest, PlainFileIsConvertedWithItsOldTextKept) {
    const std::string plain = "line one\r\n\tindented\x01\r\n";
    Put("C:\\Jobs\\notes.sec", plain);
    editor::CQMEditorDoc doc;
    ASSERT_EQ(1, doc.ConvertPlainFile("C:\\Jobs\\notes.sec", 1));
    EXPECT_EQ(plain, Get("C:\\Jobs\\notes.bak"));
    EXPECT_EQ(std::string("<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC>\x14line one\x14\r\n   indented \x14\r\n"
                          "\x14</SEC>\x14\r"),
              Get("C:\\Jobs\\notes.sec"));
    editor::CQMEditorDoc reopened;
    EXPECT_EQ(1, reopened.OpenFile("C:\\Jobs\\notes.sec"));
}

// A head whose tag file is not a known one fails the open and leaves Count at 0. In batch the
// result is the same 0, with no message queued because none is expected.
TEST_F(EditorDocumentFilesTest, UnknownDoctypeNameReadsNothing) {
    Put("C:\\Jobs\\a.sec", "<!DOCTYPE SEC SYSTEM \"..\\..\\Windows\\evil.ini\"><SEC><TXT>x</TXT></SEC>");
    box.Ui().AnswerMessage(win::IDOK, "Could not locate <SEC> tag reference");
    editor::CQMEditorDoc doc;
    EXPECT_EQ(0, doc.OpenFile("C:\\Jobs\\a.sec"));
    EXPECT_EQ(0, doc.Count());
    frame.batch = true;
    editor::CQMEditorDoc batch;
    EXPECT_EQ(0, batch.OpenFile("C:\\Jobs\\a.sec"));
}

// TagFile returns the known upper-case name, not the spelling found in the head, so code that
// compares it need not care about case.
TEST_F(EditorDocumentFilesTest, DoctypeNameIsMatchedWithoutCase) {
    Put("C:\\Jobs\\a.sec", "<!DOCTYPE SEC SYSTEM \"section.ini\"><SEC><TXT>x</TXT></SEC>");
    editor::CQMEditorDoc doc;
    ASSERT_EQ(1, doc.OpenFile("C:\\Jobs\\a.sec"));
    EXPECT_EQ("SECTION.INI", doc.TagFile());
}

// The name marks a file as a validation log, and closing the document deletes it from disk even
// though nothing was changed.
TEST_F(EditorDocumentFilesTest, ValidationLogIsDeletedWhenClosed) {
    Put("C:\\Jobs\\validationlog_a.log", "<!DOCTYPE OTH SYSTEM \"OTHER.INI\"><OTH>log</OTH>");
    {
        editor::CQMEditorDoc doc;
        ASSERT_EQ(1, doc.OpenFile("C:\\Jobs\\validationlog_a.log"));
        EXPECT_TRUE(doc.IsValidationLog());
    }
    EXPECT_FALSE(Exists("C:\\Jobs\\validationlog_a.log"));
    std::string log;
    // The log lies in the folder of its section, and its name is built from the section's without
    // the extension: 02000.sec gives validationlog_02000.log.
    editor::CQMEditorDoc::GetValidationLogPath("C:\\Jobs\\02000.sec", log, 310);
    EXPECT_EQ("C:\\Jobs\\validationlog_02000.log", log);
}

// The extension picks the tag file, so .rpt gives DOCUMENT.INI. The new document is not empty: its
// first and last entries are the begin and end tag of the root, linked as mates.
TEST_F(EditorDocumentFilesTest, NewDocumentFromTheTemplateExtension) {
    editor::CQMEditorDoc doc;
    ASSERT_EQ(1, doc.NewFile("x.rpt"));
    EXPECT_EQ("DOCUMENT.INI", doc.TagFile());
    ASSERT_NE(nullptr, doc.Head());
    EXPECT_EQ("<DOC>", doc.Head()->FormatTag(false));
    EXPECT_EQ(doc.Tail(), doc.Head()->mate);
}

}  // namespace

namespace {

// Fixture for saving through the document's save hook, which asks its questions around the actual
// writing.
class EditorSaveHookTest : public editor_test::EditorDocumentTest {
protected:
    void SetUp() override {
        EditorDocumentTest::SetUp();
        // The section has two tailoring options, A and B, written without quotes. The writer adds
        // the quotes, so the tests look for OPT="A" and OPT="B" in the saved file.
        testkit::Sandbox::WriteHost(
            box.HostOf("C:\\Jobs\\01000.sec"),
            "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><STL>T</STL><PRT><TTL>PART 1   GENERAL</TTL>"
            "<TAI OPT=A><TXT>for A</TXT></TAI><TAI OPT=B><TXT>for B</TXT></TAI></PRT></SEC>");
    }
    // Opens the section with option B hidden and saves it through the save hook.
    std::string SaveWithHiddenOption(int answer) {
        editor::CQMEditorDoc doc;
        EXPECT_EQ(1, doc.OpenFile("C:\\Jobs\\01000.sec"));
        // Options are listed in the order of the text, so index 1 is B. Clearing its selected flag
        // comes first, as the filter below works from these flags.
        doc.TailoringOptions()[1].selected = 0;
        doc.FilterTailoringElements(doc.TailoringOptions(), true);
        box.Ui().AnswerMessage(answer, "Delete hidden Tailoring Options?");
        EXPECT_EQ(1, doc.OnSaveDocument(nullptr));
        // The screen stays as it was: option B is still hidden.
        EXPECT_EQ(0, doc.TailoringOptions()[1].selected);
        return testkit::Sandbox::ReadHost(box.HostOf("C:\\Jobs\\01000.sec"));
    }
};

// Answering No writes the hidden element in full, so hiding an option on the screen does not by
// itself remove text from the file.
TEST_F(EditorSaveHookTest, HiddenOptionsKeptWhenTheAnswerIsNo) {
    EXPECT_NE(std::string::npos, SaveWithHiddenOption(win::IDNO).find("<TAI OPT=\"B\"><TXT>for B</TXT></TAI>"));
}

// Answering Yes leaves the hidden element out of the file alone; the helper has already checked
// that the open document still lists option B as hidden.
TEST_F(EditorSaveHookTest, HiddenOptionsDroppedWhenTheAnswerIsYes) {
    std::string saved = SaveWithHiddenOption(win::IDYES);
    EXPECT_EQ(std::string::npos, saved.find("for B"));
    EXPECT_NE(std::string::npos, saved.find("<TAI OPT=\"A\"><TXT>for A</TXT></TAI>"));
}

// Findings do not stop a save: the hook returns 1 and then asks whether to see the log. After No,
// the log is not left on disk.
TEST_F(EditorSaveHookTest, ValidationFindingsAskToSeeTheLog) {
    // With this option off, the validation question is the one message the save brings up here.
    frame.options.stripHiddenTai = 0;
    testkit::Sandbox::WriteHost(box.HostOf("C:\\Jobs\\02000.sec"),
                                "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><TXT>x</TXT></SEC>");
    editor::CQMEditorDoc doc;
    ASSERT_EQ(1, doc.OpenFile("C:\\Jobs\\02000.sec"));
    box.Ui().AnswerMessage(win::IDNO,
                           "Validation errors found.  Please view the file "
                           "C:\\Jobs\\validationlog_02000.log to see the errors.");
    EXPECT_EQ(1, doc.OnSaveDocument(nullptr));
    EXPECT_EQ("02000.sec", box.Ui().Prompts().back().title);
    EXPECT_FALSE(std::filesystem::exists(box.HostOf("C:\\Jobs\\validationlog_02000.log")));
}

}  // namespace

// The first "<SEC " of this head holds a DOCTYPE before its ">": the root is the "<SEC>"
// after it, so the text before stays in the head and a fresh head writes the same bytes.
TEST_F(EditorDocumentFilesTest, FreshHeadWritingIsStableWhenTheFirstRootCandidateHoldsATag) {
    // Batch lets the test run without any box, and the XML form makes the writer put a fresh head
    // instead of keeping the old one.
    frame.batch = true;
    frame.options.useXmlFormat = 1;
    Put("C:\\Jobs\\f.sec",
        testkit::Sandbox::ReadHost(testkit::SourcePath("editor/core/tests/cases/second_root_after_end/input/f.sec")));
    std::string first;
    std::string second;
    {
        editor::CQMEditorDoc doc;
        ASSERT_EQ(1, doc.OpenFile("C:\\Jobs\\f.sec"));
        doc.WriteBody(first, 0, 0);
    }
    // Written over after the first document has closed, since an open document holds its file. The
    // first result becomes the input of the second pass.
    Put("C:\\Jobs\\f.sec", first);
    {
        editor::CQMEditorDoc doc;
        ASSERT_EQ(1, doc.OpenFile("C:\\Jobs\\f.sec"));
        doc.WriteBody(second, 0, 0);
    }
    EXPECT_TRUE(testkit::SameBytes(first, second));
    // Had the real root been taken for text, its "<" would have been written as an entity, which
    // both passes could have repeated alike. Comparing them would not show that, so it is checked
    // separately.
    EXPECT_EQ(std::string::npos, first.find("&lt;SEC"));
}
