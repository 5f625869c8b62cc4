/*
 * Builds a print options model on a recording host, one test at a time. A test changes inputs or
 * the host as it needs, then calls Load with the option and format bits, which makes a new model
 * from the record and loads it. What the model tells the user gathers in the host's messages and
 * beeps, which are not cleared between two loads of one test.
 */
#pragma once
// A host that records the dialog's messages and answers printer questions, and a model built
// on it with the printers a test machine might have.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "explorer/printing/PrintOptions.h"
#include "explorer/projects/LoadData_Views.h"
#include "testkit/sandbox.h"

namespace printopts {

struct Message {
    std::string text;
    std::string title;
};

class FakeHost : public Print::PrintDialogHost {
public:
    void MsgBox(const std::string& text, const std::string& title) override { messages.push_back({text, title}); }
    bool PdfWriterIsCurrent(const std::string& device) override { return device.starts_with("Acrobat PDFWriter"); }
    bool SetPrintInfo(const std::string& device) override {
        for (const std::string& name : installed) {
            if (name == device) return true;
        }
        return false;
    }
    std::string DefaultPrinter() override { return "Office Laser"; }
    void BeepAndFlash() override { ++beeps; }

    std::vector<std::string> installed = {"Quillmark PDF", "Acrobat PDFWriter", "Office Laser", "Adobe PDF"};
    std::vector<Message> messages;
    int beeps = 0;
};

class PrintOptionsTest : public ::testing::Test {
protected:
    PrintOptionsTest() {
        LoadData::BuildReviewStatusList();
        inputs.printers = host.installed;
        inputs.currentPrinter = "Office Laser";
        inputs.addressSection = inputs.submittalSection = true;
    }

    Print::PrintOptions& Load(std::uint32_t option, std::uint32_t format, bool word = false) {
        record.Option = option;
        record.Format = format;
        model = std::make_unique<Print::PrintOptions>(record, inputs, host);
        if (word) {
            // The box has to be ticked before the model loads. The guard lasts for this block
            // only, so it is gone again when Load runs.
            Print::IgnoreClicks ignore(model->Clicks());
            model->Box("chkConvertToWord").SetChecked(true);
        }
        model->Load();
        return *model;
    }

    testkit::Sandbox box;
    FakeHost host;
    Print::PrintDialogInputs inputs;
    PrintFormat record{};
    // Declared last and so destroyed first, before the record, inputs and host it was built on.
    std::unique_ptr<Print::PrintOptions> model;
};

}  // namespace printopts
