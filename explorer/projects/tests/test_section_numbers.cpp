/*
 * Checks how section numbers are converted between two MasterFormat editions, how project and
 * document names are accepted, and how section and division titles are found. Pure conversions run
 * as plain tests over tables of input and expected result. Tests that prompt the user or read
 * files derive from PrepTest: they queue answers in its sandbox before the call, then inspect the
 * prompts recorded there. Two fixtures also change state outside themselves, the OkAll hook and
 * the current project, and undo that in TearDown before the base class cleans up. The last part
 * drives a masked number box through fakes that log the order of calls.
 */
#include "explorer/projects/SectionNumbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "explorer/projects/tests/prep_fixture.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace {

using prep_fixture::PrepTest;

struct DivCase {
    const char* section;
    std::int16_t division;
};

// A number needs five digits or the spaced form, so "0130" gives 99, the result for anything
// unrecognised. Numeric divisions stop at 49. A letter followed by digits maps above that range: A
// gives 50, G gives 56 and Z gives 57, in either case, while H and a double letter give 99. Blanks
// around the number are ignored.
TEST(SectionNumbers, GetDivNumber) {
    const DivCase cases[] = {
        {"01300", 1},  {"01 33 00", 1}, {"16400", 16}, {"50000", 99}, {"49000", 49},
        {"A1010", 50}, {"a1010", 50},   {"G2020", 56}, {"Z1000", 57}, {"H1000", 99},
        {"0130", 99},  {" 01300 ", 1},  {"AB100", 99}, {"", 99},      {"01 10 00.10 20", 1},
    };
    for (const DivCase& c : cases) EXPECT_EQ(Lib::GetDivNumber(c.section), c.division) << c.section;
}

// Single digits are padded to two places and 50 to 57, the numbers given to lettered sections, all
// read "UF". Anything outside 0 to 57 gives two blanks rather than an empty string, so the result
// stays two characters wide.
TEST(SectionNumbers, GetDivNumStr) {
    const std::vector<std::pair<std::int16_t, std::string>> cases{
        {0, "00"}, {7, "07"}, {49, "49"}, {50, "UF"}, {53, "UF"}, {57, "UF"}, {58, "  "}, {99, "  "}, {-1, "  "}};
    for (const auto& [division, text] : cases) EXPECT_EQ(Lib::GetDivNumStr(division), text) << division;
}

// Shared by both conversion tests. The 1995 conversion takes no level count, so its rows leave
// levels at 0 and its loop never passes it.
struct Mf04Case {
    const char* typed;
    std::int16_t levels;
    std::int16_t startKind;
    const char* start;
    const char* expected;
};

// Typed digits fill the mask from the left and open places stay as underscores: "01330" at 3
// levels becomes "01 33 0_", with a trailing letter dropped. The level count fixes the length, so
// extra pairs are cut off at 3 and added blank at 4 or 5. A start number replaces the result only
// when the typed digits begin it: "0133" fits "01 33 00.10", "0144" does not.
TEST(SectionNumbers, CvtSecMF04) {
    const Mf04Case cases[] = {
        {"01330", 3, 0, "", "01 33 0_"},
        {"01330A", 3, 0, "", "01 33 0_"},
        {"013300", 4, 0, "", "01 33 00.__"},
        {"01 33 00", 5, 0, "", "01 33 00.__ __"},
        {"01 33 00.10 20", 3, 0, "", "01 33 00"},
        {"", 3, 0, "", "__ __ __"},
        {"__ __ __", 4, 0, "", "__ __ __.__"},
        {"0133", 4, 3, "01 33 00.10", "01 33 00.10"},  // the starting number comes back
        {"0133", 4, 1, "01 33 00.10", "01 33 __.__"},  // only a 2010 start counts
        {"0144", 4, 3, "01 33 00.10", "01 44 __.__"},
    };
    for (const Mf04Case& c : cases)
        EXPECT_EQ(Lib::cvtSecMF04(c.typed, c.levels, c.startKind, c.start), c.expected) << c.typed;
}

