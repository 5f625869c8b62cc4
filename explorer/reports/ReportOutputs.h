#pragma once
// The three outputs of a report being written, as clsWebExcel drives them: the web page,
// the workbook and the progress window.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "explorer/reports/clsWebExcel.h"
#include "platform/file_io.h"
#include "platform/ui.h"
#include "platform/workbook.h"

namespace Reports {

// The web page, collected in a buffer that goes to the page in pieces of somewhat more than
// 5000 characters; the page replaces the old file only when it is finished.
class ReportPage {
public:
    explicit ReportPage(const clsWebExcel::Definition& def);
    // False when the page's temporary file cannot be made.
    bool Open();
    void Head();
    void Header();
    void Row(const std::string& styleName, const std::vector<std::string>& values);
    // Ends the page with the date stamp and puts it in place; false when it could not be.
    bool Finish(const win::SYSTEMTIME& now);
    // The texts as the page holds them: &, <, > and " as entities, control characters as blanks.
    static std::string Escape(const std::string& text);

private:
    // The text appended to `out` as the page holds it.
    static void AppendEscaped(std::string& out, std::string_view text);
    // A line of the pieces, in turn.
    void Put(std::initializer_list<std::string_view> pieces, bool force = false);
    // Ends the line put into the buffer; past the piece size (or forced) the buffer goes to
    // the page.
    void EndLine(bool force = false);
    const clsWebExcel::Definition& def_;
    std::unique_ptr<win::AtomicWriter> file_;
    std::string buffer_;
    bool failed_ = false;
};

// The workbook of one worksheet, built through the platform's workbook in the report's steps.
class ReportWorkbook {
public:
    explicit ReportWorkbook(const clsWebExcel::Definition& def);
    void Header();
    void Row(std::int16_t worksheetRow, std::int16_t style, const std::vector<std::string>& values);
    // A KEY group's rows: a medium box with thin inner lines.
    void GroupBox(std::int16_t firstRow, std::int16_t lastRow);
    // The end steps up to the save, advancing the second bar through `advance`.
    void Format(std::int16_t lastRow, const std::function<void(int)>& advance);
    // The second bar's maximum: the advances of Format and Save.
    std::int32_t FinishSteps() const;
    // Saves under XLS_FileName; false after the message.
    bool Save(const std::function<void(int)>& advance);

private:
    win::CellRange DataRow(std::int16_t row) const;
    void FormatColumns(std::int16_t lastRow, const std::function<void(int)>& advance);
    void PageSetup(const std::function<void(int)>& advance);
    const clsWebExcel::Definition& def_;
    win::Workbook book_;
    std::vector<int> styles_;  // the workbook's style of each report style, by number
    std::int16_t lastFlagged_ = 0;
};

// frmProgress's caption, and its fields as a progress view gets them; a bar's text is
// "value/maximum".
inline constexpr const char* kProgressCaption = "Writing Submittal Register Information";
inline constexpr int kLabel1 = 1;
inline constexpr int kProgressBar1 = 2;
inline constexpr int kFinalizingLabel = 3;
inline constexpr int kFinalizingProgress = 4;

// The window frmProgress shows in: the program's own form once registered (with the
// second label and bar when the report has a workbook), else, and when the maker gives
// none, the platform's progress window. Returns the maker it replaces.
using ProgressFormMaker = std::function<std::unique_ptr<ui::ProgressView>(bool withWorkbook, win::HWND owner)>;
ProgressFormMaker RegisterProgressForm(ProgressFormMaker maker);

// frmProgress: the message with the first bar (bytes of the input read) and, for a report
// with a workbook, "Finalizing Excel spreadsheet..." with the second bar (finishing steps).
class ReportProgress {
public:
    ReportProgress(win::HWND owner, const std::string& message, bool withWorkbook, std::int64_t inputSize);
    void Bar1(std::int64_t value);
    void Bar2Maximum(std::int32_t maximum);
    void AddBar2(std::int32_t amount);
    void Pump();

private:
    std::unique_ptr<ui::ProgressView> view_;
    std::int64_t max1_;
    std::int32_t value2_ = 0, max2_ = 15;
    bool withWorkbook_;
};

// The state of one write: line count, parsed values, key tracking, row counters, outputs.
struct clsWebExcel::Writing {
    std::int32_t lineCount = 0;
    std::vector<std::string> values = std::vector<std::string>(1);  // by input field number, from 1
    std::vector<std::string> outputs;                               // the line's value of each output column
    std::string line;
    std::int32_t groupStart = 0;
    std::string previousKey, previousSubKey;
    int keyToggle = 0, subKeyToggle = 0;
    std::int32_t webCounter = 0, bookCounter = 0;
    std::int64_t inputSize = 0, progressTotal = 0, sinceUpdate = 0;
    std::unique_ptr<ReportPage> page;
    std::unique_ptr<ReportWorkbook> book;
    std::unique_ptr<ReportProgress> progress;
    bool cancelled = false;
    bool bookFailed = false;  // the workbook could not be saved; the page was finished

    // Entry 0 is always empty: it stands for a field not declared.
    const std::string& Value(std::int16_t field) const {
        return field >= 1 && static_cast<std::size_t>(field) < values.size() ? values[static_cast<std::size_t>(field)]
                                                                             : values[0];
    }
};

}  // namespace Reports
