// Spell Check of a whole 2 MB section in the editor's view on the real engine, every
// questioned word answered Ignore All, against hunspell's spell over the same words in the
// same run.
//   spell_bench [file]   a generated 2 MB XML section with misspellings when no file is given
// Last lines: "words: <n>, questioned: <q>" and
// "spell check: <ms> ms, hunspell loop: <ms> ms, ratio <r>".
#include <hunspell/hunspell.hxx>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/editor_bench.h"
#include "editor/core/library_bindings.h"
#include "editor/core/spell_engine.h"
#include "editor/view/qm_editor_view.h"
#include "editor/view/spell_check.h"
#include "platform/gdi/recording_surface.h"
#include "platform/ui.h"

namespace {

constexpr int kIgnoreAll = 4;

// The batch handler's answers, except that the check dialog answers Ignore All (counted).
class IgnoreAllHandler : public ui::Handler {
public:
    // Shown on standard error, so a run that checks nothing says why.
    int MessageBox(const ui::Prompt& prompt) override {
        std::fprintf(stderr, "%s\n", ui::LogLine(prompt).c_str());
        return ui::DefaultAnswer(prompt.type);
    }
    std::optional<std::string> InputBox(const ui::Prompt& prompt) override { return prompt.defaultText; }
    void Beep() override {}
    int ShowModal(ui::ModalForm& form) override {
        if (form.FormName() != "SpellCheckDialog") return 0;
        ++questioned;
        return kIgnoreAll;
    }
    std::optional<ui::FileChoice> FileDialog(const ui::FileRequest&, bool) override { return std::nullopt; }
    std::optional<std::string> FolderDialog(const ui::FolderRequest&) override { return std::nullopt; }
    std::optional<ui::FontChoice> FontDialog(const ui::FontRequest&) override { return std::nullopt; }
    std::optional<ui::ColorChoice> ColorDialog(const ui::ColorRequest&) override { return std::nullopt; }
    std::optional<ui::PrintSetup> PrintDialog(const ui::PrintRequest&, const std::vector<std::string>&) override {
        return std::nullopt;
    }
    std::unique_ptr<ui::ProgressView> OpenProgress(const ui::ProgressLayout&, const std::string&, win::HWND) override {
        return nullptr;
    }
    void PumpEvents() override {}
    void ShowPointer(ui::Pointer) override {}
    int questioned = 0;
};

// The generated section with a misspelling in place of every 40th "the" and a word of
// its own every 400th.
std::string Misspelt(std::string text) {
    int seen = 0;
    for (std::size_t at = text.find(" the "); at != std::string::npos; at = text.find(" the ", at + 5)) {
        ++seen;
        if (seen % 400 == 0) text.replace(at + 1, 3, "qzx");
        else if (seen % 40 == 0) text.replace(at + 1, 3, "teh");
    }
    return text;
}

// The words the check takes: runs of A to Z and a to z of the text without tags.
std::vector<std::string> Words(const std::string& plain) {
    std::vector<std::string> words;
    std::string word;
    for (char c : plain + " ") {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            word += c;
        } else if (!word.empty()) {
            if (word.size() <= 80) words.push_back(word);
            word.clear();
        }
    }
    return words;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    // Before the world is made: the program folder is taken once, at its first use.
    setenv("QM_PROGRAM_DIR", QM_BUILT_PROGRAM_DIR, 1);
    bench::EditorWorld world("qm_spell_bench");
    fs::path file = argc > 1 ? fs::absolute(argv[1]) : world.Root() / "generated.sec";
    if (argc <= 1) std::ofstream(file, std::ios::binary) << Misspelt(bench::GeneratedSection(2 * 1024 * 1024));
    auto handler = std::make_shared<IgnoreAllHandler>();
    ui::SetHandler(handler);

    editor::CQmTagLibDll tagLib;
    editor::CQMEditorApp::SetTagLib(&tagLib);
    editor::CSpellEngineDll library;
    editor::SpellEngine engine(library);
    editor::SetSpellEngine(&engine);
    editor::CQMEditorDoc doc;
    if (doc.OpenFile(win::WindowsPath(file).c_str()) != 1) {
        std::fprintf(stderr, "spell_bench: %s does not open\n", file.c_str());
        return 1;
    }
    std::string drawn;
    editor::view::BareViewHost host(win::gdi::MakeRecordingSurface(drawn), 900, 700);
    editor::view::CQMEditorView view;
    view.OnInitialUpdate(doc, host);
    view.ConfigureSpellEngine();

    const auto start = std::chrono::steady_clock::now();
    view.RunSpellCheck(editor::view::kRangeEntire);
    const double checkMs = bench::Milliseconds(std::chrono::steady_clock::now() - start);

    std::string plain(static_cast<std::size_t>(doc.Length()) + 1, '\0');
    doc.CopyTextWithoutTags(plain.data(), static_cast<int>(plain.size()), 0, doc.Length(), true);
    const std::vector<std::string> words = Words(plain.c_str());
    const fs::path dictionary = win::HostPath(editor::view::FindDictionaryFolder());
    Hunspell hunspell((dictionary / "en_US.aff").c_str(), (dictionary / "en_US.dic").c_str());
    const auto loopStart = std::chrono::steady_clock::now();
    std::size_t wrong = 0;
    for (const std::string& word : words) wrong += hunspell.spell(word) ? 0 : 1;
    const double loopMs = bench::Milliseconds(std::chrono::steady_clock::now() - loopStart);

    editor::SetSpellEngine(nullptr);
    editor::CQMEditorApp::SetTagLib(nullptr);
    ui::SetHandler(nullptr);
    std::printf("file: %s, %ju bytes, %zu words hunspell does not know\n", file.c_str(),
                static_cast<std::uintmax_t>(fs::file_size(file)), wrong);
    std::printf("words: %zu, questioned: %d\n", words.size(), handler->questioned);
    std::printf("spell check: %.1f ms, hunspell loop: %.1f ms, ratio %.2f\n", checkMs, loopMs,
                loopMs > 0 ? checkMs / loopMs : 0.0);
    return 0;
}
