/*
 * Plain data passed from the code that defines a report to the code that writes it. A caller fills
 * the settings and adds fields, columns, cells and boxes through clsWebExcel; the run then reads
 * them to split input lines, compute column values and pick row styles. Styles, input fields and
 * output columns are numbered from 1, which leaves 0 free to mean none. Type constants are
 * alternatives, while formatting flags are single bits that can be combined.
 */
#pragma once
// The records of the report writer clsWebExcel: the settings of one report, its styles,
// input fields, output columns, header cells and header boxes, and the constants callers
// give them.
#include <cstdint>
#include <string>

namespace Reports {

// When rows are styled, colouring by key field is tested first, then every N rows; with neither,
// each data row gets the first data style.
struct WebExcel_Specs {
    bool HTM_CreateFile = false;
    bool XLS_CreateFile = false;
    // A file that cannot be read ends the run with error 53.
    std::string InputFileName;
    std::string HTM_FileName;
    std::string XLS_FileName;
    bool HTM_DoNotOverwrite = true;
    bool XLS_DoNotOverwrite = true;
    bool XLS_UseColors = false;
    bool HTM_UseColors = false;
    bool XLS_DoNotColorRows = true;
    bool HTM_DoNotColorRows = true;
    bool XLS_ColorByKeyField = false;
    bool HTM_ColorByKeyField = false;
    bool XLS_ColorEveryNRows = false;
    bool HTM_ColorEveryNRows = false;
    std::int16_t XLS_NumberOfRowsPerColor = 3;
    std::int16_t HTM_NumberOfRowsPerColor = 3;
    bool XLS_BoldLinesBetweenKeys = false;
    bool HTM_UsePercentageWidths = false;
    float Minimum_Row_Height_For_Data_Line = 13;
    std::string XLS_BaseFontNameForReport = "Arial";
    std::string HTM_BaseFontNameForReport = "Arial";
    float XLS_BaseFontSizeForReport = 9;
    float HTM_BaseFontSizeForReport = 9;
    std::string HTM_PageTitle;
    std::string XLS_WorksheetTabName;
    std::string ProgressBarMessage;
    bool ShowProgressBar = false;
};

// The web page turns the HTM_ values into one style sheet class named StyleName.
struct WebExcel_Style {
    std::string StyleName;
    std::string HTM_FontName;
    std::int16_t HTM_FontSize = 0;
    std::string HTM_FontWeight;
    std::string HTM_VerticalAlign;
    std::string HTM_TextAlign;
    std::string HTM_BackgroundColor;
    std::int16_t XLS_FontSize = 0;
    std::string XLS_FontName;
    bool XLS_Bold = false;
    std::int16_t XLS_VerticalAlignment = 0;
    std::int16_t XLS_HorizontalAlignment = 0;
    bool XLS_WrapText = false;
    std::string XLS_Color;
};

struct WebExcel_InputField {
    std::int16_t InputFieldNumber = 0;
    std::string InputFieldName;
    std::int16_t KeyType = 0;
};

// The output type decides which inputs are read: A alone for an input field or a lookup, A and B
// for two fields, all three for three fields, and none for a line number or an empty column. The
// separators are placed between the joined values even when a value is empty.
struct WebExcel_OutputField {
    std::int16_t ColumnNumber = 0;
    std::int32_t OutputType = 0;
    std::int32_t FormattingFlags = 0;
    std::int16_t InputFieldA = 0;
    std::int16_t InputFieldB = 0;
    std::int16_t InputFieldC = 0;
    std::string SeparatorAB;
    std::string SeparatorBC;
};

struct WebExcel_Cell {
    std::int32_t StyleType = 0;
    std::string CellData;
    // Callers give the two addresses, not the row, column and span numbers below.
    std::string BeginCellAddress;
    std::string EndCellAddress;
    std::int32_t FormattingFlags = 0;
    std::int16_t BoxEntryIndex_Begin = 0;
    std::int16_t BoxEntryIndex_End = 0;
    float ColumnWidth = 0;
    std::int16_t BeginRow = 0;
    std::int16_t BeginColumn = 0;
    std::int16_t RowSpan = 0;
    std::int16_t ColumnSpan = 0;
};

// A caller creates a box by its type alone; header cells then name it by number as its beginning
// or its end.
struct WebExcel_Box {
    std::string TopLeftCellAddress;
    std::string BottomRightCellAddress;
    std::int32_t BoxType = 0;
};

// Built-in style numbers.
constexpr std::int16_t STYLE_REPORT_HEADER = 1;
constexpr std::int16_t STYLE_ROW_HEADER_LABEL = 2;
constexpr std::int16_t STYLE_ROW_HEADER_DATA = 3;
constexpr std::int16_t STYLE_COLUMN_GROUP_HEADER = 4;
constexpr std::int16_t STYLE_COLUMN_HEADER = 5;
// The run adds 0 to 3 to this number for the key and sub key shades, so styles 6 to 9 must stay
// consecutive.
constexpr std::int16_t STYLE_DATA_ROW_1_A = 6;
constexpr std::int16_t STYLE_DATA_ROW_2_A = 8;

// Key types of an input field.
constexpr std::int16_t NO_KEY = 0;
constexpr std::int16_t KEY = 1;
// Compared only while the KEY value stays the same; a new KEY value restarts the sub key shade.
constexpr std::int16_t SUB_KEY = 2;

// Output types.
constexpr std::int32_t OUTPUT_INPUT_FIELD = 1;
constexpr std::int32_t OUTPUT_TWO_FIELDS = 2;
constexpr std::int32_t OUTPUT_THREE_FIELDS = 3;
constexpr std::int32_t OUTPUT_LINE_NUMBER = 4;
constexpr std::int32_t OUTPUT_EMPTY = 5;
// When two entries share a key, the one added last is used.
constexpr std::int32_t OUTPUT_LOOKUP = 6;

// Output formatting flags.
constexpr std::int32_t DATE_MM_DD_YY = 1;
constexpr std::int32_t DO_NOT_TREAT_AS_NUMBER = 4;
// Should several justify flags be set, the web page takes left first, then center, then right.
constexpr std::int32_t RIGHT_JUSTIFY = 8;
constexpr std::int32_t CENTER_JUSTIFY = 16;
constexpr std::int32_t LEFT_JUSTIFY = 32;
constexpr std::int32_t NUMBER_COMMAS_YES_DECIMALS_NO = 64;
constexpr std::int32_t FREEZE_PANES_HERE = 128;
constexpr std::int32_t HIDE_COLUMN = 256;

// Header cell flags.
constexpr std::int32_t THIN_BOX = 1;
constexpr std::int32_t MEDIUM_BOX = 2;

// Header box types: only a medium box is drawn.
constexpr std::int32_t BOX_MEDIUM = 2;

}  // namespace Reports
