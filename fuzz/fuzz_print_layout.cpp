// A tagged file of any bytes laid out on printer pages through the printing library's
// layout, on a recording surface, with an include file and a table printer standing by.
// The input is the printed file; after a NUL byte comes the file it may include
// ("inc.sec"). The first byte picks the Format switches and the table printer's answers.
#include <cstdint>
#include <string>

#include "fuzz/scratch.h"
#include "libs/abi/records.h"
#include "libs/print/tagged_layout.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/recording_surface.h"
#include "platform/paths.h"

namespace {

constexpr int kMaxPages = 60;

constexpr const char* kStyleFile =
    "[CODES]\r\nADD=Addition,TRANSPARENT\r\nDEL=Deletion,TRANSPARENT\r\nEND=End,EMPTY\r\nINC=Include\r\n"
    "&INC=Include\r\nLST=List\r\nMTA=Meta,EMPTY\r\nNED=Need,EMPTY\r\nNTE=Note\r\nPGE=Page,EMPTY\r\nPRT=Part\r\n"
    "RID=Reference\r\nSEC=Section\r\nSRF=Reference\r\nSTL=Title\r\nSPT=Subpart\r\nSPS=Superscript\r\n"
    "SBS=Subscript\r\nTAB=Table\r\nTBL=Table\r\nTHD=Head\r\nTXT=Text\r\nTTL=Title\r\nCTR=Centred\r\n"
    "[FONTS]\r\nADD=Inherit,0,UNDERLINE,PERSIST\r\nDEL=Inherit,0,STRIKEOUT,PERSIST\r\nSEC=Courier New,10\r\n"
    "SPS=Inherit,8,SUPERSCRIPT,INHERIT\r\nSBS=Inherit,8,SUBSCRIPT,INHERIT\r\nTTL=Arial,12,BOLD\r\n"
    "[COLORS]\r\nADD=GREEN,WHITE\r\nDEL=LIGHTRED,WHITE\r\nRID=BLUE,WHITE\r\n"
    "[ENTITIES]\r\nEND=-- End of Section --\r\n"
    "[MARGINS]\r\nSEC=1.00,1.00\r\nTXT=0.50,0.00\r\nLST=0.25,0.25\r\nCTR=0,0,CENTER\r\nTOP=1.00\r\nBOT=9.00\r\n"
    "[DESKTOP]\r\nTABS=4\r\n";

// The style files in the INI folder, or in the Windows folder where a bare name is read
// when no utility library gives the INI folder.
void InstallStyles() {
    static const bool done = [] {
        for (const char* name : {"SECTION.INI", "DOCUMENT.INI", "OTHER.INI"}) {
            std::string ini = tagformat::LocateIniFile(name);
            if (ini.find('\\') == std::string::npos) {
                char windows[261] = {};
                win::GetWindowsDirectory(windows, sizeof windows);
                ini = std::string(windows) + "\\" + ini;
            }
            qmfuzz::WriteHost(win::HostPath(ini), kStyleFile);
        }
        return true;
    }();
    (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qmfuzz::KeepTagLibraryLoaded();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qmfuzz::Root();
    InstallStyles();
    const auto input = qmfuzz::SplitPick(data, size);
    if (!input) return 0;
    const std::uint8_t pick = input->pick;
    const std::string& bytes = input->rest;
    const std::size_t split = bytes.find('\0');
    qmfuzz::WriteHost(qmfuzz::DriveC() / "print" / "main.sec", bytes.substr(0, split));
    qmfuzz::WriteHost(qmfuzz::DriveC() / "print" / "inc.sec",
                      split == std::string::npos ? "" : bytes.substr(split + 1));

    std::string drawn;
    qmprint::LayoutJob job;
    // The style files stay as the first input found them, so their tables are read once a
    // run, as a job of many files reads them once.
    static qmprint::StyleTables styles;
    job.styles.swap(styles);
    job.dc = win::CreateSurfaceDC(win::gdi::MakeRecordingSurface(drawn));
    job.colourAllowed = (pick & 0x1) != 0;
    job.pdfDistiller = (pick & 0x2) != 0;
    job.pdfFolder = "C:\\print";
    job.fileDrive = "C:";
    job.fileFolder = "\\print\\";
    job.fileBase = "01000";
    int tablePages = pick >> 6;
    job.printTable = [&tablePages](qmprint::TableRequest& request) {
        if (request.lookAhead) return request.y + 10;
        if (tablePages == 3) return -1;
        if (request.state->gridPage++ < tablePages) return 0;
        request.state->gridPage = 0;
        return request.y + request.gap + 15;
    };
    job.writePdfLink = [](const qmprint::LayoutLine& line) { line.bookmarkReady = false; };

    PrintFormat format{};
    format.Type = 1;
    format.AllPages = 1;
    format.PgStart = 1;
    format.HdrLine = 4;
    format.FtrLine = 62;
    format.Format =
        (pick & 0x4 ? 0x1u : 0) | (pick & 0x8 ? 0x8u : 0) | (pick & 0x10 ? 0x20u : 0) | (pick & 0x20 ? 0x80000u : 0);
    format.Option = pick & 0x4 ? 0x40000000u : 0;
    int result = qmprint::PrintTaggedFile(job, 0, "C:\\print\\main.sec", format);
    int page = 1;
    while (result > 0 && page <= kMaxPages && qmprint::MorePages(page))
        result = qmprint::PrintTaggedPage(job, 0, page++, format);
    if (page > 1 || result > 0) qmprint::EndTaggedFile(job, result, true, format);
    win::DeleteDC(job.dc);
    job.styles.swap(styles);
    return 0;
}
