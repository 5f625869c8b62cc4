// The spell engine: its lexicon reader, and its exports through the built library with
// the settings of a registry tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "libs/abi/SSCE5332.h"
#include "libs/spell/lexicon.h"
#include "platform/modules.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

// One input for ReadLexicon, with the exact words and changes expected from it.
struct LexiconCase {
    const char* name;
    std::string bytes;
    std::unordered_set<std::string> words;
    std::unordered_map<std::string, std::string> changes;
};

class SpellLexiconTest : public ::testing::TestWithParam<LexiconCase> {};

// Whole containers are compared, so a word too many fails the case just as a missing one does.
TEST_P(SpellLexiconTest, ReadsWordsAndChanges) {
    ssce::Lexicon lexicon;
    ssce::ReadLexicon(GetParam().bytes, lexicon);
    EXPECT_EQ(GetParam().words, lexicon.words);
    EXPECT_EQ(GetParam().changes, lexicon.changes);
}

// The cases fix what a line may be: LF or CRLF ends it, and the last line needs no end. A tab
// makes it a change, which is dropped when either side is empty. The length limit is 80: the line
// of 81 letters is dropped, the one of 80 kept.
const LexiconCase kLexiconCases[] = {
    {"WordsWithEitherLineEnd", "alpha\r\nbeta\ngamma", {"alpha", "beta", "gamma"}, {}},
    {"AChangeLine", "teh\tthe\r\n", {}, {{"teh", "the"}}},
    {"EmptyAndControlLinesLeftOut", "\r\n\x01x\r\nok\r\n\tthe\r\nwrong\t\r\n", {"ok"}, {}},
    {"OverEightyLeftOut", std::string(81, 'a') + "\n" + std::string(80, 'b'), {std::string(80, 'b')}, {}},
};
INSTANTIATE_TEST_SUITE_P(Cases, SpellLexiconTest, ::testing::ValuesIn(kLexiconCases), testkit::RowName());

// The addition itself ends in CRLF, whatever line ends the text had. An LF already there is kept,
// while an unended last line first gets a CRLF, so the two words cannot run together.
TEST(SpellLexicon, AWordAddedEndsItsLineAndKeepsTheLastWord) {
    EXPECT_EQ("a\nb\r\n", ssce::WithWordAdded("a\n", "b"));
    EXPECT_EQ("a\r\nb\r\n", ssce::WithWordAdded("a", "b"));
    // A last line ended by a lone CR: the word read before is read after the addition too.
    const std::string added = ssce::WithWordAdded("a\r", "b");
    EXPECT_EQ("a\r\nb\r\n", added);
    ssce::Lexicon lexicon;
    ssce::ReadLexicon(added, lexicon);
    EXPECT_EQ((std::unordered_set<std::string>{"a", "b"}), lexicon.words);
}

// The engine loaded from the program folder, its tree naming the system dictionary and a
// private user lexicon.
class SpellEngineLibraryTest : public ::testing::Test {
protected:
    // The user lexicon and the tree are written before the engine is told the tree's name, so both
    // exist by the time a test opens a session.
    void SetUp() override {
        module = win::LoadLibrary("SSCE5332");
        ASSERT_NE(0u, module);
        std::filesystem::create_directories(box.HostOf("C:\\lex"));
        // One plain word and one tab-separated change, the two kinds of line a lexicon holds.
        testkit::Sandbox::WriteHost(box.HostOf("C:\\lex\\user.tlx"), "zzxq\r\nrecieve\treceive\r\n");
        win::HKEY key = 0;
        ASSERT_EQ(0, win::RegCreateKey(win::HKEY_CURRENT_USER, kTree, &key));
        Set(key, "MainLexPath", DictionaryFolder());
        Set(key, "MainLexFiles", "en_US");
        Set(key, "UserLexPath", "C:\\lex");
        Set(key, "UserLexFiles", "user.tlx");
        win::RegCloseKey(key);
        Call<decltype(&SSCE_SetRegTreeName)>("SSCE_SetRegTreeName")(kTree);
    }
    // Runs before the fixture's members are destroyed, so the library is unloaded while the
    // sandbox still exists.
    void TearDown() override { win::FreeLibrary(module); }
    static void Set(win::HKEY key, const char* name, const std::string& value) {
        // The size of a REG_SZ value counts the ending null, hence the one added.
        win::RegSetValueEx(key, name, 0, win::REG_SZ, reinterpret_cast<const win::BYTE*>(value.c_str()),
                           static_cast<win::DWORD>(value.size() + 1));
    }
    // The first of the usual dictionary folders on the host that holds en_US.dic, as a Windows
    // path; empty when none does.
    static std::string DictionaryFolder() {
        for (const char* folder : {"/usr/share/hunspell", "/usr/share/myspell/dicts", "/usr/share/myspell"})
            if (std::filesystem::exists(std::filesystem::path(folder) / "en_US.dic")) return win::WindowsPath(folder);
        return {};
    }
    template <class F>
    F Call(const char* name) {
        // F comes from the header's declaration of the export, so the compiler checks the
        // arguments of each call against that header.
        auto fn = reinterpret_cast<F>(win::GetProcAddress(module, name));
        EXPECT_NE(nullptr, fn) << name;
        return fn;
    }
    int16_t Check(int16_t sid, const char* word, std::string* replacement = nullptr) {
        // Zeroed, so a status that brings no replacement text leaves an empty string rather than
        // stray bytes.
        char buffer[211] = {};
        const int16_t status = Call<decltype(&SSCE_CheckWord)>("SSCE_CheckWord")(sid, word, buffer, sizeof buffer);
        if (replacement != nullptr) *replacement = buffer;
        return status;
    }
    static constexpr const char* kTree = "Software\\Test\\SSCE";
    testkit::Sandbox box;
    win::HMODULE module = 0;
};