// Going back to the 1995 form keeps five digits, so "01 33 00.10" becomes "01330". A letter suffix
// survives with its case unchanged. Here a start number counts with kind 1 and is ignored with
// kind 3, the reverse of the 2010 conversion.
TEST(SectionNumbers, CvtSecMF95) {
    const Mf04Case cases[] = {
        {"01 33 00", 0, 0, "", "01330"},
        {"01330A", 0, 0, "", "01330A"},
        {"01330a", 0, 0, "", "01330a"},
        {"01 33 00.10", 0, 0, "", "01330"},
        {"0133", 0, 1, "01330A", "01330A"},
        {"0133", 0, 3, "01330A", "0133"},
        {"", 0, 0, "", ""},
    };
    for (const Mf04Case& c : cases) EXPECT_EQ(Lib::cvtSecMF95(c.typed, c.startKind, c.start), c.expected) << c.typed;
}

// Both functions edit the string in place and return its new length, so each needs its own copy of
// the input. The first trims blanks, dots and underscores from the ends only; the second also
// removes them from inside, turning "01 33 00.10" into "01330010". Text made only of mask
// characters ends empty with length 0.
TEST(SectionNumbers, MaskCharactersStripped) {
    struct Case {
        std::string text;
        std::string ends;
        std::string all;
    };
    const Case cases[] = {
        {"_01 33 0_", "01 33 0", "01330"},
        {" .01 33 00.10. ", "01 33 00.10", "01330010"},
        {" ._", "", ""},
        {"A1010", "A1010", "A1010"},
    };
    for (const Case& c : cases) {
        std::string ends = c.text;
        EXPECT_EQ(Lib::StripLeadingTrailingMask(ends), static_cast<std::int16_t>(c.ends.size()));
        EXPECT_EQ(ends, c.ends);
        std::string all = c.text;
        EXPECT_EQ(Lib::RemoveAllNonSec(all), static_cast<std::int16_t>(c.all.size()));
        EXPECT_EQ(all, c.all);
    }
}

TEST(SectionNumbers, AlternateProcNbrs) {
    struct Case {
        const char* number;
        const char* alt1;
        const char* alt2;
        const char* label;
    };
    const Case cases[] = {
        {"01330", "01300", "01 33 00", "Submittal Procedure Section"},
        {"01 42 00", "01090", "01420", "Reference Address Section"},
        {"01300 ", "", "", ""},
        {"01 33 00 ", "", "", ""},
        {"01400", "", "", ""},
    };
    for (const Case& c : cases) {
        // The outputs start with junk so that a number without alternates proves they are cleared,
        // not merely left alone. The match is exact: "01300 " with its trailing blank finds
        // nothing.
        std::string alt1 = "x", alt2 = "y", label = "z";
        Lib::AlternateProcNbrs(c.number, alt1, alt2, label);
        EXPECT_EQ(alt1, c.alt1) << c.number;
        EXPECT_EQ(alt2, c.alt2) << c.number;
        EXPECT_EQ(label, c.label) << c.number;
    }
}

// The blank flag appends a space after the word, and does so even for an unknown type, which
// yields a lone space instead of an empty string.
TEST(SectionNumbers, ProjType) {
    ProjRec proj;
    const std::vector<std::tuple<std::int32_t, bool, std::string>> cases{{0, false, "Master"}, {1, false, "Job"},
                                                                         {0, true, "Master "}, {1, true, "Job "},
                                                                         {2, true, " "},       {2, false, ""}};
    for (const auto& [type, blank, word] : cases) {
        proj.PType = type;
        EXPECT_EQ(Lib::ProjType(proj, blank), word) << type;
    }
}

// Names are letters and digits only, 1 to 16 characters long. The reserved words are refused in
// any case, but only as the whole name, so "JOBS1" passes.
TEST(ProjectNames, ValidProjName) {
    const std::vector<std::pair<std::string, bool>> cases{{"HOSPITAL", true},
                                                          {"Hosp12", true},
                                                          {"A", true},
                                                          {std::string(16, 'B'), true},
                                                          {std::string(17, 'B'), false},
                                                          {"JOBS", false},
                                                          {"masters", false},
                                                          {"Unknown", false},
                                                          {"MY JOB", false},
                                                          {"", false},
                                                          {"A-B", false},
                                                          {"JOBS1", true}};
    for (const auto& [name, valid] : cases) EXPECT_EQ(Lib::ValidProjName(name), valid) << name;
}

