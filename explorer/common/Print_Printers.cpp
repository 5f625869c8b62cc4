/*
 * Works with printers through the Windows profile and the printing library. The profile's
 * [devices] section gives the list of names and, for one name, the driver and port that go into
 * the explorer's printer record. The library takes an 8-bit record instead, so each call that
 * passes one converts it, runs the call and copies the result back. Printing also uses the shared
 * format record, whose header and footer line positions survive from one call to the next.
 */
#include "explorer/common/Print_Printers.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "explorer/base/Print_Trim.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "platform/cp1252.h"
#include "platform/vb_error.h"

namespace Print {

namespace {

using DebugTrace::TraceScope;
namespace Quillmark = ExternalPrograms_Quillmark;
namespace Windows = ExternalPrograms_Windows;

constexpr const char* kDevices = "devices";
constexpr std::int32_t kListBufferSize = 800;
constexpr std::int32_t kValueBufferSize = 200;
constexpr std::size_t kLongestLine = 127;

// The PDF files that processing and publishing write besides those of sections.
constexpr std::array<std::string_view, 18> kOurPdfs = {
    "ADDRVER.PDF", "BRKTVER.PDF",  "REFVER.PDF",   "TTLDIFFS.PDF", "REFKYLST.PDF", "SECTVER.PDF",
    "SUBMVER.PDF", "SUBMLIST.PDF", "SUBMRPRT.PDF", "SUBMREGS.PDF", "TSTRQLST.PDF", "SHELF.PDF",
    "SCOPE.PDF",   "PROJECT.PDF",  "PROJSCP.PDF",  "DUPEREF.PDF",  "REGISTER.PDF", "PUBLISH.PDF"};

// Writes a text into a fixed member of the 8-bit record: its characters (cut so that the
// NUL fits), a NUL, the rest blanks.
template <std::size_t N>
void PutMember(char (&member)[N], std::string_view text) {
    // One place is held back for the NUL: "ABC" in an 8-character member becomes A, B, C, NUL and
    // four blanks, and a text of 10 characters is cut to 7.
    std::size_t length = std::min(text.size(), N - 1);
    // The fill covers everything behind the text, so the NUL has to be written after it, and
    // nothing of an earlier, longer text stays in the member.
    std::fill(std::copy_n(text.begin(), length, member), member + N, ' ');
    member[length] = '\0';
}

// A header or footer line as the printing library gets it: a single blank for an empty
// line or one longer than the member can hold.
std::string_view PrintableLine(const std::string& line) {
    // A line of 127 characters passes unchanged; one of 128 is replaced by the blank as a whole,
    // not shortened.
    return line.empty() || line.size() > kLongestLine ? std::string_view(" ") : line;
}

// The [devices] value of the printer, up to its NUL; empty when the profile has none.
std::string DevicesValue(const std::string& printerName) {
    std::string buffer(kValueBufferSize, '\0');
    std::int32_t read = Windows::GetProfileString_ZZ(kDevices, printerName, "", buffer, kValueBufferSize);
    return read == 0 ? std::string() : buffer.substr(0, buffer.find('\0'));
}

// Calls a printing-library function on the explorer's record through its 8-bit form.
template <class Call>
auto WithRecord(PrinterInfo& info, Call call) {
    ::PrinterInfo record = ToRecord(info);
    // The library may change the record, so it is copied back whatever the result says. If the
    // call throws, the copy is skipped and info keeps its former values.
    auto result = call(record);
    FromRecord(record, info);
    return result;
}

}  // namespace

std::int32_t LoadPrinters(PrinterListBox& cboPrinters, const std::string& curPrinter) {
    TraceScope trace(3, "Print:Function LoadPrinters");
    std::string buffer(kListBufferSize, '\0');
    // A null key makes Windows return all key names of the section, each ended by a NUL, with an
    // empty name closing the list.
    std::int32_t read = Windows::GetProfileString_ZZ(kDevices, nullptr, "", buffer, kListBufferSize);
    if (read == 0) return cboPrinters.ListCount();
    for (std::size_t at = 0; at < buffer.size();) {
        // Reading from the offset as a C string stops at the next NUL and so takes exactly one
        // name. For "AB", NUL, "CDE", NUL, NUL the offsets are 0, 3 and 7, and the empty name at 7
        // ends the loop.
        std::string raw(buffer.c_str() + at);
        std::string name = MyTrim(raw);
        if (name.empty()) break;
        // The current printer is left out here because it is inserted at the top after the loop;
        // otherwise it would be listed twice.
        if (name != curPrinter) cboPrinters.AddItem(name);
        // The step uses the untrimmed length, since blanks cut from the name still take up room in
        // the buffer.
        at += raw.size() + 1;
    }
    if (!curPrinter.empty()) cboPrinters.AddItem(curPrinter, 0);
    if (cboPrinters.ListCount() > 0) cboPrinters.SetListIndex(0);
    return cboPrinters.ListCount();
}

bool setPrintInfo(std::uint32_t hWnd, PrinterInfo& info, const std::string& printerName) {
    TraceScope trace(3, "Print:Function setPrintInfo");
    std::string value = DevicesValue(printerName);
    // This test comes before the first write to info, which is what leaves the record untouched
    // for an unknown printer.
    if (value.empty()) return false;
    std::size_t comma = value.find(',');
    bool hasComma = comma != std::string::npos;
    SetPrinterText(info.Device, printerName);
    // Only the first comma divides: "winspool,Ne00:" gives driver "winspool" and port "Ne00:". A
    // value without a comma is taken as the driver alone, with LPT1: as the port.
    SetPrinterText(info.Driver, hasComma ? value.substr(0, comma) : MyTrim(value));
    SetPrinterText(info.Port, hasComma ? MyTrim(value.substr(comma + 1)) : "LPT1:");
    WithRecord(info, [hWnd](::PrinterInfo& record) {
        Quillmark::SetDevice_ZZ(hWnd, record);
        // WithRecord stores and returns the call's result, so the lambda has to return some value;
        // this one is ignored.
        return 0;
    });
    return true;
}

std::string SetUpPrinter(std::uint32_t hWnd, const void* /*commonDialog*/, PrinterInfo& info) {
    TraceScope trace(3, "Print:Function SetUpPrinter");
    try {
        std::int32_t chosen =
            WithRecord(info, [hWnd](::PrinterInfo& record) { return Quillmark::SetQMPrinter_ZZ(hWnd, record); });
        // WithRecord has already copied the dialog's record back, so info.Device is the name as
        // the library left it.
        if (chosen != 0) return MyTrim(PrinterTextOf(info.Device));
    } catch (const vb::Error&) {
    }
    return {};
}

bool PrintSGMLFile(std::uint32_t hWnd, const std::string& path, const std::string& header1, const std::string& header2,
                   const std::string& footer1, const std::string& footer2) {
    TraceScope trace(3, "Print:Function PrintSGMLFile");
    ::PrintFormat& format = ThePFormat();
    PutMember(format.path, path);
    // The format record is shared, so each text member is written again, even the empty ones, to
    // keep texts of an earlier print out of this one.
    PutMember(format.Name, "");
    PutMember(format.Header1, PrintableLine(header1));
    PutMember(format.Header2, PrintableLine(header2));
    PutMember(format.Footer1, PrintableLine(footer1));
    PutMember(format.Footer2, PrintableLine(footer2));
    // Only a zero is replaced by the default, so line positions set elsewhere in the shared record
    // are respected.
    if (format.HdrLine == 0) format.HdrLine = 4;
    if (format.FtrLine == 0) format.FtrLine = 62;
    format.Type = -1;
    format.Format = 0x20;
    format.Option = 0x1;
    format.PgStart = 1;
    format.AllPages = 1;
    format.copies = 1;
    std::int32_t printed = WithRecord(ThePrinterInfo(), [hWnd, &format](::PrinterInfo& record) {
        return Quillmark::PrintDiskFile_ZZ(hWnd, record, format, "");
    });
    return printed != 0;
}

bool IsOurPDF(const std::string& fileName) {
    TraceScope trace(3, "Print:Function IsOurPDF");
    // The names in kOurPdfs are in capitals and are compared exactly, so the letter case has to be
    // folded first.
    std::string name = win::FoldCase(fileName);
    std::string section = QMSecFromPath(name);
    // A section name with "SCP" behind it counts as that section: "A1SCP" is tested as "A1".
    if (section.size() >= 3 && section.ends_with("SCP")) section.resize(section.size() - 3);
    if (Quillmark::IsValidSectionName_ZZ(section) != 0) return true;
    return std::find(kOurPdfs.begin(), kOurPdfs.end(), name) != kOurPdfs.end();
}

}  // namespace Print
