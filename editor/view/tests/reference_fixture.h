#pragma once
// A view test with reference lists: a registered master's list as the checking list and a
// supplemental list, both preloaded in the frame's cache; the difference dialog answered
// as the test asks, and the prompts shown kept one line each.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/library_bindings.h"
#include "editor/core/ref_list_cache.h"
#include "editor/view/rid_check.h"
#include "editor/view/tests/view_fixture.h"

namespace editor_view_test {

constexpr const char* kMaster = "C:\\Masters\\QM\\master.ref";
constexpr const char* kSupplemental = "C:\\QMSGML\\supp.ref";

// The difference dialog as the test answers it: what it showed, and Yes with flags or No.
struct DialogAnswer {
    bool yes = false;
    bool title = true;
    bool organization = true;
};

struct Shown {
    std::string caption, group, masterOrg, masterTitle, explanation;
    int index = -1;
    bool yesEnabled = false;
};

class EditorViewReferenceCheck : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        editor::CQMEditorApp::SetPrep(&prep);
        editor::CQMEditorApp::SetTagLib(&tagLib);
        Write(kMaster,
              "<REF><ORG>Alpha Board (AB)</ORG><RID>AB 1</RID><RTL>Walls</RTL><RID>AB 2</RID><RTL>Floors</RTL>"
              "</REF><REF><ORG>Beta Guild</ORG><RID>AB 1</RID><RTL>Walls Revised</RTL><RID>BG 5</RID>"
              "<RTL>Roofs</RTL></REF><REF><ORG>Gamma Society</ORG><RID>GS 3</RID><RTL>Doors</RTL></REF>");
        Write(kSupplemental, "<REF><ORG>Zeta Works</ORG><RID>ZW 9</RID><RTL>Paint</RTL></REF>");
        tagLib.WriteRegistryString("FrontEnd", "Settings", "Supp Ref Path", kSupplemental);
        frame.options.preloadReferenceFile = 1;
        frame.options.masterReferenceFile = "QM Master";
        frame.options.referenceFilePath = kMaster;
        editor::SetFrameRefLists(cache.get());
        // As the frame's start-up preload does.
        cache->Load(kMaster, 1, false, false);
        cache->Load(kSupplemental, 1, false, false);
        editor::view::SetRidCheckRunner([this](editor::view::RidCheckState& state) {
            Shown s{state.Caption(),     state.MasterGroup(), state.MasterOrganization(), state.MasterTitle(),
                    state.Explanation(), state.Shown(),       state.YesEnabled()};
            shown.push_back(s);
            if (!answer.yes) return win::IDCANCEL;
            state.OnYes(answer.title && state.TitleDiffers(), answer.organization && state.OrganizationDiffers());
            return win::IDOK;
        });
    }
    void TearDown() override {
        editor::view::SetRidCheckRunner(nullptr);
        editor::SetFrameRefLists(nullptr);
        cache.reset();
        editor::CQMEditorApp::SetTagLib(nullptr);
        editor::CQMEditorApp::SetPrep(nullptr);
        ViewTest::TearDown();
    }
    void Write(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(box.HostOf(path).parent_path());
        testkit::Sandbox::WriteHost(box.HostOf(path), bytes);
    }
    // The prompts shown, one line each: caption, type in hex and text.
    std::vector<std::string> Boxes() {
        std::vector<std::string> out;
        for (const ui::Prompt& p : box.Ui().Prompts()) {
            char type[16];
            std::snprintf(type, sizeof type, "%x", p.type);
            out.push_back(p.title + "|" + type + "|" + p.text);
        }
        return out;
    }

    editor::CQmPrep32Dll prep;
    editor::CQmTagLibDll tagLib;
    std::unique_ptr<editor::RefListCache> cache = std::make_unique<editor::RefListCache>();
    DialogAnswer answer;
    std::vector<Shown> shown;
};

}  // namespace editor_view_test
