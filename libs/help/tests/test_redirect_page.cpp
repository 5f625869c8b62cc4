#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "libs/help/help_window.h"
#include "libs/help/redirect_page.h"
#include "libs/help/redirector_closing.h"
#include "platform/paths.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"

namespace {

namespace fs = std::filesystem;

// The script string of a page read back as a browser reads it.
std::string ReadBackLocation(const std::string& page) {
    const std::string head = "document.location=\"";
    std::size_t i = page.find(head) + head.size();
    std::string out;
    for (; i < page.size() && page[i] != '"'; ++i) {
        if (page[i] != '\\') {
            out += page[i];
            continue;
        }
        const char next = page[++i];
        if (next == 'x') {
            out += static_cast<char>(std::stoi(page.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += next;
        }
    }
    return out;
}

class RedirectPage : public ::testing::Test {
protected:
    std::string Written(const std::string& address) {
        char path[260];
        EXPECT_LE(qmhelp::WriteRedirectPage(address, path, sizeof path), 260);
        return testkit::Sandbox::ReadHost(win::HostPath(path));
    }
    testkit::Sandbox sandbox_;
};

TEST_F(RedirectPage, ALocalAddressBecomesTheFileOfItsPageWithTheSuffix) {
    fs::create_directories(sandbox_.DriveFolder('C') / "Prog" / "WebHelp");
    testkit::Sandbox::WriteHost(sandbox_.DriveFolder('C') / "Prog" / "WebHelp" / "QM4.htm", "<html></html>");
    const std::string page = Written("C:\\Prog\\WebHelp\\QM4.htm#<id=5");
    const std::string host = (sandbox_.DriveFolder('C') / "Prog" / "WebHelp" / "QM4.htm").string();
    EXPECT_EQ("<html>\r\n<script language=\"Javascript\">\r\n<!--\r\ndocument.location=\"file://" + host +
                  "#<id=5\";\r\n//-->\r\n</script>\r\n</html>",
              page);
}

TEST_F(RedirectPage, AWebAddressIsWrittenUnchanged) {
    EXPECT_EQ(
        "<html>\r\n<script language=\"Javascript\">\r\n<!--\r\n"
        "document.location=\"http://help.example.test/s.exe?ctxid=3\";\r\n//-->\r\n</script>\r\n</html>",
        Written("http://help.example.test/s.exe?ctxid=3"));
}

TEST_F(RedirectPage, QuotesBackslashesAndScriptEndsReadBackWhole) {
    const std::string address = "http://h/a\\b\"c</script><script>alert(1)</script>\r\nd";
    const std::string page = Written(address);
    EXPECT_EQ(address, ReadBackLocation(page));
    EXPECT_EQ(1u, [&] {
        std::size_t n = 0;
        for (std::size_t at = page.find("</script>"); at != std::string::npos; at = page.find("</script>", at + 1)) ++n;
        return n;
    }());
}

TEST_F(RedirectPage, LiesInAFolderPrivateToTheUser) {
    Written("http://h/x");
    const fs::path folder = sandbox_.Root() / "run" / "Quillmark";
    struct stat info {};
    ASSERT_EQ(0, ::stat(folder.c_str(), &info));
    EXPECT_EQ(0700u, info.st_mode & 0777);
    ASSERT_EQ(0, ::stat((folder / "robohelp_csh.htm").c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777);
}

TEST_F(RedirectPage, AFolderTooLongForThePathWritesAndOpensNothing) {
    const fs::path deep = sandbox_.Root() / std::string(250, 'r');
    fs::create_directories(deep);
    ScopedEnv env;
    env.Set("XDG_RUNTIME_DIR", deep.string());
    char path[260] = "unchanged";
    EXPECT_GT(qmhelp::WriteRedirectPage("http://h/x", path, sizeof path), 260);
    EXPECT_STREQ("unchanged", path);
    EXPECT_FALSE(fs::exists(deep / "Quillmark" / "robohelp_csh.htm"));
    EXPECT_EQ(0, qmhelp::OpenRedirectPage("http://h/x"));
}

struct SearchCase {
    const char* name;
    const char* file;
    const char* search;
};

class RedirectorSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(RedirectorSearch, NamesTheHomePageBesideTheHelpFile) {
    EXPECT_EQ(GetParam().search, qmhelp::RedirectorSearchText(GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RedirectorSearch,
    ::testing::Values(SearchCase{"LocalPage", "C:\\Prog\\WebHelp\\QM4.htm", "c:\\prog\\webhelp\\whcsh_home.htm"},
                      SearchCase{"WebAddressKeepsItsCase", "http://Help/QM4.htm", "http://Help/QM4.htm"}),
    testkit::RowName());

TEST(RedirectorTries, OutsideOneToTwentyMeansTen) {
    for (int asked : {0, -1, 21}) EXPECT_EQ(10, qmhelp::RedirectorTries(asked)) << asked;
    EXPECT_EQ(20, qmhelp::RedirectorTries(20));
    EXPECT_EQ(1, qmhelp::RedirectorTries(1));
}

TEST_F(RedirectPage, TopicsComeFromTheContextMapBesideThePage) {
    const fs::path help = sandbox_.DriveFolder('C') / "Help";
    fs::create_directories(help);
    testkit::Sandbox::WriteHost(help / "cshmap.js", "5: \"print.htm#setup\",\n6: \"save.htm\",\n");
    struct Row {
        const char* address;
        const char* page;
        const char* anchor;
    };
    for (const Row& row : {Row{"C:\\Help\\QM4.htm#<id=5", "C:\\Help\\print.htm", "setup"},
                           Row{"C:\\Help\\QM4.htm#<id=6>>wnd=main", "C:\\Help\\save.htm", ""},
                           Row{"C:\\Help\\QM4.htm#<id=77", "C:\\Help\\contents.htm", ""},
                           Row{"C:\\Help\\QM4.htm#<cmd=toc", "C:\\Help\\contents.htm", ""},
                           Row{"C:\\Help\\QM4.htm#<cmd=idx", "C:\\Help\\index.htm", ""},
                           Row{"C:\\Help\\QM4.htm#<cmd=fts", "C:\\Help\\index.htm", ""}}) {
        const qmhelp::HelpTopic topic = qmhelp::ResolveTopic(row.address);
        EXPECT_EQ(row.page, topic.page) << row.address;
        EXPECT_EQ(row.anchor, topic.anchor) << row.address;
    }
}

}  // namespace