// Works as a keystroke filter: letters come back in upper case, digits unchanged, and 0 stands for
// a refused key. Backspace (8) and Enter (13) must pass through, or the field could not be edited
// or confirmed.
TEST(ProjectNames, ValidProjNameCharacter) {
    const std::vector<std::pair<std::int16_t, std::int16_t>> cases{
        {'a', 'A'}, {'z', 'Z'}, {'Q', 'Q'}, {'5', '5'}, {8, 8}, {13, 13}, {' ', 0}, {'-', 0}, {'_', 0}, {0xE9, 0}};
    for (const auto& [key, result] : cases) EXPECT_EQ(Lib::ValidProjNameCharacter(key), result) << key;
}

class DocumentNames : public PrepTest {};

// Eight characters is the limit: "ABCDEFGH" passes and "ABCDEFGHI" fails. The dot is refused too,
// so a name cannot carry an extension.
TEST_F(DocumentNames, ValidQMFileName) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"ABCDEFGH", true}, {"notes", true}, {"AB.CD", false}, {"ABCDEFGHI", false}, {"", false},
        {"A B", false},     {"A|B", false},  {"A\"B", false},  {"A\\B", false},      {"A/B", false},
        {"A:B", false},     {"A*B", false},  {"A?B", false},   {"A<B", false},       {"A>B", false}};
    for (const auto& [name, valid] : cases) EXPECT_EQ(Lib::ValidQMFileName(name), valid) << name;
}

// One answer is queued for two calls, and the single recorded prompt shows that a legal character
// passes silently even with messages switched on.
TEST_F(DocumentNames, IllegalCharacterMessageShowsTheList) {
    sandbox_.Ui().AnswerMessage(win::IDOK);
    EXPECT_FALSE(Lib::ValidQMFileNameChar('*', true));
    EXPECT_TRUE(Lib::ValidQMFileNameChar('A', true));
    ASSERT_EQ(sandbox_.Ui().Prompts().size(), 1u);
    EXPECT_EQ(sandbox_.Ui().Prompts()[0].text,
              "A Quillmark filename cannot contain spaces or\r\nany of the following characters:"
              "\\ / : * ? . \" < > |");
}

// The answers are queued in the order the dialogs appear: each refused name brings a message, and
// OK there leads back to the input box. "01330" is short enough and has no illegal character, so
// it is refused purely as a section number. The accepted name comes back without its surrounding
// blanks.
TEST_F(DocumentNames, PromptRefusesSectionNumbersOfBothEditions) {
    sandbox_.Ui().AnswerInput("01330", "Please enter a Name for this QM Document.");
    sandbox_.Ui().AnswerMessage(win::IDOK, "01330 is not a valid name.");
    sandbox_.Ui().AnswerInput("01 33 00");
    sandbox_.Ui().AnswerMessage(win::IDOK, "01 33 00 is not a valid name.");
    sandbox_.Ui().AnswerInput("  NOTES ");
    EXPECT_EQ(Lib::GetValidQMFileName(), "NOTES");
    EXPECT_EQ(sandbox_.Ui().Prompts()[0].text,
              "Please enter a Name for this QM Document.\r\n\r\nThe name must not be more than 8 characters "
              "long,\r\nmust not be a valid Section Number, \r\nand must not contain spaces or the following "
              "characters:\r\n\\ / : * ? . \" < > |");
    EXPECT_EQ(sandbox_.Ui().Prompts()[1].text,
              "01330 is not a valid name.\r\n\r\nClick OK to enter a new name or click Cancel to skip.");
}

// There are two ways out, and both return an empty string: Cancel on the message after a refused
// name, here one of 11 characters, and no value from the input box itself.
TEST_F(DocumentNames, PromptEndsEmptyOnCancel) {
    sandbox_.Ui().AnswerInput("TOOLONGNAME");
    sandbox_.Ui().AnswerMessage(win::IDCANCEL, " is not a valid name.");
    EXPECT_EQ(Lib::GetValidQMFileName(), "");
    sandbox_.Ui().AnswerInput(std::nullopt);
    EXPECT_EQ(Lib::GetValidQMFileName(), "");
}

class MasterFormatPrompt : public PrepTest {};

