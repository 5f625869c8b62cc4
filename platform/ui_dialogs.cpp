/*
 * Puts file, folder, font, colour and print questions to the handler in force and adjusts most
 * answers to the request before the caller sees them. A file choice goes round a loop until it
 * passes the request's flags or the user cancels; a print request is first given an installed
 * printer. The prompt builders turn the same requests into Prompt records, whose default text for
 * fonts and print set-ups is a comma-separated form that the matching parsers read back over a
 * base value. An empty optional means no answer or unreadable text. The progress window is
 * separate: it holds one view at a time and a cancel flag that lasts until the next Open.
 */
#include "platform/ui_dialogs.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/printers.h"
#include "platform/profile.h"
#include "platform/ui.h"
#include "platform/ui_hex.h"
#include "platform/window.h"

namespace ui {

namespace {

using namespace win;

// A decimal or 0x-hexadecimal number filling the whole text.
template <class T>
std::optional<T> ReadNumber(std::string_view text) {
    // The prefix is taken off only when something follows it, so "0x1F" reads as 31 while a bare
    // "0x" stays decimal, stops at the x and is refused.
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars stops quietly at the first character it can't use, so the end check is what
    // refuses "12pt"; a value too large for T comes back as an error code and is refused too.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<bool> ReadFlag(std::string_view text) {
    if (text == "1") return true;
    if (text == "0") return false;
    return std::nullopt;
}

// The parts are views into the text, so it must outlive them. There is always at least one part:
// an empty text gives one empty part, and a trailing separator gives an empty last one.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        std::size_t end = text.find(separator, start);
        // When no separator is left, end is npos and the oversized count is cut by substr to the
        // rest of the text.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::string WithoutTrailingBackslash(std::string path) {
    // A path of three characters or fewer is left alone, so the root "C:\" keeps the backslash
    // that tells it from the drive-relative "C:".
    if (path.size() > 3 && path.back() == '\\') path.pop_back();
    return path;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (name.empty()) return folder;
    return folder.back() == '\\' ? folder + name : folder + '\\' + name;
}

// A file in a drive's root gives "C:\" with its backslash, as slash is then at index 2;
// "C:\Data\a.txt" gives "C:\Data". A name without a backslash gives an empty folder.
std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('\\');
    if (slash == std::string::npos) return {};
    return slash == 2 ? path.substr(0, 3) : path.substr(0, slash);
}

bool IsFolder(const std::string& winPath) {
    // The error_code overload keeps a bad or unreachable path from throwing; it counts as no
    // folder.
    std::error_code ec;
    return std::filesystem::is_directory(HostPath(winPath), ec);
}

bool Exists(const std::string& winPath) {
    std::error_code ec;
    return std::filesystem::exists(HostPath(winPath), ec);
}

// The warning that refuses a choice which breaks the request's flags; empty when none.
std::string Refusal(const std::string& path, DWORD flags, bool save) {
    // A save may name a new file, so this test is for opening only. The folder test below still
    // applies to a save under either flag.
    if (!save && (flags & OFN_FILEMUSTEXIST) && !Exists(path))
        return path + "\nFile not found.\nCheck the file name and try again.";
    if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !IsFolder(FolderOf(path)))
        return path + "\nPath does not exist.\nCheck the path and try again.";
    return {};
}

