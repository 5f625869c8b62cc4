#pragma once
// A sandbox for the project folders: the built program folder (so the utility library
// binds), an INI folder and program folder of the test's own, empty job and master lists
// and no working directories.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/tests/file_ops_fixture.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjRec.h"
#include "platform/fault.h"
#include "platform/ui.h"

namespace workdirs_test {

class ProjectFolderTest : public fileops_test::FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        MakeFolder("C:\\INI");
        Startup::Globals().sIniFolder = "C:\\INI";
        Startup::Globals().sProgramFolder = "C:\\Program Files\\Quillmark";
        Projects::ResetProjects();
        Projects::gWorkDirs().clear();
        Projects::gCnMasters() = std::make_shared<CnMasters>();
    }
    void TearDown() override {
        win::fault::Clear();
        Projects::ResetProjects();
        Projects::gWorkDirs().clear();
        Projects::gCnMasters() = std::make_shared<CnMasters>();
        FileTest::TearDown();
    }
    static void Setting(const char* section, const std::string& key, const std::string& value) {
        Tools::QMSaveSetting("Quillmark", section, key, value);
    }
    static std::string GetSetting(const char* section, const std::string& key) {
        return Tools::QMGetSetting("Quillmark", section, key, "<unset>");
    }
    static void SetDefaultDir(const std::string& folder) {
        Setting("Working Directories", "Default Directory", folder);
    }
    // A connected master; the attribute letters (",n,n,y" read-only) keep the disk out.
    static void Connect(const std::string& name, const std::string& path, const std::string& workPath,
                        const std::string& letters) {
        Projects::gCnMasters()->Add(workPath, path + letters, name);
    }
    static void AddJob(const std::string& name, const std::string& path) {
        auto& jobs = Projects::gJobs();
        if (jobs.empty()) jobs.emplace_back();
        jobs.push_back(Project(name, Projects::kJob, path));
    }
    static ProjRec Project(const std::string& name, std::int32_t type, const std::string& path) {
        return {.Name = name, .PType = type, .path = path};
    }
    void AddReadOnlyDrive(char letter) { box.AddDrive(letter, {.readOnly = true}); }
    std::string Prompt(std::size_t index) { return box.Ui().Prompts().at(index).text; }
};

}  // namespace workdirs_test
