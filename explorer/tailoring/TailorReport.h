#pragma once
// The files the tailoring dialog makes of its option rows in the project's print data
// folder: the tailoring report TAILOR.RPT, printed, and the comma-delimited work file
// TailoringOptionData.txt that the export reads.
#include <string>
#include <vector>

#include "explorer/tailoring/TailorProjectDialog.h"

namespace Tailoring {

constexpr const char* kReportFile = "TAILOR.RPT";
constexpr const char* kOptionDataFile = "TailoringOptionData.txt";

// The report's tagged text; in the XML form under the XML head, names and titles escaped.
std::string TailorReportText(const std::vector<OptionRow>& rows, bool xml);

// One quoted line per row (section, title, option) and the count; a double quote inside
// a field is doubled.
std::string OptionDataText(const std::vector<OptionRow>& rows);

// The rows read back from the work file's text, doubled quotes undone.
std::vector<OptionRow> ParseOptionData(const std::string& text);

// Print: writes the report of the rows and prints it on a printer the user chooses,
// telling how it went. owner: the dialog's window.
void PrintTailorReport(const std::vector<OptionRow>& rows, win::HWND owner);

// Export's first step: writes the work file; false after its message when it could not.
bool WriteOptionData(const std::vector<OptionRow>& rows);

}  // namespace Tailoring