// When a question is asked, the result is the button's own id: 6 for Yes, 7 for No, 2 for Cancel.
// Without a conflict it is 1. A name such as "NOTES" counts as a 1995 section, so it raises the
// question only in a job with the 2010 flag.
TEST_F(MasterFormatPrompt, AsksOnlyOnAConflict) {
    struct Case {
        std::int32_t viewPrefs;
        const char* section;
        const char* question;  // empty: no question
        int answer;
        std::int16_t result;
    };
    const Case cases[] = {
        {0, "01 33 00",
         "01 33 00 is a MasterFormat 2010 Section, but Job HOSPITAL uses MasterFormat 1995.  Are you sure you "
         "want to continue?",
         win::IDNO, 7},
        {Lib::kMasterFormat2010, "NOTES",
         "NOTES is a MasterFormat 1995 Section, but Job HOSPITAL uses MasterFormat 2010.  Are you sure you want "
         "to continue?",
         win::IDCANCEL, 2},
        {Lib::kMasterFormat2010, "01330",
         "01330 is a MasterFormat 1995 Section, but Job HOSPITAL uses MasterFormat 2010.  Are you sure you want "
         "to continue?",
         win::IDYES, 6},
        {Lib::kMasterFormat2010, "01 33 00", "", 0, 1},
        {0, "01330", "", 0, 1},
        {0, "NOTES", "", 0, 1},
    };
    ProjRec job;
    job.Name = "HOSPITAL";
    job.PType = 1;
    for (const Case& c : cases) {
        job.ViewPrefs = c.viewPrefs;
        // Prompts pile up over all rows, so a silent row is proved by an unchanged count and an
        // asked question is read from the back of the list.
        const std::size_t before = sandbox_.Ui().Prompts().size();
        if (c.question[0] != '\0') sandbox_.Ui().AnswerMessage(c.answer);
        EXPECT_EQ(Lib::CheckMasterFormat(job, c.section), c.result) << c.section;
        if (c.question[0] == '\0') {
            EXPECT_EQ(sandbox_.Ui().Prompts().size(), before) << c.section;
            continue;
        }
        const ui::Prompt& asked = sandbox_.Ui().Prompts().back();
        EXPECT_EQ(asked.text, c.question);
        EXPECT_EQ(asked.title, "Conflicting MasterFormat");
        EXPECT_EQ(asked.type, win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
    }
}

class SubmittalType : public PrepTest {
protected:
    // The two files differ only in the SUBFORMAT tag, which marks the new submittal formatting; a
    // section without it counts as old.
    void SetUp() override {
        PrepTest::SetUp();
        Put(kNew, "<SEC><MTA NAME=SUBFORMAT CONTENT=NEW><PRT>1</PRT></SEC>");
        Put(kOld, "<SEC><PRT>1</PRT></SEC>");
        Lib::SectionServices().OkAll = &RecordOkAll;
        // The list is static and outlives each test object, so it must be emptied here.
        okAllMessages().clear();
    }
    void TearDown() override {
        Lib::SectionServices().OkAll = saved_;
        PrepTest::TearDown();
    }
    static std::vector<std::string>& okAllMessages() {
        static std::vector<std::string> messages;
        return messages;
    }
    // Static so that it can stand in the hook without a fixture object. The message is stored
    // before the size is tested, so the first call returns 1 (OK) and later calls return 2 (OK to
    // All).
    static std::int16_t RecordOkAll(const std::string& message, std::int16_t) {
        okAllMessages().push_back(message);
        return okAllMessages().size() == 1 ? 1 : 2;
    }
    static constexpr const char* kNew = "C:\\QM\\Masters\\M1\\01 33 00.sec";
    static constexpr const char* kOld = "C:\\QM\\Masters\\M1\\01330.sec";
    // Initialised when the fixture is constructed, before SetUp replaces the hook, so it holds the
    // original for TearDown to restore.
    decltype(Lib::SectionServices().OkAll) saved_ = Lib::SectionServices().OkAll;
};

TEST_F(SubmittalType, ConflictsAreShownUntilOkToAll) {
    struct Case {
        std::int32_t pType;
        std::int32_t subType;
        const char* section;
        const char* path;
        bool matches;
        std::int16_t stateAfter;
    };
    const Case cases[] = {
        {0, 1, "01330", kOld, true, 0},  // a master is not checked
        {1, 1, "01 33 00", kNew, true, 0},  {1, 0, "01330", kOld, true, 0},
        {1, 1, "01330", kOld, false, 1},     // first conflict: OK
        {1, 0, "01 33 00", kNew, false, 2},  // second conflict: OK to All
        {1, 0, "01 33 00", kNew, false, 2},  // refused without a message
    };
    // Carried from row to row, so the order of the table matters. The three conflicts move it from
    // 0 to 1, then to 2, where it stays; at 2 the section is still refused but nothing is shown,
    // which is why only two messages are expected.
    std::int16_t state = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(Lib::MatchesJobSubmittalType("HOSPITAL", c.pType, c.subType, c.section, c.path, "added", state),
                  c.matches)
            << c.section;
        EXPECT_EQ(state, c.stateAfter) << c.section;
    }
    ASSERT_EQ(okAllMessages().size(), 2u);
    EXPECT_EQ(okAllMessages()[0],
              "Section 01330 will not be added because it contains old submittal formatting, which conflicts "
              "with the submittal type of Job HOSPITAL.");
    EXPECT_EQ(okAllMessages()[1],
              "Section 01 33 00 will not be added because it contains new submittal formatting, which conflicts "
              "with the submittal type of Job HOSPITAL.");
}

