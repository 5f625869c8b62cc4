// The editor's view offscreen: a typed key to its finished repaint at the start, middle and
// end of a section of more than 20,000 display lines, and opening a 2 MB section up to its
// first paint, against xmllint --noout on the XML form of the same text (saved by the
// document) in the same run.
//   editor_view_bench [file]   without a file, a generated 2 MB XML section for the opening
//                              and one of 2.5 MB for the keys
// Last two lines: "keystroke to repaint: <median> ms (p95 <p95> ms)" and
// "open and first paint: <ms> ms (ratio <r> to xmllint)".
#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/editor_bench.h"
#include "editor/core/qm_editor_doc.h"
#include "editor/view/qt/editor_view_widget.h"

namespace {

constexpr int kKeysPerPlace = 40;
constexpr std::size_t kOpenBytes = 2 * 1024 * 1024;
constexpr std::size_t kTypingBytes = kOpenBytes * 5 / 4;

struct Shown {
    std::unique_ptr<editor::CQMEditorDoc> doc;
    std::unique_ptr<editor::view::EditorViewWidget> widget;
};

// Opens the file and paints the view's first screen; empty when the file does not open.
Shown OpenAndPaint(const std::string& winPath) {
    Shown shown;
    shown.doc = std::make_unique<editor::CQMEditorDoc>();
    if (shown.doc->OpenFile(winPath.c_str()) != 1) return {};
    shown.widget = std::make_unique<editor::view::EditorViewWidget>();
    shown.widget->resize(900, 700);
    shown.widget->show();
    if (!shown.widget->Show(*shown.doc)) return {};
    shown.widget->repaint();
    return shown;
}

// Types one letter at each of `count` keys at the offset and gives each key's time to its
// finished repaint.
void TypeAt(editor::view::EditorViewWidget& widget, int offset, int count, std::vector<double>& times) {
    editor::view::CQMEditorView& view = widget.View();
    view.SetCaretOffset(offset);
    view.EnsureCaretVisible(true);
    widget.repaint();
    for (int i = 0; i < count; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x");
        const auto start = std::chrono::steady_clock::now();
        QApplication::sendEvent(&widget, &press);
        widget.repaint();
        times.push_back(bench::Milliseconds(std::chrono::steady_clock::now() - start));
        QApplication::sendEvent(&widget, &release);
    }
}

// The offset of the first "Second line" text at or after a share of the text.
int TextPlace(const editor::CQMEditorDoc& doc, double share) {
    const std::string_view text = doc.View();
    const auto from = static_cast<std::size_t>(static_cast<double>(text.size()) * share);
    std::size_t at = text.find("Second line", from);
    if (at == std::string_view::npos) at = text.rfind("Second line");
    return at == std::string_view::npos ? static_cast<int>(text.size() / 2) : static_cast<int>(at);
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    bench::EditorWorld world("qm_view_bench");
    QApplication app(argc, argv);
    fs::path file = argc > 1 ? fs::absolute(argv[1]) : world.Root() / "generated.sec";
    fs::path typed = argc > 1 ? file : world.Root() / "typed.sec";
    if (argc <= 1) {
        std::ofstream(file, std::ios::binary) << bench::GeneratedSection(kOpenBytes);
        std::ofstream(typed, std::ios::binary) << bench::GeneratedSection(kTypingBytes);
    }
    const std::string winPath = win::WindowsPath(file);

    const fs::path saved = world.Root() / "saved.sec";
    world.frame.options.useXmlFormat = 1;
    double open = 0;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        Shown shown = OpenAndPaint(winPath);
        const double ms = bench::Milliseconds(std::chrono::steady_clock::now() - start);
        if (!shown.doc) {
            std::fprintf(stderr, "editor_view_bench: %s does not open\n", file.c_str());
            return 1;
        }
        if (run == 0 || ms < open) open = ms;
        if (run == 0 && shown.doc->SaveFile(win::WindowsPath(saved)) != 1) {
            std::fprintf(stderr, "editor_view_bench: the XML form could not be saved\n");
            return 1;
        }
    }

    Shown shown = OpenAndPaint(win::WindowsPath(typed));
    editor::view::CQMEditorView& view = shown.widget->View();
    view.LayoutLines(view.Lines().Count(), INT_MAX);
    const int lines = view.Lines().Count();
    std::vector<double> times;
    const int before = shown.doc->Length();
    for (double share : {0.0, 0.5, 0.98}) TypeAt(*shown.widget, TextPlace(*shown.doc, share), kKeysPerPlace, times);
    if (shown.doc->Length() != before + 3 * kKeysPerPlace) {
        std::fprintf(stderr, "editor_view_bench: the keys did not all type\n");
        return 1;
    }
    const double lint = bench::BestXmllintMs(saved.string());
    std::printf("opened: %s, %ju bytes\n", file.c_str(), static_cast<std::uintmax_t>(fs::file_size(file)));
    std::printf("typed in: %s, %d display lines\n", typed.c_str(), lines);
    std::printf("xmllint --noout on the saved XML form: %.1f ms\n", lint);
    std::printf("keystroke to repaint: %.2f ms (p95 %.2f ms)\n", bench::Percentile(times, 0.5),
                bench::Percentile(times, 0.95));
    std::printf("open and first paint: %.1f ms (ratio %.2f to xmllint)\n", open, lint > 0 ? open / lint : 0.0);
    return 0;
}
