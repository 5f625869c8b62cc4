// Every context id the explorer and the editor pass to the help library has a page: the
// context map names one for it and the page lies among the help pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "editor/shell/commands.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/mainwindow/MainMenus.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

// The help pages the build copies into the program folder.
fs::path WebHelp() { return fs::path(QM_SOURCE_DIR) / "data" / "WebHelp"; }

// The context map: id -> page.
std::map<int, std::string> ContextMap(const fs::path& file) {
    std::map<int, std::string> map;
    std::istringstream text(testkit::Sandbox::ReadHost(file));
    const std::regex entry(R"re(^(\d+): "([^"]+)",)re");
    std::smatch match;
    for (std::string line; std::getline(text, line);)
        if (std::regex_search(line, match, entry)) map[std::stoi(match[1])] = match[2];
    return map;
}

// The context ids written in the programs' code: the numbers of four or five digits on a
// line that names help (a help id constant, a DisplayHelp or CallHelp call, a request's
// helpID), leaving out the lines that place, name or number buttons or lay out the Help button.
std::map<int, std::string> IdsInSources(const fs::path& root) {
    std::map<int, std::string> ids;
    const std::regex help("[Hh]elp"), skip(R"(Place\(|Button|btn|"&Help"|\bkHelp =|help(Top|Left))"),
        number(R"(\b(\d{4,5})\b)");
    for (const char* folder : {"explorer", "editor"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string path = entry.path().string();
            if (path.find("/tests/") != std::string::npos) continue;
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
            std::ifstream file(entry.path());
            int lineNumber = 0;
            for (std::string line; std::getline(file, line);) {
                ++lineNumber;
                if (!std::regex_search(line, help) || std::regex_search(line, skip)) continue;
                for (std::sregex_iterator it(line.begin(), line.end(), number), end; it != end; ++it)
                    ids.emplace(std::stoi((*it)[1]), path + ":" + std::to_string(lineNumber));
            }
        }
    }
    return ids;
}

TEST(HelpPages, EveryMappedPageExists) {
    const fs::path webHelp = WebHelp();
    const auto map = ContextMap(webHelp / "cshmap.js");
    ASSERT_FALSE(map.empty());
    for (const auto& [id, page] : map) EXPECT_TRUE(fs::is_regular_file(webHelp / page)) << id << " " << page;
}

TEST(HelpPages, EveryContextIdTheProgramsPassHasAPage) {
    const auto map = ContextMap(WebHelp() / "cshmap.js");
    auto ids = IdsInSources(QM_SOURCE_DIR);
    QMHelp::FillHelpIDArray();
    for (std::int32_t id : QMHelp::State().helpIds)
        if (id != 0) ids.emplace(id, "the explorer's help id table");
    EXPECT_GT(ids.size(), 40u);
    for (const auto& [id, where] : ids) EXPECT_EQ(1u, map.count(id)) << id << " from " << where;
}

// A menu's or an item's caption as a page names it: without "&", the shortcut after a tab
// and a trailing "...".
std::string Plain(std::string caption) {
    caption = caption.substr(0, caption.find('\t'));
    std::erase(caption, '&');
    if (caption.size() > 3 && caption.ends_with("...")) caption.resize(caption.size() - 3);
    return caption;
}

// Each menu of both windows' menu bars with the captions of its items, by plain caption.
std::map<std::string, std::set<std::string>> Menus() {
    std::map<std::string, std::set<std::string>> menus;
    std::map<std::string, std::string> captionOf;
    for (const MainWindow::MenuDesign& item : MainWindow::MenuDesigns())
        if (std::string(item.parent).empty() && item.visible) captionOf[item.name] = Plain(item.caption);
    for (const MainWindow::MenuDesign& item : MainWindow::MenuDesigns())
        if (captionOf.count(item.parent) && item.visible) menus[captionOf[item.parent]].insert(Plain(item.caption));
    for (const auto& [name, caption] : captionOf) menus[caption];
    for (const editor::shell::Command& command : editor::shell::kCommands) {
        const std::string menu = Plain(std::string(command.menu).substr(0, std::string(command.menu).find('/')));
        if (command.caption != nullptr) menus[menu].insert(Plain(command.caption));
    }
    return menus;
}

// Every menu a help page sends the user to is on a menu bar of the explorer or the editor,
// and an item the page names on it ("Choose X from the Y menu", "X on the Y menu") is one
// of its items.
TEST(HelpPages, EveryMenuAPageNamesIsOnAMenuBar) {
    const std::map<std::string, std::set<std::string>> menus = Menus();
    const std::regex named(
        R"re((?:(?:Choose|Open) ([A-Z][^<>.]*?) from|([A-Z][^<>.]*?) on|from|Use) the ([A-Z][a-z]+) menu)re");
    int found = 0;
    for (const auto& entry : fs::directory_iterator(WebHelp())) {
        if (entry.path().extension() != ".htm") continue;
        const std::string page = testkit::Sandbox::ReadHost(entry.path());
        for (std::sregex_iterator it(page.begin(), page.end(), named), end; it != end; ++it) {
            ++found;
            const std::string menu = (*it)[3];
            const std::string item = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
            const auto bar = menus.find(menu);
            ASSERT_NE(bar, menus.end()) << entry.path().filename() << ": the " << menu << " menu";
            if (!item.empty()) {
                EXPECT_EQ(1u, bar->second.count(item)) << entry.path().filename() << ": " << item << " on " << menu;
            }
        }
    }
    EXPECT_GE(found, 8);
}

}  // namespace