class SectionTitles : public PrepTest {
protected:
    void SetUp() override {
        PrepTest::SetUp();
        // The title mixes deleted and added text to show that only the added part is kept: the
        // expected result is "SUBMITTAL PROCEDURES".
        Put(std::string(kSections) + "\\01300.sec", SectionText("SUBMITTAL <DEL>RULES </DEL><ADD>PROCEDURES</ADD>"));
        Put(std::string(kSections) + "\\NOTES.tpl", SectionText("GENERAL NOTES"));
        Put(std::string(kPrint) + "\\SECTVER.rpt", SectionText("SECTION VERIFICATION"));
        Put(std::string(kPrint) + "\\PROJECT.toc", SectionText("TABLE OF CONTENTS"));
        Projects::CurProj().Name = "HOSPITAL";
        Projects::CurProj().PType = 1;
    }
    void TearDown() override {
        Projects::ResetProjects();
        PrepTest::TearDown();
    }
    static constexpr const char* kSections = "C:\\QM\\Jobs\\HOSPITAL\\pulldata";
    static constexpr const char* kPrint = "C:\\QM\\Jobs\\HOSPITAL\\prntdata";
};

// Print files and PDFs take their title from the source in the sections folder: "01300SCP.scp"
// leads to 01300.sec, and NOTES.pdf to NOTES.tpl. Other reports and the contents list are read
// from the print folder, except the register, whose title is built from the job name. Titles found
// this way are wrapped in asterisks; a missing file or unknown extension gives an empty string.
TEST_F(SectionTitles, TakenFromTheFileThatHoldsThem) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"C:\\QM\\Jobs\\HOSPITAL\\prntdata\\01300.prn", "*SUBMITTAL PROCEDURES*"},
        {"C:\\QM\\Jobs\\HOSPITAL\\prntdata\\01300SCP.scp", "*SUBMITTAL PROCEDURES*"},
        {"01300.sec", "*SUBMITTAL PROCEDURES*"},
        {"REGISTER.rpt", "*HOSPITAL SUBMITTAL REGISTER*"},
        {"SECTVER.rpt", "*SECTION VERIFICATION*"},
        {"PROJECT.toc", "*TABLE OF CONTENTS*"},
        {"C:\\QM\\Jobs\\HOSPITAL\\pdf\\NOTES.pdf", "*GENERAL NOTES*"},
        {"01400.sec", ""},  // no such file
        {"README.txt", ""},
    };
    for (const auto& [file, title] : cases) EXPECT_EQ(Lib::GetSecTitle(file, kSections, kPrint), title) << file;
}

// With both folders empty the given path is opened directly, and the title comes back without
// asterisks.
TEST_F(SectionTitles, ReadFromThePathWithoutASectionsFolder) {
    EXPECT_EQ(Lib::GetSecTitle(std::string(kSections) + "\\01300.sec", "", ""), "SUBMITTAL PROCEDURES");
    EXPECT_EQ(Lib::GetSecTitle(std::string(kSections) + "\\missing.sec", "", ""), "");
}

