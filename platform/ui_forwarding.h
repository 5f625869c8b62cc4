#pragma once
// A prompt handler that passes every prompt on to another one.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace ui {

// Passes every prompt on to another handler (the batch handler when none is given): the
// base of a handler that answers a few prompts itself and leaves the rest as they are.
class ForwardingHandler : public Handler {
public:
    explicit ForwardingHandler(std::shared_ptr<Handler> inner = MakeBatchHandler()) : inner_(std::move(inner)) {}
    int MessageBox(const Prompt& prompt) override { return inner_->MessageBox(prompt); }
    std::optional<std::string> InputBox(const Prompt& prompt) override { return inner_->InputBox(prompt); }
    void Beep() override { inner_->Beep(); }
    int ShowModal(ModalForm& form) override { return inner_->ShowModal(form); }
    std::optional<FileChoice> FileDialog(const FileRequest& request, bool save) override {
        return inner_->FileDialog(request, save);
    }
    std::optional<std::string> FolderDialog(const FolderRequest& request) override {
        return inner_->FolderDialog(request);
    }
    std::optional<FontChoice> FontDialog(const FontRequest& request) override { return inner_->FontDialog(request); }
    std::optional<ColorChoice> ColorDialog(const ColorRequest& request) override {
        return inner_->ColorDialog(request);
    }
    std::optional<PrintSetup> PrintDialog(const PrintRequest& request,
                                          const std::vector<std::string>& printers) override {
        return inner_->PrintDialog(request, printers);
    }
    std::unique_ptr<ProgressView> OpenProgress(const ProgressLayout& layout, const std::string& caption,
                                               win::HWND owner) override {
        return inner_->OpenProgress(layout, caption, owner);
    }
    void PumpEvents() override { inner_->PumpEvents(); }
    void ShowPointer(Pointer pointer) override { inner_->ShowPointer(pointer); }

private:
    std::shared_ptr<Handler> inner_;
};

}  // namespace ui
