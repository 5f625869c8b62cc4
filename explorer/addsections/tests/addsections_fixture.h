/*
 * Provides the base fixture for the add-sections tests: a sandbox with a second master folder, a
 * jobs folder and one working directory. A test lays out section files with Lay, calls Connect if
 * it needs the masters, and then runs the wizard's code on them. Actions turns the resulting list
 * into short strings, so a whole outcome can be compared in one expectation.
 */
#pragma once
// The wizard's tests: the section operations' sandbox on the built print-preparation
// library, two masters MAST1 and MAST2 connected, the job HOSPITAL, and helpers that lay
// out sections and pull tables.
#include <string>
#include <vector>

#include "explorer/addsections/AddContents.h"
#include "explorer/addsections/AddTransfers.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/common/ConfirmOverwrite.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Masters.h"
#include "explorer/projects/SectionNumbers.h"
#include "explorer/sections/tests/sections_fixture.h"

namespace addsections_test {

constexpr const char* kMaster2Path = "C:\\QM\\Masters\\MAST2";

class AddSectionsTest : public sections_test::SectionsTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since the lines below add to the sandbox it prepares.
        SectionsTest::SetUp();
        UsePrep(sections_test::Prep::Real);
        MainWindow::Settings().bTailorAddedSecs = false;
        MakeFolder(kMaster2Path);
        MakeFolder("C:\\QM\\Jobs");
        Projects::gWorkDirs() = {"c:\\qm"};
        SetJobHeaders(0, 1);
    }
    // Both masters connected; flags: MAST1's submittal, reference and read-only marks.
    void Connect(const std::string& flags = "n,n,n") {
        // The stored value is the folder followed by the three marks, so Connect("y,y,n") sets the
        // first two for MAST1. MAST2 has none set in any case.
        Tools::QMSaveSetting(Tools::kAppName, "Masters", "MAST1",
                             std::string(sections_test::kMasterPath) + "," + flags);
        Tools::QMSaveSetting(Tools::kAppName, "Masters", "MAST2", std::string(kMaster2Path) + ",n,n,n");
        // Read after both settings are saved, so that the loaded masters include them.
        LoadData::ReadMasters();
    }
    static std::string Sec(const std::string& number, const std::string& title) {
        return "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC><MTA NAME=SUBFORMAT CONTENT=NEW><SCN>" + number +
               "</SCN><STL>" + title + "</STL>\r\n<PRT>1</PRT></SEC>\r\n";
    }
    // Sections (number, title) in the folder, listed in its pull.tbl.
    void Lay(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& sections) {
        std::string table;
        for (const auto& [number, title] : sections) {
            Put(folder + "\\" + number + ".sec", Sec(number, title));
            table += number + "^ " + title + "\r\n";
        }
        Put(folder + "\\pull.tbl", table + "*****\r\n");
    }
    AddSecs::TransferTarget Target() const { return {job_, 1, sections_test::kJobSections}; }
    void AnswerOverwrite(std::int16_t answer, int* asked = nullptr) {
        // The lambda holds copies, so the answer outlives this call, but the counter behind asked
        // has to live as long as the form can still be shown.
        sandbox_.Ui().AnswerForm("dlgConfirmOverwrite", [=](ui::ModalForm& form) {
            if (asked != nullptr) ++*asked;
            dynamic_cast<CommonForms::ConfirmOverwriteForm&>(form).answer = answer;
            return 0;
        });
    }
    static std::vector<std::string> Actions(const AddSecs::ContentsList& list) {
        std::vector<std::string> out;
        // A row without an action starts with the bar, as in "|MAST1|01100".
        for (const AddSecs::OutlineRow& row : list.rows)
            out.push_back(row.Action + "|" + row.Source + "|" + row.Section);
        return out;
    }
};

}  // namespace addsections_test
