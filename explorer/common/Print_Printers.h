#pragma once
// The Print module's procedures around printers: the printer list of the print dialog from
// the [devices] section of the Windows profile, making a listed printer current, the
// printer set-up dialog, printing one tagged file, and telling the PDF files that
// processing and publishing write.
#include <cstdint>
#include <string>

#include "explorer/base/PrinterInfo.h"

namespace Print {

// The drop-down list box that LoadPrinters fills, as the forms hand it over: items are
// appended, or inserted at an index.
class PrinterListBox {
public:
    virtual ~PrinterListBox() = default;
    // Adds the item at the end (index -1) or at the index.
    virtual void AddItem(const std::string& item, std::int32_t index = -1) = 0;
    virtual std::int32_t ListCount() const = 0;
    virtual void SetListIndex(std::int32_t index) = 0;
};

// Appends the profile's printers other than the current one, puts the current printer
// first when it is not empty, selects the first entry; the number of entries.
std::int32_t LoadPrinters(PrinterListBox& cboPrinters, const std::string& curPrinter);

// Makes the printer of the profile current in the record: Device, Driver and Port from its
// [devices] value, then the printing library's SetDevice. False for an unknown printer,
// the record untouched.
bool setPrintInfo(std::uint32_t hWnd, PrinterInfo& info, const std::string& printerName);

// The printing library's set-up dialog seeded with the record; the chosen printer's name,
// or the empty text when cancelled or failed. The common-dialog control is not used.
std::string SetUpPrinter(std::uint32_t hWnd, const void* commonDialog, PrinterInfo& info);

// Prints one tagged file on ThePrinterInfo with these header and footer lines through the
// printing library; true when printed.
bool PrintSGMLFile(std::uint32_t hWnd, const std::string& path, const std::string& header1, const std::string& header2,
                   const std::string& footer1, const std::string& footer2);

// True when the PDF file name (without folder) is one that processing or publishing writes.
bool IsOurPDF(const std::string& fileName);

}  // namespace Print
