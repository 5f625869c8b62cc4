// The other files and PDF files of a drop: which kinds each project takes (a master's Word
// document arriving in a job as a template), the refusals, the questions and the counts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "explorer/sections/FileIO_Merge.h"
#include "explorer/sections/tests/sections_fixture.h"

namespace {

using sections_test::SectionsTest;

class SectionsMergeDocs : public SectionsTest {};

TEST_F(SectionsMergeDocs, AMastersWordDocumentReachesAJobAsATemplate) {
    Put("C:\\QM\\Masters\\MAST1\\FORM.doc", "word");
    Put("C:\\QM\\Masters\\MAST1\\BLANK.tpl", "template");
    Put("C:\\QM\\Masters\\MAST1\\notes.txt", "text");
    Answer(win::IDYES, "Are you sure you want to copy the selected files from Master MAST1 to Job HOSPITAL?");
    Answer(win::IDOK, "NOTES.TXT will not be copied because files of these types are not permitted in Jobs.");
    Answer(win::IDOK, "Two files copied to Job HOSPITAL");
    EXPECT_EQ(FileIO::MergeOtherDocs(master_, job_, {"FORM.doc", "BLANK.tpl", "notes.txt"}, ""), 2);
    EXPECT_EQ(Get(std::string(sections_test::kJobSections) + "\\FORM.tpl"), "word");
    EXPECT_EQ(Get(std::string(sections_test::kJobSections) + "\\BLANK.tpl"), "template");
    EXPECT_FALSE(Exists(std::string(sections_test::kJobSections) + "\\notes.txt"));
}

// The same kind of file as in the test above, but from a plain folder with an empty project as its
// source. The change to a template does not apply then, so the job refuses the document and the
// result is 0.
TEST_F(SectionsMergeDocs, AWordDocumentFromAFolderIsRefusedByAJob) {
    Put("C:\\in\\FORM.doc", "word");
    MainWindow::Settings().bConfirmFileOps = false;
    Answer(win::IDYES, "Are you sure you want to copy the selected files from folder 'C:\\in' to Job HOSPITAL?");
    Answer(win::IDOK, "FORM.DOC will not be copied because files of these types are not permitted in Jobs.");
    Answer(win::IDOK, "Error copying documents.");
    EXPECT_EQ(FileIO::MergeOtherDocs(ProjRec{}, job_, {"FORM.doc"}, "C:\\in\\"), 0);
}

// FORM.doc is never created here, so the refusal must come from comparing the folders, regardless
// of letter case and the trailing backslash.
TEST_F(SectionsMergeDocs, OntoItsOwnFolderIsRefused) {
    Answer(win::IDOK, "You cannot copy files onto themselves. Please choose a different target Master.");
    EXPECT_EQ(FileIO::MergeOtherDocs(ProjRec{}, master_, {"FORM.doc"}, "c:\\qm\\masters\\mast1\\"), -1);
}

// A No to the question gives 0, which keeps it distinct from the -1 of a refused target.
TEST_F(SectionsMergeDocs, AnsweredNoCopiesNothing) {
    Put("C:\\in\\FORM.doc", "word");
    Answer(win::IDNO, "Are you sure you want to copy the selected files from folder 'C:\\in' to Master MAST1?");
    EXPECT_EQ(FileIO::MergeOtherDocs(ProjRec{}, master_, {"FORM.doc"}, "C:\\in"), 0);
    EXPECT_FALSE(Exists("C:\\QM\\Masters\\MAST1\\FORM.doc"));
}

// The target folder is passed in by the caller rather than derived from the job, and it is created
// beforehand.
TEST_F(SectionsMergeDocs, PdfFilesGoToThePdfFolder) {
    Put("C:\\in\\a.pdf", "%PDF a");
    MakeFolder("C:\\QM\\Jobs\\HOSPITAL\\prntdata\\pdf");
    Answer(win::IDYES, "Are you sure you want to copy the selected files from folder 'c:\\in' to Job HOSPITAL?");
    Answer(win::IDOK, "One file copied to Job HOSPITAL");
    EXPECT_EQ(FileIO::MergePDFFiles(job_, "C:\\QM\\Jobs\\HOSPITAL\\prntdata\\pdf", "C:\\in\\", {"a.pdf"}), 1);
    EXPECT_EQ(Get("C:\\QM\\Jobs\\HOSPITAL\\prntdata\\pdf\\a.pdf"), "%PDF a");
}

// An empty list returns 0 with no box, even though both folders are equal, so the list is tested
// before the folders. With one file the equal folders give -1, again despite different case and a
// trailing backslash.
TEST_F(SectionsMergeDocs, PdfFilesOntoTheirOwnFolderOrNoneAtAll) {
    EXPECT_EQ(FileIO::MergePDFFiles(job_, "C:\\in", "C:\\in", {}), 0);
    Answer(win::IDOK, "You cannot copy files onto themselves. Please choose a different target Job.");
    EXPECT_EQ(FileIO::MergePDFFiles(job_, "C:\\IN\\", "c:\\in", {"a.pdf"}), -1);
}

}  // namespace
