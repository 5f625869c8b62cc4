#pragma once
// The tailoring tests: the section operations' sandbox on the built print-preparation
// library (whose tag definitions know TAI, PRT, HLS, ...), with sections of the job and
// the master written from literal texts.
#include <string>
#include <vector>

#include "explorer/base/SortCollection.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/sections/tests/sections_fixture.h"

namespace tailoring_test {

inline const std::string kHead = "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC><STL>CONCRETE</STL>\r\n";

// A section of the SGML form around the body.
inline std::string Section(const std::string& body, const std::string& title = "CONCRETE") {
    return "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC><STL>" + title + "</STL>\r\n" + body + "</SEC>\r\n";
}

class TailoringTest : public sections_test::SectionsTest {
protected:
    void SetUp() override {
        SectionsTest::SetUp();
        UsePrep(sections_test::Prep::Real);
        Projects::CurProj() = master_;
    }
    void TearDown() override {
        Projects::CurProj() = {};
        SectionsTest::TearDown();
    }
    std::string MasterSection(const std::string& name) const {
        return std::string(sections_test::kMasterPath) + "\\" + name + ".sec";
    }
};

}  // namespace tailoring_test
