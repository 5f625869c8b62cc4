#include "explorer/printing/DocxPublisher.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "explorer/common/MainWindowCalls.h"
#include "explorer/printing/DocxConvert.h"
#include "explorer/printing/DocxTables.h"
#include "explorer/printing/WordPublisher.h"
#include "explorer/printing/WrdQuill.h"
#include "explorer/projects/ProjRec.h"
#include "libs/abi/print_format_bits.h"
#include "libs/print/print_styles.h"
#include "libs/print/table_printer.h"
#include "libs/print/tagged_layout.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/find.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/measuring_surface.h"
#include "platform/modules.h"
#include "platform/vb_error.h"
#include "platform/zip.h"

namespace Docx {

namespace {

namespace W = WordPublishing;

constexpr std::int32_t kWordFileNotFound = 5174;
constexpr std::int32_t kWordCannotSave = 5096;
constexpr std::int32_t kNoSuchMacro = 4198;
constexpr const char* kSource = "Docx.Document";

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    std::string name = path.substr(path.find_last_of('\\') + 1);
    return name.substr(0, name.find_last_of('.'));
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The lines of WPHF.TMP: name, title, two header and two footer lines.
std::vector<std::string> ExchangeLines(const std::string& printFolder) {
    std::vector<std::string> lines;
    const std::optional<std::string> text = win::ReadFileBytes(printFolder + "\\WPHF.TMP");
    if (text) {
        std::size_t start = 0;
        for (std::size_t end = text->find("\r\n"); end != std::string::npos; end = text->find("\r\n", start)) {
            lines.push_back(text->substr(start, end - start));
            start = end + 2;
        }
    }
    lines.resize(6);
    return lines;
}

// The .docx files of a folder in name order, without the combined one.
std::vector<std::string> WordFiles(const std::string& folder, const std::string& combined) {
    std::vector<std::string> names;
    win::WIN32_FIND_DATA data{};
    const win::HANDLE search = win::FindFirstFile((folder + "\\*.docx").c_str(), &data);
    if (search == win::INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = data.cFileName;
        if ((data.dwFileAttributes & win::FILE_ATTRIBUTE_DIRECTORY) == 0 && Upper(name) != Upper(combined))
            names.push_back(name);
    } while (win::FindNextFile(search, &data));
    win::FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

// What the project's print run leaves out (notes, revisions, dates: the Format word of its
// LASTPRNT.DFT, which a job keeps in its sections folder beside the print folder and a
// master in its print folder) the published files leave out too.
std::uint32_t PrintedHides(const std::string& printFolder) {
    std::optional<std::string> bytes = win::ReadFileBytes(FolderOf(printFolder) + "\\pulldata\\LASTPRNT.DFT");
    if (!bytes) bytes = win::ReadFileBytes(printFolder + "\\LASTPRNT.DFT");
    ::PrintFormat format{};
    if (!bytes || bytes->size() < offsetof(::PrintFormat, Format) + sizeof format.Format) return 0;
    std::memcpy(&format.Format, bytes->data() + offsetof(::PrintFormat, Format), sizeof format.Format);
    return format.Format & (print_bits::kFmtNoNotes | print_bits::kFmtNoRevisions | print_bits::kFmtNoSectionDates);
}

// The package written to its file as it is built.
void SavePackage(const std::string& path, const Parts& parts, const std::vector<win::zip::PiecedMember>& pieced = {}) {
    if (!win::zip::PackMembersInto(path, parts, 6, {}, pieced))
        throw vb::Error(kWordCannotSave, "The document could not be saved as " + path + ".", kSource);
}

class Document : public W::Document {
public:
    Document(std::string path, std::string bytes, std::string printFolder, qmprint::StyleTables& styles)
        : path_(std::move(path)), source_(std::move(bytes)), printFolder_(std::move(printFolder)), styles_(styles) {}

    void SetAttachedTemplate(const std::string& templatePath) override { template_ = templatePath; }
    void SetAttachedTemplateSaved(bool) override {}
    void UpdateStyles() override {}

    void RunMacro(const std::string& name, std::int16_t page) override {
        if (name.rfind("QMCmdCnvt", 0) == 0 && name.size() >= 10) return Convert(name, page);
        if (name == "CombineAllSectionsWithContinuousPageNumbering") return Combine(false, page);
        if (name == "CombineAllSectionsResetPageNumberingForEachSection") return Combine(true, page);
        throw vb::Error(kNoSuchMacro, "Unable to run the specified macro", kSource);
    }

    void SaveAs(const std::string& path, std::int32_t) override {
        if (!built_) Convert("QMCmdCnvtB", 1);
        SavePackage(path, *built_);
    }

    void Close() override {}

private:
    void Convert(const std::string& macro, std::int16_t page) {
        const char letter = macro[9];
        const bool alpha = macro.find("_UseAlphaNumericFormat") != std::string::npos;
        const Units units = letter == 'E' ? Units::English : letter == 'M' ? Units::Metric : Units::Both;
        std::string root;
        std::string styleFile = qmprint::ChooseStyleFile(source_, root);
        if (styleFile.empty()) styleFile = "SECTION.INI";
        const std::uint32_t unitsFormat = units == Units::English  ? print_bits::kFmtEnglishOnly
                                          : units == Units::Metric ? print_bits::kFmtMetricOnly
                                                                   : 0;
        const tagformat::TagFormatTable& styles = Styles(styleFile, unitsFormat | PrintedHides(printFolder_));
        const std::vector<std::string> lines = ExchangeLines(printFolder_);
        LineFit fit;
        const std::string section = NameOf(path_);
        Parts headers = {{"header1.xml", HeaderFooterXml("hdr", {lines[2], lines[3]}, section, fit)},
                         {"footer1.xml", HeaderFooterXml("ftr", {lines[4], lines[5]}, section, fit)}};
        // Each table comes from the spreadsheet file saved beside the print file for it.
        const TableSource tableSource = [this](int number, int headerRows) {
            const std::optional<std::string> file = TableFileOf(path_, number);
            const std::optional<std::string> table = file ? WordTable(*file, headerRows) : std::nullopt;
            if (!table)
                throw vb::Error(kWordFileNotFound,
                                "The table " + std::to_string(number) + " of " + path_ +
                                    " has no spreadsheet file to be read from.",
                                kSource);
            return *table;
        };
        const Section body{BodyXml(source_, {units, alpha}, styles, tableSource), "header1", "footer1", page};
        built_ = Package({body}, headers, StylesXml(styles, root));
        const int pages = MeasurePages(path_, unitsFormat, alpha, &styles_);
        if (pages < 0) throw vb::Error(kWordFileNotFound, "The pages of " + path_ + " could not be counted.", kSource);
        WrdQuill::WriteValue(WrdQuill::kLastPage, std::to_string(pages));
        if (fit.truncated) WrdQuill::WriteValue(WrdQuill::kTruncated, "1");
        if (fit.shifted) WrdQuill::WriteValue(WrdQuill::kShifted, "1");
    }

    // The styles of a style file and format word, read once a publishing run, as a print
    // job reads its own.
    const tagformat::TagFormatTable& Styles(const std::string& styleFile, std::uint32_t format) {
        const auto key = std::make_pair(styleFile, format);
        auto read = styles_.find(key);
        if (read == styles_.end()) read = styles_.emplace(key, qmprint::ReadPrintStyles(0, styleFile, format)).first;
        return read->second.formats;
    }

    // A header or footer part of a joined file: its name in the combined document, the file
    // and its member it is read from, and its size.
    struct JoinedPart {
        std::string name;
        std::size_t file = 0;
        std::string member;
        std::uint64_t size = 0;
    };

    // The files joined: their sections, their header and footer parts, the first one's styles.
    struct Joined {
        std::vector<std::string> files;
        std::vector<Section> sections;
        std::vector<JoinedPart> headers;
        std::optional<std::string> styles;
        std::uint64_t bodies = 0;  // the bytes of their bodies
    };

    // The files of the folder this writer made, read for all but their bodies.
    static Joined Gather(const std::string& folder, const std::string& combined, bool restart, std::int16_t firstPage) {
        Joined joined;
        const std::vector<std::string> files = WordFiles(folder, combined);
        // Sized once: what is kept for each file stays while the archive is written.
        joined.files.reserve(files.size());
        joined.sections.reserve(files.size());
        joined.headers.reserve(2 * files.size());
        std::string body;
        for (const std::string& file : files) {
            const std::optional<std::string> bytes = win::ReadFileBytes(folder + "\\" + file);
            Section section;
            if (!bytes || !BodyOf(*bytes, body, section.startPage)) continue;
            joined.bodies += body.size();
            const std::string n = std::to_string(joined.sections.size() + 1);
            for (const char* kind : {"header", "footer"}) {
                const std::string member = HeaderFooterMember(kind + std::string("1.xml"));
                const std::optional<std::string> part = win::zip::ReadMember(*bytes, member);
                if (!part) continue;
                joined.headers.push_back({kind + n + ".xml", joined.files.size(), member, part->size()});
                (kind[0] == 'h' ? section.header : section.footer) = kind + n;
            }
            section.startPage = restart || joined.sections.empty() ? firstPage : 0;
            if (!joined.styles) joined.styles = win::zip::ReadMember(*bytes, "word/styles.xml");
            joined.files.push_back(folder + "\\" + file);
            joined.sections.push_back(std::move(section));
        }
        return joined;
    }

    // The document part of the joined files, given as the archive takes it, a file's body at
    // a time: piece 0 opens the part, piece i + 1 is file i's body and its section's closing
    // (the closing alone when there are no files).
    static win::zip::PiecedMember JoinedDocument(const Joined& joined) {
        const std::string opening = DocumentOpening();
        const std::size_t closings = std::max<std::size_t>(joined.sections.size(), 1);
        win::zip::PiecedMember document{
            .name = kDocumentPart, .size = opening.size() + joined.bodies, .place = kDocumentPlace};
        for (std::size_t i = 0; i < closings; ++i) document.size += SectionClosing(joined.sections, i).size();
        document.piece = [&joined, opening, closings](std::size_t index, std::string& piece) {
            if (index == 0) {
                piece = opening;
                return true;
            }
            const std::size_t i = index - 1;
            if (i >= closings) return true;
            if (i < joined.files.size()) {
                std::int16_t startPage = 0;
                const std::optional<std::string> bytes = win::ReadFileBytes(joined.files[i]);
                if (!bytes || !BodyOf(*bytes, piece, startPage)) return false;
            }
            piece += SectionClosing(joined.sections, i);
            return true;
        };
        return document;
    }

    // A header or footer part of the joined files, read from its file again as the archive
    // takes it.
    static win::zip::PiecedMember JoinedHeader(const Joined& joined, const JoinedPart& part, std::size_t place) {
        win::zip::PiecedMember member{.name = HeaderFooterMember(part.name), .size = part.size, .place = place};
        member.piece = [&joined, &part](std::size_t index, std::string& piece) {
            if (index > 0) return true;
            const std::optional<std::string> bytes = win::ReadFileBytes(joined.files[part.file]);
            std::optional<std::string> read = bytes ? win::zip::ReadMember(*bytes, part.member) : std::nullopt;
            if (!read) return false;
            piece = std::move(*read);
            return true;
        };
        return member;
    }

    // The names of the joined files' header and footer parts in the combined document.
    static std::vector<std::string> PartNames(const Joined& joined) {
        std::vector<std::string> names;
        names.reserve(joined.headers.size());
        for (const JoinedPart& part : joined.headers) names.push_back(part.name);
        return names;
    }

    // The combined document never holds all the bodies or header and footer parts at once:
    // the files are read once for what lies around them, and once more for each body and
    // part as the archive deflates it into the file.
    void Combine(bool restart, std::int16_t firstPage) {
        const std::string folder = FolderOf(path_);
        const std::vector<std::string> lines = ExchangeLines(printFolder_);
        const std::string name = lines[0].empty() ? Projects::CurProj().Name : lines[0];
        const std::string combined = name + "JF.docx";
        const Joined joined = Gather(folder, combined, restart, firstPage);
        const Parts parts = PackageAround(PartNames(joined), joined.styles.value_or(StylesXml({}, "")));
        std::vector<win::zip::PiecedMember> pieced;
        pieced.reserve(joined.headers.size() + 1);
        pieced.push_back(JoinedDocument(joined));
        for (const JoinedPart& part : joined.headers) pieced.push_back(JoinedHeader(joined, part, parts.size()));
        SavePackage(folder + "\\" + combined, parts, pieced);
    }

    // The body of a document file this writer made, and the page its numbering restarts at.
    static bool BodyOf(const std::string& bytes, std::string& body, std::int16_t& startPage) {
        const std::optional<std::string> document = win::zip::ReadMember(bytes, kDocumentPart);
        return document && SplitDocument(*document, body, startPage);
    }

    std::string path_;
    std::string source_;
    std::string printFolder_;
    std::string template_;
    std::optional<Parts> built_;
    qmprint::StyleTables& styles_;
};

class Application : public W::Application {
public:
    void SetVisible(bool) override {}
    std::string Version() const override { return "0"; }

    void Open(const std::string& path) override {
        std::optional<std::string> bytes = win::ReadFileBytes(path);
        if (!bytes) throw vb::Error(kWordFileNotFound, "This file could not be found. (" + path + ")", kSource);
        if (!win::zip::ReadMember(*bytes, kDocumentPart)) printFolder_ = FolderOf(path);
        document_ = std::make_unique<Document>(path, std::move(*bytes), printFolder_, styles_);
    }

    W::Document& ActiveDocument() override {
        if (!document_)
            throw vb::Error(kNoSuchMacro, "This command is not available because no document is open.", kSource);
        return *document_;
    }

    void SetNormalTemplateSaved(bool) override {}
    void SetWindowState(std::int16_t) override {}
    void Quit() override { document_.reset(); }

private:
    std::unique_ptr<Document> document_;
    std::string printFolder_;
    // The style tables of this run's documents.
    qmprint::StyleTables styles_;
};

}  // namespace

void InstallPublisher() {
    W::SetPublisher([] { return std::make_unique<Application>(); });
}

int MeasurePages(const std::string& path, std::uint32_t unitsFormat, bool alphanumeric, qmprint::StyleTables* styles) {
    const win::HDC dc = win::CreateSurfaceDC(win::gdi::MakeMeasuringSurface(win::gdi::PageSetup{}));
    qmprint::LayoutJob job;
    job.dc = dc;
    if (styles != nullptr) job.styles = std::move(*styles);
    job.fileBase = NameOf(path);
    // Tables take their printed height: the grid library lays them out as printing does.
    // It is loaded at the file's first table: most files hold none.
    win::HMODULE grid = 0;
    qmprint::TableGrid tables;
    job.printTable = [&](qmprint::TableRequest& request) {
        // The grid needs an owner window for its hidden frame: the main window's. Without
        // one (a run without windows) a table is counted as taking no height.
        if (request.owner == 0) request.owner = MainWindowCalls::MainWindow();
        if (request.owner == 0) return std::max(request.y + request.gap, 2);
        if (grid == 0) tables = qmprint::TableGridOf(grid = win::LoadLibrary("QmGrid.dll"));
        return qmprint::PrintTable(request, dc, tables);
    };
    job.releaseTable = [&](qmprint::TagScanState& state) { qmprint::ReleaseTable(state, tables); };
    PrintFormat format{};
    format.AllPages = -1;
    format.PgStart = 1;
    format.Format = unitsFormat;
    format.Option = alphanumeric ? print_bits::kOptAlphaNumbering : 0;
    int result = qmprint::PrintTaggedFile(job, 0, path.c_str(), format);
    int page = 1;
    while (result > 0 && qmprint::MorePages(page)) result = qmprint::PrintTaggedPage(job, 0, page++, format);
    if (result > 0 || page > 1) result = qmprint::EndTaggedFile(job, result, true, format);
    win::DeleteDC(dc);
    if (grid != 0) win::FreeLibrary(grid);
    if (styles != nullptr) *styles = std::move(job.styles);
    return result < 0 ? -1 : page - 1;
}

}  // namespace Docx
