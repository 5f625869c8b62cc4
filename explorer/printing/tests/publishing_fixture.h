/*
 * Prepares the demo working directory for tests that publish and puts the shared state back
 * afterwards. A derived fixture calls Install from its own SetUp, which runs the base set-up,
 * points the current project at the job, swaps the publisher and fills the request. TearDown puts
 * the earlier publisher back and clears the view preferences a test may have set.
 */
#pragma once
// The job HOSPITAL of the explorer's working directory, current, with its print folder, a
// publishing request on it and the publisher of the test installed for each test.
#include <algorithm>
#include <filesystem>
#include <string>

#include "explorer/base/Lib_EditorLaunch.h"
#include "explorer/printing/WordPublisher.h"
#include "explorer/printing/WrdQuill.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/tests/demo_workdir_fixture.h"

namespace {

constexpr const char* kPrint = "C:\\QM\\Jobs\\HOSPITAL\\prntdata\\";
constexpr const char* kWord = "C:\\QM\\Jobs\\HOSPITAL\\prntdata\\word";

class PublishingTest : public DemoWorkDirTest {
protected:
    void Install(WordPublishing::PublisherFactory publisher) {
        // The qualified name matters: a derived class calls Install from its SetUp, and an
        // unqualified virtual call would come back to that override and never end.
        DemoWorkDirTest::SetUp();
        MakeWorkDir();
        ProjRec& proj = Projects::CurProj();
        proj.Name = "HOSPITAL";
        proj.path = "C:\\QM\\Jobs\\HOSPITAL";
        proj.PType = Projects::kJob;
        Lib::EditorContext().lCurrentViewPrefs = 0;
        previous_ = WordPublishing::SetPublisher(std::move(publisher));
        request.PrintDir = kPrint;
        request.WordDir = kWord;
        request.UnitsMacro = "QMCmdCnvtE";
    }
    void TearDown() override {
        WordPublishing::SetPublisher(previous_);
        Lib::EditorContext().lCurrentViewPrefs = 0;
        DemoWorkDirTest::TearDown();
    }
    bool Exists(const std::string& winPath) const { return std::filesystem::exists(Host(winPath)); }
    std::string Value(const char* name) {
        std::string value;
        return WrdQuill::ReadValue(name, 512, value) ? value : "(none)";
    }

    WrdQuill::PublishRequest request;

private:
    WordPublishing::PublisherFactory previous_;
};

}  // namespace
