// Writing a validated report: the input read line by line and split into its fields, the
// KEY and SUB_KEY changes that colour and group the rows, each output column's value, and
// each row handed to the web page and the workbook.
#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/DebugTrace.h"
#include "explorer/base/Lib_Text.h"
#include "explorer/base/TraceScope.h"
#include "explorer/reports/ReportOutputs.h"
#include "explorer/reports/clsWebExcel.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace Reports {

namespace {

constexpr const char* kNotReady =
    "PROGRAMMER ERROR:  You must first call the IsEverythingReadyToGo() function before calling the CreateTheFiles "
    "function";
constexpr const char* kParseProblem = "clsWebExcel: There was a problem parsing input row.  Cancel to quit program.";

// The quoted field at the start of `rest` up to its closing quotation mark (a doubled one
// inside reads as one); the closing mark and the character after it are taken off.
std::string TakeQuoted(std::string_view& rest) {
    // Scanning starts at 1 to skip the opening mark, which the caller has already seen.
    std::string field;
    std::size_t at = 1;
    for (;;) {
        const std::size_t quote = rest.find('"', at);
        // Without a closing mark the whole remainder becomes the field, so the line ends here.
        if (quote == std::string_view::npos) {
            field += rest.substr(at);
            rest = {};
            return field;
        }
        field += rest.substr(at, quote - at);
        // For `"6"" pipe",x` the doubled mark adds one mark and scanning continues after the pair,
        // giving `6" pipe` and leaving `x`.
        if (quote + 1 < rest.size() && rest[quote + 1] == '"') {
            field += '"';
            at = quote + 2;
            continue;
        }
        // The limit matters when the closing mark is the last character and no comma follows it.
        rest.remove_prefix(std::min(rest.size(), quote + 2));
        return field;
    }
}

// Takes one field off the front of `rest`. Only the last field, with no comma after it, is
// trimmed; other unquoted fields keep their blanks.
std::string TakeField(std::string_view& rest) {
    const std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos) {
        std::string field(win::TrimChars(rest, " "));
        rest = {};
        return field;
    }
    // A comma at the front means an empty field. Reading rest[0] is valid because a comma was
    // found, so `rest` is not empty.
    if (rest[0] == ',') {
        rest.remove_prefix(1);
        return {};
    }
    // Has to come before the split at the comma, since that comma may lie inside the quotes:
    // `"a,b",c` gives `a,b`.
    if (rest[0] == '"') return TakeQuoted(rest);
    std::string field(rest.substr(0, comma));
    rest.remove_prefix(comma + 1);
    return field;
}

}  // namespace

// Returns exactly `capacity` fields. With a capacity of 2, "a,b,c" gives "a" and "b" and sets
// overflow, while "a" gives "a" and an empty field.
std::vector<std::string> SplitInputLine(const std::string& line, std::size_t capacity, bool& overflow) {
    overflow = false;
    std::vector<std::string> fields;
    fields.reserve(capacity);
    std::string_view rest = line;
    // Stops when only blanks remain, so a comma at the very end of a line does not count as one
    // more field.
    while (rest.find_first_not_of(' ') != std::string_view::npos) {
        std::string field = TakeField(rest);
        if (fields.size() == capacity) {
            overflow = true;
            break;
        }
        fields.push_back(std::move(field));
    }
    // Pads short lines, so that each declared field number can be read without a bounds check.
    fields.resize(capacity);
    return fields;
}

namespace {

// The data-row style of a line for one output: by key, every N rows, or the first style.
std::int16_t RowStyle(bool byKey, bool everyN, std::int16_t n, std::int32_t& counter, int keyToggle, int subKeyToggle) {
    // Each toggle is 0 or 1, giving styles 6 to 9: a toggled key with a toggled sub key is 6 + 2 +
    // 1 = 9.
    if (byKey) return static_cast<std::int16_t>(STYLE_DATA_ROW_1_A + 2 * keyToggle + subKeyToggle);
    if (!everyN) return STYLE_DATA_ROW_1_A;
    // The counter runs from 1 to 2n and then restarts. With n = 3, counts 1 to 3 give the first
    // style and 4 to 6 the second; with n = 0 it is reset to 1 on each line and the second style
    // results each time.
    if (++counter > 2 * n) counter = 1;
    return counter <= n ? STYLE_DATA_ROW_1_A : STYLE_DATA_ROW_2_A;
}

// The value of an output column for line number `line` into `value`, `field(n)` giving the
// value of input field n.
template <class Field>
void OutputValue(const clsWebExcel::Definition& def, const WebExcel_OutputField& out, const Field& field,
                 std::int32_t line, std::string& value) {
    // `value` still holds the previous row's text, so each case assigns or clears it before
    // appending.
    switch (out.OutputType) {
        case OUTPUT_INPUT_FIELD:
            value = field(out.InputFieldA);
            return;
        case OUTPUT_TWO_FIELDS:
            value = field(out.InputFieldA);
            value += out.SeparatorAB;
            value += field(out.InputFieldB);
            return;
        case OUTPUT_THREE_FIELDS:
            value = field(out.InputFieldA);
            value += out.SeparatorAB;
            value += field(out.InputFieldB);
            value += out.SeparatorBC;
            value += field(out.InputFieldC);
            return;
        case OUTPUT_LINE_NUMBER:
            value = std::to_string(line);
            return;
        case OUTPUT_LOOKUP: {
            // The key is made from the field number as well as the value, since entries for
            // different input fields share one list.
            const std::string key = LookupKey(out.InputFieldA, field(out.InputFieldA));
            // Searches from the end, so the latest entry wins over an earlier one with the same
            // key. The test before the decrement lets the unsigned index stop at 0.
            for (std::size_t i = def.lookupKeys.size(); i-- > 0;)
                if (def.lookupKeys[i] == key) {
                    value = def.lookupValues[i];
                    return;
                }
            // An unknown code leaves the cell empty and does not stop the report.
            value.clear();
            return;
        }
        default:
            value.clear();
    }
}

}  // namespace

