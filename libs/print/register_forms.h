#pragma once
// The submittal register: the items of the register data file drawn into the ruled form of
// one of three agency editions, landscape, page by page. The forms are records of the
// library's string table: rules (ROW), columns (COL) and labels (LBL) in 1/300 inch.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "libs/abi/records.h"
#include "libs/common/string_resources.h"
#include "platform/win_types.h"

namespace qmprint {

constexpr int kDretForm = 1227;
constexpr int kVoraForm = 2196;
constexpr int kBexoForm = 3194;

// The string table of the forms and the submittal descriptions.
qmcommon::StringTable RegisterStrings();

struct FormRow {
    int y, x1, x2;
    bool thick;
};
struct FormColumn {
    int x, r1, r2;
    bool thick;
};
enum class LabelKind { Vertical, Split, Wrap };
enum class LabelSize { Small, Medium, Large };
struct FormLabel {
    int row, c1, c2, dx, dy;
    std::string text;
    LabelKind kind;
    LabelSize size;
};
struct RegisterForm {
    int id = 0;
    int firstDataRow = 0, lastDataRow = 0;
    std::vector<FormRow> rows;        // at most 50
    std::vector<FormColumn> columns;  // at most 31
    std::vector<FormLabel> labels;    // at most 79; the last is the page footer
};

// Reads a form's records from the string table.
RegisterForm LoadRegisterForm(int formId, qmcommon::StringTable strings = RegisterStrings());

// The edition of the Option and Format words: its form and its data file.
struct RegisterEdition {
    int form;
    const char* dataFile;
    bool unified;  // the unified submittal numbering
};
RegisterEdition ChooseRegisterEdition(uint32_t option, uint32_t format);

// The fields of a data line: comma-separated, a quoted field keeping its commas; at most 22.
std::vector<std::string> SplitRegisterFields(std::string_view line);

// The description of submittal number n, or empty when it has none.
std::string SubmittalDescription(int n, bool unified);

// The register job: the printer context with its document started, the record and the
// printer's pattern-rectangle support.
struct RegisterJob {
    win::HDC dc = 0;
    win::HWND owner = 0;
    const PrintFormat* format = nullptr;
    bool patternRects = false;
};

// Draws the register of the data text: the last page result, or a negative code (-2 after
// a cancel).
int PrintSubmittalRegister(const RegisterJob& job, const std::string& data);

// The number of pages the data takes from `from` on (the Dret edition with the older
// numbering counts one section only).
int CountRegisterPages(const RegisterJob& job, const RegisterForm& form, const std::string& data, std::size_t from);

}  // namespace qmprint