// "wall" can come from the dictionary alone and "zzxq" from the user lexicon alone; each must pass
// with a capital first letter too.
TEST_F(SpellEngineLibraryTest, ChecksWordsAgainstTheDictionaryAndTheUserLexicon) {
    const int16_t sid = Call<decltype(&SSCE_GetSid)>("SSCE_GetSid")();
    ASSERT_GE(sid, 0);
    EXPECT_EQ(0, Check(sid, "wall"));
    EXPECT_EQ(0, Check(sid, "Wall"));
    EXPECT_EQ(0, Check(sid, "zzxq"));
    EXPECT_EQ(0, Check(sid, "Zzxq"));
    EXPECT_EQ(0, Check(sid, "ASTM"));
    EXPECT_EQ(SSCE_MISSPELLED_WORD_RSLT, Check(sid, "qqxz"));
    std::string replacement;
    EXPECT_EQ(SSCE_AUTO_CHANGE_WORD_RSLT, Check(sid, "recieve", &replacement));
    EXPECT_EQ("receive", replacement);
    // One past the open session's id stands for a session that was not opened.
    EXPECT_EQ(SSCE_NO_SESSION_ERR, Check(static_cast<int16_t>(sid + 1), "wall"));
    char path[261] = {};
    Call<decltype(&SSCE_GetMainLexPath)>("SSCE_GetMainLexPath")(path, sizeof path);
    EXPECT_EQ(DictionaryFolder(), path);
}

// The path set through the export replaces the one SetUp wrote to the tree, so no main lexicon is
// found and the id is negative.
TEST_F(SpellEngineLibraryTest, NoDictionaryNoSession) {
    Call<decltype(&SSCE_SetMainLexPath)>("SSCE_SetMainLexPath")("C:\\nowhere");
    EXPECT_LT(Call<decltype(&SSCE_GetSid)>("SSCE_GetSid")(), 0);
}

// A session reads the main lexicon again when its file changed since the last session read
// it: grown, or rewritten at once with the same size (its stamp not yet settled).
TEST_F(SpellEngineLibraryTest, ASessionReadsAChangedMainLexiconAgain) {
    const std::filesystem::path folder = box.HostOf("C:\\main");
    testkit::Sandbox::WriteHost(folder / "fz.aff", "SET ISO8859-1\n");
    // The second and third texts are both 10 bytes long, so the file's size cannot tell them
    // apart.
    const std::pair<const char*, const char*> kDictionaries[] = {
        {"1\nzzz\n", "zzz"}, {"2\nzzz\nyyy\n", "yyy"}, {"2\nzzz\nxxx\n", "xxx"}};
    Call<decltype(&SSCE_SetMainLexPath)>("SSCE_SetMainLexPath")("C:\\main");
    win::HKEY key = 0;
    ASSERT_EQ(0, win::RegCreateKey(win::HKEY_CURRENT_USER, kTree, &key));
    // Replaces the en_US that SetUp wrote.
    Set(key, "MainLexFiles", "fz");
    win::RegCloseKey(key);
    // Each pass rewrites the file first and then opens a new session, which must know the word
    // just added.
    for (const auto& [dictionary, word] : kDictionaries) {
        testkit::Sandbox::WriteHost(folder / "fz.dic", dictionary);
        const int16_t sid = Call<decltype(&SSCE_GetSid)>("SSCE_GetSid")();
        ASSERT_GE(sid, 0);
        EXPECT_EQ(0, Check(sid, word)) << dictionary;
    }
    const int16_t sid = Call<decltype(&SSCE_GetSid)>("SSCE_GetSid")();
    // The last rewrite dropped "yyy", so the words of the earlier reading must be replaced, not
    // added to.
    EXPECT_EQ(SSCE_MISSPELLED_WORD_RSLT, Check(sid, "yyy"));
}

}  // namespace