bool clsWebExcel::CreateTheFiles(win::HWND owner) {
    DebugTrace::TraceScope trace(5, "clsWebExcel : CreateTheFiles");
    // `ready` is false until the definition has been validated; nothing is opened or reset before
    // this test.
    if (!def_->ready) {
        ui::ShowMessage(kNotReady, "Quillmark", win::MB_OK);
        return false;
    }
    // Each call writes the report anew: nothing of an earlier call's rows carries over, and
    // the write's state (its workbook and page) goes when the call ends.
    run_ = std::make_unique<Writing>();
    bookFailed_ = false;
    bool done = false;
    // Errors thrown while writing end here as a message and a false result, so callers get no
    // exception for them and the clean-up below still runs.
    try {
        done = Run(owner);
    } catch (const vb::Error& error) {
        ui::ShowMessage("ERROR: " + std::to_string(error.Number()) + " - " + error.Description(), "Quillmark",
                        win::MB_OK);
    } catch (const std::exception& error) {
        ui::ShowMessage(std::string("ERROR: 5 - ") + error.what(), "Quillmark", win::MB_OK);
    }
    // Copied out before the run's state is dropped, because OnlyTheWorkbookFailed is asked after
    // this call has returned.
    bookFailed_ = run_->bookFailed;
    run_.reset();
    return done;
}

// True only after the workbook's Save returned false. By then the web page, if one was asked for,
// has been finished.
bool clsWebExcel::OnlyTheWorkbookFailed() const { return bookFailed_; }

// Makes a single pass over the input. False means that the user cancelled or the workbook was not
// saved; other failures are thrown.
bool clsWebExcel::Run(win::HWND owner) {
    std::optional<std::string> bytes = win::ReadFileBytes(def_->specs.InputFileName);
    // 53 is Visual Basic's "File not found".
    if (!bytes) throw vb::Error(53);
    run_->lineCount = 0;
    const std::vector<std::string> lines = Lib::TextLines(*bytes);
    for (const std::string& line : lines) {
        // Outputs are opened at the first line, not before the loop, so an input without lines
        // creates no file.
        if (run_->lineCount == 0) Initialize_Processing(owner, static_cast<std::int64_t>(bytes->size()));
        // Raised before the line is used, so line numbers in the report start at 1.
        ++run_->lineCount;
        bool overflow = false;
        run_->line = textutil::TrimBlanks(line);
        std::vector<std::string> fields =
            SplitInputLine(run_->line, static_cast<std::size_t>(def_->highestInput), overflow);
        // A placeholder at index 0 makes a field's number its index in `values`.
        run_->values.assign(1, std::string());
        run_->values.insert(run_->values.end(), fields.begin(), fields.end());
        // With OK the run goes on using the fields that fitted. Cancel returns before Finalize, so
        // the page is not committed and the workbook is not saved.
        if (overflow && ui::ShowMessage(kParseProblem, "Quillmark", win::MB_OKCANCEL) == win::IDCANCEL) {
            DebugTrace::TraceMsg(5, "clsWebExcel : " + run_->line, DebugTrace::DATA);
            return false;
        }
        // Must run before the row is written, because it sets the toggles that choose the row's
        // style.
        CheckForChangeInKeyFields(false);
        WriteOutRowData();
        if (run_->progress) {
            // Counts the untrimmed line plus 2 for its line break, to keep the total close to the
            // file size in bytes.
            run_->progressTotal += static_cast<std::int64_t>(line.size()) + 2;
            run_->sinceUpdate += static_cast<std::int64_t>(line.size()) + 2;
            // Moves the bar about once per hundredth of the input: for 50,000 bytes, after each
            // 500 or more.
            if (run_->sinceUpdate * 100 >= run_->inputSize) {
                run_->progress->Bar1(run_->progressTotal);
                run_->sinceUpdate = 0;
            }
            run_->progress->Pump();
        }
    }
    // Empty input counts as success although nothing was opened or written.
    if (run_->lineCount == 0) return true;
    // No later line can end the last group, so its box is closed here.
    CheckForChangeInKeyFields(true);
    Finalize_HTM_and_XLS_Processing();
    return !run_->cancelled;
}

