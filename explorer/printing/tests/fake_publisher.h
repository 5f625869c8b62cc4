/*
 * Plays the word processor's side of the WordPublishing interfaces in memory. The test keeps a
 * FakeWord and passes it by reference to a FakeApplication, which hands it on to the FakeDocument
 * it makes on a successful open. Both append to the one call list, so the order of calls across
 * application and document is kept. Conversion macros answer through the WrdQuill values, not
 * through a return value. The FakeWord has to outlive both objects, and ActiveDocument may be used
 * only once an Open has succeeded.
 */
#pragma once
// A publisher that records the calls publishing makes, leaves the page counts and flags
// the test gives as the template would, and saves each document as a small file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "explorer/printing/WordPublisher.h"
#include "explorer/printing/WrdQuill.h"
#include "platform/file_io.h"
#include "platform/vb_error.h"

namespace {

struct FakeWord {
    std::vector<std::string> calls;
    std::vector<std::int16_t> pages;  // per conversion macro, in order; none: nothing written
    std::string version = "0";
    bool truncate = false;
    bool shift = false;
    std::string failingMacro;
    std::vector<std::int32_t> openErrors;  // raised by the next opens, in order
    std::vector<std::string> openedHeads;  // the first 14 bytes of each file opened
    int created = 0;
    // Counts conversion macros only and indexes pages. It is kept here and not in the document, so
    // with pages {3, 5} the second conversion writes 5 even when it runs in another document.
    std::size_t macrosRun = 0;
};

class FakeDocument : public WordPublishing::Document {
public:
    FakeDocument(FakeWord& word, std::string path) : word_(word), path_(std::move(path)) {}
    void SetAttachedTemplate(const std::string& path) override { Log("AttachedTemplate " + path); }
    void SetAttachedTemplateSaved(bool) override { Log("AttachedTemplate.Saved"); }
    void UpdateStyles() override { Log("UpdateStyles"); }
    void RunMacro(const std::string& name, std::int16_t page) override {
        Log(name + " " + std::to_string(page));
        // The call is already logged when it fails, but nothing is written or counted, so the next
        // conversion still takes the same entry of pages.
        if (name == word_.failingMacro) throw vb::Error(1004, "Macro failed", "Fake");
        // rfind from position 0 tests for a prefix: QMCmdCnvtE and QMCmdCnvtM go on, other macros
        // are only logged.
        if (name.rfind("QMCmdCnvt", 0) != 0) return;
        if (word_.macrosRun < word_.pages.size())
            WrdQuill::WriteValue(WrdQuill::kLastPage, std::to_string(word_.pages[word_.macrosRun]));
        ++word_.macrosRun;
        if (word_.truncate) WrdQuill::WriteValue(WrdQuill::kTruncated, "1");
        if (word_.shift) WrdQuill::WriteValue(WrdQuill::kShifted, "1");
    }
    void SaveAs(const std::string& path, std::int32_t format) override {
        Log("SaveAs " + path + " " + std::to_string(format));
        win::ReplaceFileBytes(path, "converted " + path_);
    }
    void Close() override { Log("Close"); }

private:
    void Log(const std::string& text) { word_.calls.push_back(text); }
    FakeWord& word_;
    std::string path_;
};

class FakeApplication : public WordPublishing::Application {
public:
    explicit FakeApplication(FakeWord& word) : word_(word) { ++word_.created; }
    void SetVisible(bool visible) override { Log(visible ? "Visible" : "Invisible"); }
    std::string Version() const override { return word_.version; }
    void Open(const std::string& path) override {
        Log("Open " + path);
        if (!word_.openErrors.empty()) {
            const std::int32_t number = word_.openErrors.front();
            // An error is used up by one open: with two in the list, two opens fail and the third
            // succeeds.
            word_.openErrors.erase(word_.openErrors.begin());
            throw vb::Error(number, "Open failed", "Fake");
        }
        word_.openedHeads.push_back(win::ReadFileBytes(path).value_or("").substr(0, 14));
        // This destroys the document opened before, so a reference from ActiveDocument is good
        // only until the next successful Open.
        document_ = std::make_unique<FakeDocument>(word_, path);
    }
    WordPublishing::Document& ActiveDocument() override { return *document_; }
    void SetNormalTemplateSaved(bool) override { Log("NormalTemplate.Saved"); }
    void SetWindowState(std::int16_t state) override { Log("WindowState " + std::to_string(state)); }
    void Quit() override { Log("Quit"); }

private:
    void Log(const std::string& text) { word_.calls.push_back(text); }
    FakeWord& word_;
    std::unique_ptr<FakeDocument> document_;
};

}  // namespace
