#pragma once
// The report run the report targets share: any bytes as a validated report's input, with
// four fields (a key, a sub-key, a text kept as text and a looked-up one), headings and a
// lookup, written as the web page C:\r\out.htm and, for a target that asks for it, the
// workbook C:\r\out.xlsx; they stay empty when the input has no lines.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "explorer/reports/clsWebExcel.h"
#include "fuzz/scratch.h"

namespace qmfuzz {

// The folder of the run's files.
inline fs::path ReportFolder() { return DriveC() / "r"; }

// The files a target's reports write; a target always asks for the same.
enum class ReportOutputs { Page, PageAndWorkbook };

// The report's writer, defined and validated once for the run (the input file is there by
// then); each input is a new report of the same definition.
inline Reports::clsWebExcel& ReportWriter(ReportOutputs outputs) {
    static Reports::clsWebExcel w;
    static const bool ready = [outputs] {
        // The run's files are small: no write totals the drive's bytes first.
        DropDriveCapacity();
        Reports::WebExcel_Specs s = w.GetWebExcel_Specs();
        s.HTM_CreateFile = true;
        s.XLS_CreateFile = outputs == ReportOutputs::PageAndWorkbook;
        s.InputFileName = "C:\\r\\in.txt";
        s.HTM_FileName = "C:\\r\\out.htm";
        s.XLS_FileName = "C:\\r\\out.xlsx";
        s.HTM_PageTitle = s.XLS_WorksheetTabName = s.ProgressBarMessage = "Fuzz";
        s.HTM_ColorByKeyField = s.XLS_ColorByKeyField = s.XLS_BoldLinesBetweenKeys = true;
        // The emptied outputs are there to be replaced.
        s.HTM_DoNotOverwrite = s.XLS_DoNotOverwrite = false;
        w.LetWebExcel_Specs(s);
        for (std::int16_t c = 1; c <= 4; ++c) {
            const std::string address(1, static_cast<char>('A' + c - 1));
            w.AddCellEntry(8, address + "2", address + "2", Reports::STYLE_COLUMN_HEADER, "H", 1, 0, 0);
            w.AddInputField(c, {c, "F", c == 1 ? Reports::KEY : (c == 2 ? Reports::SUB_KEY : Reports::NO_KEY)});
            w.AddOutputField(c, {c, c == 4 ? Reports::OUTPUT_LOOKUP : Reports::OUTPUT_INPUT_FIELD,
                                 c == 3 ? Reports::DO_NOT_TREAT_AS_NUMBER : 0, c});
        }
        w.AddCellEntry(0, "A1", "D1", Reports::STYLE_REPORT_HEADER, "Report", 2, 0, 0);
        w.AddLookupEntry(4, "1", "One");
        return w.IsEverythingReadyToGo();
    }();
    if (!ready) std::abort();
    return w;
}

// True when the run ended well; a file it wrote is not empty. The input is written and the
// outputs emptied in place, so the folder's listing stays as it was and the platform's
// lookups keep it; the folder holds nothing else, as the run leaves no file of its own.
inline bool WriteReportFiles(std::string_view input, ReportOutputs outputs) {
    const fs::path folder = ReportFolder();
    WriteHost(folder / "in.txt", input);
    WriteHost(folder / "out.htm", "");
    if (outputs == ReportOutputs::PageAndWorkbook) WriteHost(folder / "out.xlsx", "");
    return ReportWriter(outputs).CreateTheFiles(0);
}

}  // namespace qmfuzz
