// Library bindings: a missing library is reported once and its functions give their
// failure values; a loaded library's functions are found by name, missing ones fail
// silently.
#include <gtest/gtest.h>

#include <cstring>

#include "editor/core/library_bindings.h"
#include "testkit/program_runner.h"
#include "testkit/sandbox.h"

namespace {

// Each test first sets which libraries the program folder holds, then constructs a binding,
// because loading happens in the constructor, and then calls its functions. The sandbox keeps the
// messages shown, so a test can check both the returned value and whether the user was told. A
// missing prep library gives one message at construction, while a missing spell engine gives none.
class EditorBindingsTest : public ::testing::Test {
protected:
    testkit::Sandbox box;
    // Declared after box because its initializer calls box.Root(); members are built in
    // declaration order.
    testkit::OwnProgramFolder program{box.Root() / "program"};
};

TEST_F(EditorBindingsTest, MissingPrepIsReportedOnceAndLeavesTextAlone) {
    program.Remove("libQmPrep32.so");
    // The answer is set up before the constructor runs, since the message already appears there.
    // The four calls further down must leave the prompt count at 1.
    box.Ui().AnswerMessage(win::IDOK, "qmprep32.dll");
    editor::CQmPrep32Dll prep;
    ASSERT_EQ(1u, box.Ui().Prompts().size());
    EXPECT_EQ("File Unavailable", box.Ui().Prompts()[0].title);
    EXPECT_EQ("Unable to load Quillmark file qmprep32.dll.  Please contact Quillmark support.",
              box.Ui().Prompts()[0].text);
    char text[64] = "<TXT>a &amp; b</TXT>";
    EXPECT_EQ(0, prep.StripTagsAndNormalize(text, sizeof text, -1));
    EXPECT_STREQ("<TXT>a &amp; b</TXT>", text);
    EXPECT_EQ(-1, prep.ProcCopySection("a", "b"));
    EXPECT_EQ(7, prep.StripThisTag(text, 7, "DEL>"));
    EXPECT_EQ(nullptr, prep.GetWord(text, text, "<", ">", "", 5, 0, 0));
    EXPECT_EQ(1u, box.Ui().Prompts().size());
}

TEST_F(EditorBindingsTest, LoadedPrepAnswersThroughItsExports) {
    program.Put("libQmPrep32.so", testkit::TestProgramFolder() / "editor_fake_prep" / "libQmPrep32.so");
    editor::CQmPrep32Dll prep;
    EXPECT_TRUE(prep.IsLoaded());
    char text[64] = "<TXT>a &amp; b</TXT>";
    EXPECT_EQ(1, prep.StripTagsAndNormalize(text, sizeof text, -1));
    EXPECT_STREQ("a & b", text);
    // The arrays are writable because the conversion works in place: "x &lt; y" becomes "x < y" in
    // the same buffer.
    char value[32] = "x &lt; y";
    EXPECT_EQ(1, prep.ConvertXMLEntities(value, 0));
    EXPECT_STREQ("x < y", value);
    EXPECT_EQ(0, prep.TrimWS(value));
    EXPECT_TRUE(box.Ui().Prompts().empty());
}

TEST_F(EditorBindingsTest, MissingTagLibGivesEveryFailureValue) {
    program.Remove("libQmTagLib.so");
    box.Ui().AnswerMessage(win::IDOK, "qmtaglib.dll");
    editor::CQmTagLibDll tags;
    // Starts non-empty so that the clearing by QMJobDefaultMaster shows. The failure values differ
    // by function: 0, -1 or a null pointer.
    char buf[32] = "stale";
    EXPECT_EQ(0, tags.QMJobDefaultMaster(buf, "C:\\Jobs\\A"));
    EXPECT_STREQ("", buf);
    EXPECT_EQ(-1, tags.GetORXLPath(buf, sizeof buf));
    EXPECT_EQ(-1, tags.GetSupRefPath(buf, sizeof buf));
    EXPECT_EQ(0, tags.GetIniPath("quillsgml.ini", buf, sizeof buf));
    EXPECT_EQ(nullptr, tags.QMGetUserSettings("QMEditor", "X"));
}

TEST_F(EditorBindingsTest, SpellEngineLoadsWithoutAMessage) {
    {
        // The inner block destroys this binding before the library is removed, so the second
        // constructor has to look for the file again.
        editor::CSpellEngineDll spell;
        EXPECT_TRUE(spell.IsLoaded());
    }
    program.Remove("libSSCE5332.so");
    editor::CSpellEngineDll spell;
    EXPECT_FALSE(spell.IsLoaded());
    EXPECT_TRUE(box.Ui().Prompts().empty());
}

}  // namespace