TEST_F(SectionTitles, PdfOfAMasterHasNone) {
    // SetUp makes the project a job; 0 turns it into a master, so the title is empty although
    // NOTES.tpl is still in place.
    Projects::CurProj().PType = 0;
    EXPECT_EQ(Lib::GetSecTitle("NOTES.pdf", kSections, kPrint), "");
}

class DivisionTitles : public PrepTest {};

// The edition flag decides the title, as division 2 shows. Division 30 yields a visible "Unknown
// Division" text, while 17 yields an empty one. Division 50 is where sections beginning with A are
// filed.
TEST_F(DivisionTitles, ComeFromThePrintPreparationLibrary) {
    struct Case {
        std::int16_t division;
        std::int32_t options;
        const char* title;
    };
    const Case cases[] = {
        {1, 0, "General Requirements"},
        {2, 0, "Site Construction"},
        {2, Lib::kMasterFormat2010, "Existing Conditions"},
        {30, 0, "Unknown Division: 30?"},
        {17, 0, ""},
        {50, Lib::kMasterFormat2010, "Substructure"},
    };
    for (const Case& c : cases) EXPECT_EQ(Lib::GetDivTitle(c.division, c.options), c.title) << c.division;
}

// A masked box that refuses a mask or text that does not fit, as the control does.
class FakeNumberBox : public Lib::SectionNumberBox {
public:
    std::string Mask() const override { return mask_; }
    void SetMask(const std::string& mask) override {
        // The check comes before any change, so a refused mask leaves the box and the log as they
        // were. An empty mask is always accepted, which gives the caller a way to clear a box
        // whose text is too long.
        if (!mask.empty() && text_.size() > mask.size()) throw vb::Error(380);
        mask_ = mask;
        calls.push_back("mask " + mask);
    }
    void SetMaxLength(int length) override { calls.push_back("max " + std::to_string(length)); }
    std::string Text() const override { return text_; }
    void SetText(const std::string& text) override {
        if (!mask_.empty() && text.size() > mask_.size()) throw vb::Error(380);
        text_ = text;
        calls.push_back("text " + text);
    }
    void SelectAll() override { calls.push_back("select"); }
    std::vector<std::string> calls;

private:
    std::string mask_;
    std::string text_;
};

// The test sets the index directly; -1 stands for no selected level.
struct FakeLevelBox : Lib::SectionLevelBox {
    int index = 0;
    int ListIndex() const override { return index; }
};

class LevelProc : public PrepTest {};

// Indexes 0, 1 and 2 select 3, 4 and 5 levels, with masks of 8, 11 and 14 characters and a
// matching maximum length. The mask must be set before the converted text, and a longer old text
// must be cleared before a shorter mask, or the box throws. With no level selected the text is
// emptied and the mask is left alone.
TEST_F(LevelProc, SetsMaskLengthAndConvertedText) {
    struct Case {
        int index;
        const char* text;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {1, "01330", {"mask ## ## ##.##", "max 11", "text 01 33 0_.__", "select"}},
        {2, "01 33 00", {"mask ## ## ##.## ##", "max 14", "text 01 33 00.__ __", "select"}},
        // the 14-character text does not fit the 3-level mask: cleared, then masked
        {0,
         "01 33 00.10 20",
         {"mask ", "text ", "mask ## ## ##.## ##", "mask ## ## ##", "max 8", "text 01 33 00", "select"}},
        {-1, "01330", {"text ", "select"}},
    };
    for (const Case& c : cases) {
        FakeNumberBox box;
        // The old 5-level mask goes in before the text, which fills its 14 places exactly, so the
        // row starts from a valid box.
        if (c.index == 0) box.SetMask("## ## ##.## ##");
        box.SetText(c.text);
        // Drops the entries made while preparing the box, leaving only the calls of the procedure
        // under test.
        box.calls.clear();
        FakeLevelBox level;
        level.index = c.index;
        Lib::MF2004LevelProc(level, box, 0, "");
        EXPECT_EQ(box.calls, c.calls) << c.text;
    }
}

}  // namespace
