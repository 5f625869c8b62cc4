#pragma once
// The small report of the writer's tests, without the test framework, so a program a test
// starts can write it too: C:\R holds the input file in.txt; column-header cells in row 1
// and one output column per input field.
#include <cstdint>
#include <string>
#include <vector>

#include "explorer/reports/clsWebExcel.h"

namespace report_test {

inline constexpr const char* kFolder = "C:\\R\\";
inline constexpr const char* kInput = "C:\\R\\in.txt";
inline constexpr const char* kPage = "C:\\R\\out.htm";
inline constexpr const char* kBook = "C:\\R\\out.xlsx";

// Web and/or workbook on; the file names, title, tab name and message set.
inline Reports::WebExcel_Specs ReportSpecs(bool web, bool book) {
    Reports::WebExcel_Specs s;
    s.HTM_CreateFile = web;
    s.XLS_CreateFile = book;
    s.InputFileName = kInput;
    s.HTM_FileName = kPage;
    s.XLS_FileName = kBook;
    s.HTM_PageTitle = "Test Report";
    s.XLS_WorksheetTabName = "Report";
    s.ProgressBarMessage = "Writing rows...";
    return s;
}

// Column headers A1.. with the widths; `fields` input fields, the first the KEY, the
// second (when keyed twice) the SUB_KEY; output c shows field c with the flags given.
inline void DefineReport(Reports::clsWebExcel& w, const Reports::WebExcel_Specs& specs, int fields,
                         const std::vector<std::int32_t>& flags = {}, bool subKey = false) {
    w.LetWebExcel_Specs(specs);
    for (int c = 1; c <= fields; ++c) {
        const std::string address(1, static_cast<char>('A' + c - 1));
        w.AddCellEntry(10, address + "1", address + "1", Reports::STYLE_COLUMN_HEADER, "H" + std::to_string(c), 1, 0,
                       0);
        const std::int16_t key = c == 1 ? Reports::KEY : (c == 2 && subKey ? Reports::SUB_KEY : Reports::NO_KEY);
        w.AddInputField(static_cast<std::int16_t>(c), {static_cast<std::int16_t>(c), "F", key});
        Reports::WebExcel_OutputField out;
        out.ColumnNumber = static_cast<std::int16_t>(c);
        out.OutputType = Reports::OUTPUT_INPUT_FIELD;
        out.InputFieldA = static_cast<std::int16_t>(c);
        out.FormattingFlags =
            static_cast<std::size_t>(c - 1) < flags.size() ? flags[static_cast<std::size_t>(c - 1)] : 0;
        w.AddOutputField(static_cast<std::int16_t>(c), out);
    }
    w.SetClock([] {
        win::SYSTEMTIME t{};
        t.wYear = 2026;
        t.wMonth = 3;
        t.wDay = 4;
        t.wHour = 14;
        t.wMinute = 5;
        return t;
    });
}

}  // namespace report_test