// The page is opened first, so a path that cannot be written fails before a workbook or progress
// window exists. The headers follow once all three are in place.
void clsWebExcel::Initialize_Processing(win::HWND owner, std::int64_t inputSize) {
    DebugTrace::TraceScope trace(5, "clsWebExcel : Initialize_Processing");
    const WebExcel_Specs& s = def_->specs;
    run_->inputSize = inputSize;
    if (s.HTM_CreateFile) {
        run_->page = std::make_unique<ReportPage>(*def_);
        if (!run_->page->Open()) throw vb::Error(75, "Path/File access error: " + s.HTM_FileName);
        run_->page->Head();
    }
    if (s.XLS_CreateFile) run_->book = std::make_unique<ReportWorkbook>(*def_);
    if (s.ShowProgressBar)
        run_->progress = std::make_unique<ReportProgress>(owner, s.ProgressBarMessage, s.XLS_CreateFile, inputSize);
    if (run_->page) run_->page->Header();
    if (run_->book) run_->book->Header();
}

void clsWebExcel::CheckForChangeInKeyFields(bool lastRow) {
    if (def_->keyField == 0) return;
    Writing& w = *run_;
    const auto dataRow = [this](std::int32_t line) { return static_cast<std::int16_t>(line + def_->firstDataRow - 1); };
    const bool groupBoxes = def_->specs.XLS_CreateFile && def_->specs.XLS_BoldLinesBetweenKeys && w.book;
    if (lastRow) {
        if (groupBoxes) w.book->GroupBox(dataRow(w.groupStart), dataRow(w.lineCount));
        return;
    }
    const std::string& key = w.Value(def_->keyField);
    // Line numbers start at 1, so 0 means no group has begun. The first line only records its
    // values and toggles nothing.
    if (w.groupStart == 0) {
        w.groupStart = w.lineCount;
        w.previousKey = key;
        if (def_->subKeyField != 0) w.previousSubKey = w.Value(def_->subKeyField);
        return;
    }
    if (key != w.previousKey) {
        if (groupBoxes) w.book->GroupBox(dataRow(w.groupStart), dataRow(w.lineCount - 1));
        w.groupStart = w.lineCount;
        w.previousKey = key;
        w.keyToggle ^= 1;
        if (def_->subKeyField != 0) {
            w.previousSubKey = w.Value(def_->subKeyField);
            // Each section starts with its first sub key shade, whatever the previous section
            // ended on.
            w.subKeyToggle = 0;
        }
    } else if (def_->subKeyField != 0 && w.Value(def_->subKeyField) != w.previousSubKey) {
        w.previousSubKey = w.Value(def_->subKeyField);
        w.subKeyToggle ^= 1;
    }
}

void clsWebExcel::WriteOutRowData() {
    const WebExcel_Specs& s = def_->specs;
    Writing& w = *run_;
    std::vector<std::string>& values = w.outputs;
    // The vector is kept between rows, so its strings are reused and not allocated anew for each
    // line.
    values.resize(static_cast<std::size_t>(def_->OutputCount()));
    const auto field = [&w](std::int16_t n) -> const std::string& { return w.Value(n); };
    for (std::size_t c = 0; c < values.size(); ++c)
        OutputValue(*def_, def_->outputs[c + 1], field, w.lineCount, values[c]);
    if (w.book) {
        // Each output has its own counter because the two may use a different number of rows per
        // colour.
        const std::int16_t style = RowStyle(s.XLS_ColorByKeyField, s.XLS_ColorEveryNRows, s.XLS_NumberOfRowsPerColor,
                                            w.bookCounter, w.keyToggle, w.subKeyToggle);
        w.book->Row(static_cast<std::int16_t>(w.lineCount + def_->firstDataRow - 1), style, values);
    }
    if (w.page) {
        const std::int16_t style = RowStyle(s.HTM_ColorByKeyField, s.HTM_ColorEveryNRows, s.HTM_NumberOfRowsPerColor,
                                            w.webCounter, w.keyToggle, w.subKeyToggle);
        w.page->Row(def_->styles[static_cast<std::size_t>(style)].StyleName, values);
    }
}

// The page is finished before the workbook is saved, so a failed save leaves a completed page
// behind.
void clsWebExcel::Finalize_HTM_and_XLS_Processing() {
    DebugTrace::TraceScope trace(5, "clsWebExcel : Finalize_HTM_and_XLS_Processing");
    Writing& w = *run_;
    if (w.page && !w.page->Finish(def_->clock()))
        throw vb::Error(75, "Path/File access error: " + def_->specs.HTM_FileName);
    if (!w.book) return;
    // The progress window is optional, so the steps go through this check.
    const auto advance = [&w](int amount) {
        if (w.progress) w.progress->AddBar2(amount);
    };
    if (w.progress) w.progress->Bar2Maximum(w.book->FinishSteps());
    w.book->Format(static_cast<std::int16_t>(w.lineCount + def_->firstDataRow - 1), advance);
    // A failed save is recorded, not thrown: `cancelled` makes Run return false, and `bookFailed`
    // tells the caller which output is missing.
    if (!w.book->Save(advance)) w.cancelled = w.bookFailed = true;
}

}  // namespace Reports
