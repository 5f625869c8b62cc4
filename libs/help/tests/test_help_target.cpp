#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "libs/help/help_target.h"
#include "libs/help/help_window.h"
#include "testkit/row_name.h"

namespace {

struct AddressCase {
    const char* name;
    const char* target;
    uint32_t command;
    uint32_t data;
    const char* address;  // null: nothing shown
};

class WebAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebAddress, IsBuiltFromTargetCommandAndData) {
    const AddressCase& c = GetParam();
    const std::optional<std::string> got = qmhelp::WebHelpAddress(c.target, c.command, c.data);
    if (c.address == nullptr) EXPECT_EQ(std::nullopt, got);
    else EXPECT_EQ(std::optional<std::string>(c.address), got);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WebAddress,
    ::testing::Values(
        AddressCase{"LocalContext", "C:\\P\\WebHelp\\QM4.htm", 15, 1625, "C:\\P\\WebHelp\\QM4.htm#<id=1625"},
        AddressCase{"LocalWindow", "C:\\P\\QM4.htm>main", 15, 7, "C:\\P\\QM4.htm#<id=7>>wnd=main"},
        AddressCase{"LocalEmptyWindow", "C:\\P\\QM4.htm>", 1, 0, "C:\\P\\QM4.htm#<cmd=toc>>wnd="},
        AddressCase{"LocalTopic", "C:\\P\\QM4.html", 0, 9, "C:\\P\\QM4.html#<id=0"},
        AddressCase{"LocalContents", "C:\\P\\QM4.htm", 1, 0, "C:\\P\\QM4.htm#<cmd=toc"},
        AddressCase{"LocalIndex", "C:\\P\\QM4.HTM", 2, 0, "C:\\P\\QM4.HTM#<cmd=idx"},
        AddressCase{"LocalSearch", "C:\\P\\QM4.htm", 3, 0, "C:\\P\\QM4.htm#<cmd=fts"},
        AddressCase{"LocalCommand4", "C:\\P\\QM4.htm", 4, 0, nullptr},
        AddressCase{"ServerContext", "http://h/robo/server.exe", 15, 12, "http://h/robo/server.exe?ctxid=12"},
        AddressCase{"ServerWithQuery", "http://h/s.exe?prj=qm", 15, 12, "http://h/s.exe?prj=qm&ctxid=12"},
        AddressCase{"ServerContents", "http://h/s.exe", 1, 5, "http://h/s.exe?ctxid=0"},
        AddressCase{"ServerContentsWithQuery", "http://h/s.exe?a=1", 1, 5, "http://h/s.exe?a=1&ctxid=0"},
        AddressCase{"ServerWindow", "http://h/s.exe>w", 15, 3, "http://h/s.exe?ctxid=3>w"},
        AddressCase{"HelpFileWithDottedWindow", "x.hlp>w.n", 15, 3, "x.hlp?ctxid=3>w.n"},
        AddressCase{"Empty", "", 15, 3, nullptr}),
    testkit::RowName());

struct EngineCase {
    const char* name;
    const char* target;
    bool winHelp;
    bool htmlHelp;
};

class Engine : public ::testing::TestWithParam<EngineCase> {};

TEST_P(Engine, IsChosenByTheLastExtension) {
    EXPECT_EQ(GetParam().winHelp, qmhelp::IsWinHelpFile(GetParam().target));
    EXPECT_EQ(GetParam().htmlHelp, qmhelp::IsHtmlHelpFile(GetParam().target));
}

INSTANTIATE_TEST_SUITE_P(Rows, Engine,
                         ::testing::Values(EngineCase{"UpperHlp", "C:\\Help\\QM.HLP", true, false},
                                           EngineCase{"HlpWindow", "C:\\Help\\qm.hlp>main", true, false},
                                           EngineCase{"ChmWindow", "C:\\Help\\qm.chm>win", false, true},
                                           EngineCase{"DottedWindow", "x.hlp>w.n", false, false},
                                           EngineCase{"ShortExtension", "C:\\Help\\qm.hl", false, false},
                                           EngineCase{"Page", "C:\\Help\\QM4.htm", false, false}),
                         testkit::RowName());

TEST(ContextMap, ReadsOneIdAndPagePerLine) {
    const auto map = qmhelp::ParseContextMap(
        "var csh = {\r\n  5: \"topics/print.htm\",\r\n"
        "34902: \"topics/editor.htm#start\",\r\n  bad: \"x.htm\",\r\n};\r\n");
    EXPECT_EQ((std::map<int, std::string>{{5, "topics/print.htm"}, {34902, "topics/editor.htm#start"}}), map);
}

TEST(PopupCaption, CutsTheCallersCaptionAtItsFirstDash) {
    EXPECT_EQ("Quillmark  - Help", qmhelp::PopupCaption("Quillmark - DEMO"));
    EXPECT_EQ("Quillmark Editor - Help", qmhelp::PopupCaption("Quillmark Editor"));
    EXPECT_EQ("", qmhelp::PopupCaption(""));
}

}  // namespace