// The choice with full paths, once every path passes the flags and, for a save, the
// user agreed to replace an existing file; nothing when the dialog must ask again.
std::optional<FileChoice> Accepted(FileChoice choice, const FileRequest& request, bool save, const std::string& title) {
    for (std::string& path : choice.paths) {
        // Made absolute before the checks, so that the tests, the messages and the returned path
        // all speak of the same file.
        path = FullWindowsPath(path);
        std::string refusal = Refusal(path, request.flags, save);
        if (!refusal.empty()) {
            ShowMessage(refusal, title, MB_OK | MB_ICONEXCLAMATION);
            return std::nullopt;
        }
        // Reached only after the refusals, so the user is never asked to replace a file in a
        // choice that is refused anyway. Any answer but Yes, closing the box included, sends the
        // user back to the dialog.
        if (save && (request.flags & OFN_OVERWRITEPROMPT) && Exists(path) &&
            ShowMessage(path + " already exists.\nDo you want to replace it?", title,
                        MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
            return std::nullopt;
    }
    // With the check box hidden the user could not have set it, so whatever the handler reports is
    // dropped.
    if (request.flags & OFN_HIDEREADONLY) choice.readOnly = false;
    return choice;
}

std::optional<FileChoice> AskFile(const FileRequest& request, bool save) {
    // Taken from the prompt, so that the warnings carry the dialog's title, including its "Open"
    // or "Save As" default.
    std::string title = FilePrompt(request, save).title;
    for (;;) {
        // The request is never changed, so each new round starts from the same folder and name as
        // the first.
        std::optional<FileChoice> choice = HandlerInForce()->FileDialog(request, save);
        if (!choice || choice->paths.empty()) return std::nullopt;
        if (std::optional<FileChoice> accepted = Accepted(*choice, request, save, title)) {
            // The current folder moves only once a choice is accepted, and to the folder of the
            // first path; a cancelled or refused choice leaves it alone.
            if (!(request.flags & OFN_NOCHANGEDIR)) SetCurrentDirectory(FolderOf(accepted->paths.front()).c_str());
            return accepted;
        }
    }
}

// The device names of WIN.INI's [devices], brought up to the installed printers first as
// Windows keeps them in step.
std::vector<std::string> InstalledPrinters() {
    UpdatePrinterProfile();
    std::string keys(32767, '\0');
    // A null key asks for the names of all keys in the section, which arrive in one buffer
    // separated by NULs.
    DWORD length = GetProfileString("devices", nullptr, "", keys.data(), static_cast<DWORD>(keys.size()));
    keys.resize(length);
    std::vector<std::string> printers;
    // Each name ends in a NUL, so splitting can leave empty parts at the end, which are skipped.
    for (std::string_view key : Split(keys, '\0'))
        if (!key.empty()) printers.emplace_back(key);
    return printers;
}

// The printer the dialog starts on: the request's when installed, else the default.
std::string StartingPrinter(const std::string& wanted, const std::vector<std::string>& printers) {
    auto known = [&](std::string_view name) {
        return std::find_if(printers.begin(), printers.end(),
                            [&](const std::string& p) { return EqualNoCase(p, name); });
    };
    if (auto it = known(wanted); it != printers.end()) return *it;
    if (auto it = known(DefaultPrinterName()); it != printers.end()) return *it;
    return printers.front();
}

}  // namespace

std::vector<FileFilter> ParseFilter(std::string_view filter) {
    // A single '|' anywhere selects the '|' form for the whole text.
    char separator = filter.find('|') != std::string_view::npos ? '|' : '\0';
    // The length is given because a plain literal would end at its first NUL and give an empty
    // search text.
    std::size_t end = filter.find(std::string_view("\0\0", 2));
    if (separator == '\0' && end != std::string_view::npos) filter = filter.substr(0, end);
    std::vector<std::string_view> parts = Split(filter, separator);
    std::vector<FileFilter> filters;
    // Descriptions and patterns come in pairs: "Text|*.txt|All|*.*" gives two entries. A last
    // description without a partner, or the empty part after a trailing '|', is left out.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i + 1].empty()) filters.push_back(FileFilter{std::string(parts[i]), std::string(parts[i + 1])});
    return filters;
}

Prompt FilePrompt(const FileRequest& request, bool save) {
    std::string title = request.title.empty() ? (save ? "Save As" : "Open") : request.title;
    std::string filter = request.filter;
    // Both filter forms leave here with '|' between entries, so the prompt text holds no NULs; a
    // doubled NUL at the end becomes "||".
    std::replace(filter.begin(), filter.end(), '\0', '|');
    return Prompt{.kind = save ? PromptKind::SaveFile : PromptKind::OpenFile,
                  .title = title,
                  .text = filter,
                  .type = request.flags,
                  .defaultText = JoinPath(request.initialFolder, request.fileName),
                  .owner = request.owner};
}

Prompt FolderPrompt(const FolderRequest& request) {
    return Prompt{.kind = PromptKind::Folder,
                  .title = request.title.empty() ? "Browse for Folder" : request.title,
                  .defaultText = request.initialFolder,
                  .owner = request.owner};
}

Prompt FontPrompt(const FontRequest& request) {
    return Prompt{.kind = PromptKind::Font,
                  .title = "Font",
                  .text = request.font.face,
                  .type = request.flags,
                  .defaultText = FontText(request.font),
                  .owner = request.owner};
}

Prompt ColorPrompt(const ColorRequest& request) {
    return Prompt{.kind = PromptKind::Color,
                  .title = "Color",
                  .text = Hex(request.color),
                  .type = request.flags,
                  .defaultText = Hex(request.color),
                  .owner = request.owner};
}

Prompt PrintPrompt(const PrintRequest& request) {
    return Prompt{.kind = PromptKind::PrintSetup,
                  .title = (request.flags & PD_PRINTSETUP) ? "Print Setup" : "Print",
                  .text = request.setup.printer,
                  .type = request.flags,
                  .defaultText = PrintSetupText(request.setup),
                  .owner = request.owner};
}

Prompt ProgressPrompt(const std::string& caption) { return Prompt{.kind = PromptKind::Progress, .title = caption}; }

// The field order is the one ParseFontText expects: face, size in tenths of a point, weight,
// italic, underline, strike-out, colour. A 12 point bold Arial begins "Arial,120,700,0,0,0,".
std::string FontText(const FontChoice& font) {
    return font.face + ',' + std::to_string(font.pointSize) + ',' + std::to_string(font.weight) + ',' +
           (font.italic ? '1' : '0') + ',' + (font.underline ? '1' : '0') + ',' + (font.strikeOut ? '1' : '0') + ',' +
           Hex(font.color);
}

// Missing or empty fields keep the base font's value: "Arial,120" changes face and size only, and
// ",,700" only the weight. More than seven fields, or one that can't be read, refuses the whole
// text.
std::optional<FontChoice> ParseFontText(std::string_view text, const FontChoice& base) {
    std::vector<std::string_view> fields = Split(text, ',');
    if (fields.size() > 7) return std::nullopt;
    // Pads a short text with empty fields, so that all seven can be indexed below.
    fields.resize(7);
    FontChoice font = base;
    if (!fields[0].empty()) font.face = std::string(fields[0]);
    // Returns false only for a field that holds something unreadable; an empty one succeeds and
    // leaves the member as it was.
    auto set = [](std::string_view field, auto& member, auto read) {
        if (field.empty()) return true;
        auto value = read(field);
        if (value) member = *value;
        return value.has_value();
    };
    bool ok = set(fields[1], font.pointSize, ReadNumber<int>) && set(fields[2], font.weight, ReadNumber<int>) &&
              set(fields[3], font.italic, ReadFlag) && set(fields[4], font.underline, ReadFlag) &&
              set(fields[5], font.strikeOut, ReadFlag) && set(fields[6], font.color, ReadNumber<COLORREF>);
    // Tests the merged font, so a base size of zero or less is refused as well when the text gives
    // no size.
    if (!ok || font.pointSize <= 0) return std::nullopt;
    return font;
}

std::string PrintSetupText(const PrintSetup& setup) {
    return "printer=" + setup.printer + ",copies=" + std::to_string(setup.copies) +
           ",collate=" + (setup.collate ? "1" : "0") + ",selection=" + (setup.selection ? "1" : "0") + ",pages=" +
           (setup.pageRange ? std::to_string(setup.fromPage) + '-' + std::to_string(setup.toPage)
                            : std::string("all")) +
           ",orientation=" + std::to_string(setup.orientation) + ",paper=" + std::to_string(setup.paper);
}

// Items may come in any order and be left out, keeping the base value; a repeated key takes its
// last value. An unknown key, an item without '=' or a bad value refuses the whole text, and the
// caller's base is never touched.
std::optional<PrintSetup> ParsePrintSetupText(std::string_view text, const PrintSetup& base) {
    PrintSetup setup = base;
    // Needed because splitting an empty text gives one empty item, which would be refused for its
    // missing '='.
    if (text.empty()) return setup;
    for (std::string_view item : Split(text, ',')) {
        std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        std::string_view key = item.substr(0, equals);
        std::string_view value = item.substr(equals + 1);
        bool ok = true;
        // Reads in the member's own type, so a paper of 40000, too large for a short, is refused
        // rather than wrapped.
        auto number = [&](auto& member) {
            auto read = ReadNumber<std::remove_reference_t<decltype(member)>>(value);
            if (read) member = *read;
            ok = read.has_value();
        };
        auto flag = [&](bool& member) {
            std::optional<bool> read = ReadFlag(value);
            if (read) member = *read;
            ok = read.has_value();
        };
        if (key == "printer") {
            setup.printer = std::string(value);
        } else if (key == "copies") {
            number(setup.copies);
        } else if (key == "collate") {
            flag(setup.collate);
        } else if (key == "selection") {
            flag(setup.selection);
        } else if (key == "orientation") {
            number(setup.orientation);
        } else if (key == "paper") {
            number(setup.paper);
        } else if (key == "pages") {
            // "all" only clears the flag and leaves the base's page numbers in place. Any other
            // value must be a range: "3-7" gives pages 3 to 7, while "5", "7-3" and "-1-4" (three
            // parts) are refused.
            setup.pageRange = value != "all";
            if (setup.pageRange) {
                std::vector<std::string_view> range = Split(value, '-');
                std::optional<int> from = ReadNumber<int>(range.front());
                std::optional<int> to = ReadNumber<int>(range.back());
                ok = range.size() == 2 && from && to && *from <= *to;
                if (ok) {
                    setup.fromPage = *from;
                    setup.toPage = *to;
                }
            }
        } else {
            ok = false;
        }
        if (!ok) return std::nullopt;
    }
    if (setup.copies < 1) return std::nullopt;
    return setup;
}

std::optional<FileChoice> AskOpenFile(const FileRequest& request) { return AskFile(request, false); }

std::optional<FileChoice> AskSaveFile(const FileRequest& request) { return AskFile(request, true); }

// Proposes the printed file's name with its last extension replaced: "C:\Out\report.v2.prn"
// becomes "C:\Out\report.v2.pdf". The dot is looked for after the last backslash, so a dot in a
// folder name is not taken for an extension.
std::optional<std::string> AskPdfOutput(win::HWND owner, const std::string& printedFile) {
    const std::size_t slash = printedFile.find_last_of('\\');
    const std::string folder = slash == std::string::npos ? std::string() : printedFile.substr(0, slash);
    const std::string file = slash == std::string::npos ? printedFile : printedFile.substr(slash + 1);
    const std::size_t dot = file.find_last_of('.');
    const std::string name = (dot == std::string::npos ? file : file.substr(0, dot)) + ".pdf";
    // Without a live owner window the proposed path is the answer: no dialog is shown and no
    // replace question is asked.
    if (!win::IsWindow(owner)) return folder.empty() ? name : folder + "\\" + name;
    FileRequest request;
    request.owner = owner;
    request.filter = "PDF Files (*.pdf)|*.pdf";
    request.initialFolder = folder;
    request.fileName = name;
    // OFN_NOCHANGEDIR makes AskFile leave the program's current folder as it was.
    request.flags = win::OFN_OVERWRITEPROMPT | win::OFN_PATHMUSTEXIST | win::OFN_HIDEREADONLY | win::OFN_NOCHANGEDIR;
    const std::optional<FileChoice> choice = AskSaveFile(request);
    if (!choice) return std::nullopt;
    // front() is valid here, as AskFile turns a choice without paths into no answer.
    return choice->paths.front();
}

std::optional<std::string> AskFolder(const FolderRequest& request) {
    std::optional<std::string> folder = HandlerInForce()->FolderDialog(request);
    if (!folder) return std::nullopt;
    // The path is completed first and trimmed after, so "D:\Data\" comes back as "D:\Data" and a
    // root keeps its backslash.
    return WithoutTrailingBackslash(FullWindowsPath(*folder));
}

std::optional<FontChoice> AskFont(const FontRequest& request) {
    std::optional<FontChoice> font = HandlerInForce()->FontDialog(request);
    // Without CF_EFFECTS the dialog offers no effects, so these three go back to the request's
    // values whatever the handler returned.
    if (font && !(request.flags & CF_EFFECTS)) {
        font->underline = request.font.underline;
        font->strikeOut = request.font.strikeOut;
        font->color = request.font.color;
    }
    return font;
}

std::optional<ColorChoice> AskColor(const ColorRequest& request) { return HandlerInForce()->ColorDialog(request); }

// With no printer installed this returns nothing without showing a dialog, which the caller can't
// tell from a cancel.
std::optional<PrintSetup> AskPrintSetup(const PrintRequest& request) {
    std::vector<std::string> printers = InstalledPrinters();
    if (printers.empty()) return std::nullopt;
    // Works on a copy, so the caller's request keeps the printer name it came with.
    PrintRequest seeded = request;
    seeded.setup.printer = StartingPrinter(request.setup.printer, printers);
    std::optional<PrintSetup> setup = HandlerInForce()->PrintDialog(seeded, printers);
    // A request that rules out the selection or page ranges gets them switched off in the answer,
    // even if the handler set them.
    if (setup && (request.flags & PD_NOSELECTION)) setup->selection = false;
    if (setup && (request.flags & PD_NOPAGENUMS)) setup->pageRange = false;
    return setup;
}

ProgressDialog::ProgressDialog(ProgressLayout layout) : layout_(std::move(layout)) {}

ProgressDialog::~ProgressDialog() = default;

// A second Open replaces the window. The old view is released before the new one is asked for, and
// an earlier cancel is forgotten. A null caption falls back to the layout's own.
void ProgressDialog::Open(HWND owner, const char* caption) {
    view_.reset();
    cancelled_ = false;
    view_ = HandlerInForce()->OpenProgress(layout_, caption != nullptr ? caption : layout_.caption, owner);
}

void ProgressDialog::SetText(int id, std::string_view text) {
    if (!view_) return;
    // Text sent to the cancel button's id is not shown: it marks the dialog as cancelled, which
    // the next CheckCancel reports.
    if (id == layout_.cancelId) cancelled_ = true;
    else view_->SetField(id, std::string(text));
}

// Meant to be called repeatedly during the work, as it also lets waiting events run. Once
// cancelled it answers true at once without pumping again; with no window open it still pumps, and
// the answer stays false.
bool ProgressDialog::CheckCancel() {
    if (cancelled_) return true;
    if (view_) cancelled_ = view_->Pump();
    else PumpEvents();
    return cancelled_;
}

// Tells whether a window was open, so a second call returns false. The cancel flag is kept, so
// CheckCancel still reports a cancel after closing.
bool ProgressDialog::Close() {
    if (!view_) return false;
    view_.reset();
    return true;
}

}  // namespace ui
