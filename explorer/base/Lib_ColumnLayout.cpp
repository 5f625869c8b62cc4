/*
 * Converts column layouts between text and lists and supplies a built-in layout where the settings
 * hold none. StoredLayout reads the setting, falls back to BuiltInLayout and saves that through
 * StoreLayout; ParseColumnLayout and JoinColumnLayout translate in the two directions. The view's
 * name is the key of both tables and of the setting, and the tables are matched exactly, case
 * included.
 */
#include "explorer/base/Lib_ColumnLayout.h"

#include <cmath>
#include <limits>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/Lib_Text.h"
#include "explorer/base/Tools_SettingsStore.h"

namespace Lib {
namespace {

constexpr const char* kSection = "Columns";

struct ViewLayout {
    const char* view;
    const char* layout;
};

// These texts go through ParseColumnLayout like stored ones, so they must keep strict pairs of
// header and width.
constexpr ViewLayout kBuiltIn[] = {
    {"Masters", "Name,130,Master Title,250,Specifier,150,Date Created,100,Path to Project,170"},
    {"Jobs", "Name,130,Job Title,350,Lead Specifier,150,Date Created,100,Path to Project,170"},
    {"Sections", "Name,100,Title,300,Date Modified,100"},
    {"Files", "Name,120,Title,250,Date Modified,100"},
    {"Word Files", "Name,120,Title,250,Date Modified,100"},
    {"Processed Files", "Name,120,Title,250,Date Modified,100"},
};

struct ViewOffers {
    const char* view;
    std::vector<std::string> columns;
};

const std::vector<ViewOffers>& Offers() {
    // Built at the first call and kept, so the returned reference stays valid. A view without a
    // row here, such as "Processed Files", is offered no columns.
    static const std::vector<ViewOffers> offers{
        {"Masters", {"Master Title", "Date Created", "Path to Project", "Version"}},
        {"Jobs",
         {"Job Title", "Date Created", "Location", "Contract", "Path to Project", "Project Status", "Next Due Date"}},
        {"Sections", {"Title", "Date Modified", "Section Date", "Preparing Activity", "Specifier", "Type", "Division"}},
        {"Files", {"Title", "Date Modified", "Type"}},
        {"Word Files", {"Title", "Date Modified", "Type"}},
    };
    return offers;
}

// The width rounded; a stored number beyond what a width can hold gives 0 rather than an
// undefined conversion.
std::int32_t WidthOf(const std::string& text) {
    // In the default rounding mode halves go to the even number: 120.5 gives 120 and 121.5 gives
    // 122.
    const double width = std::nearbyint(Lib::Val(text));
    constexpr double kLimit = std::numeric_limits<std::int32_t>::max();
    return std::fabs(width) <= kLimit ? static_cast<std::int32_t>(width) : 0;
}

}  // namespace

ColumnLayout ParseColumnLayout(std::string text) {
    ColumnLayout columns;
    // Each pass takes one pair off the front. "Name,130,Title" gives Name with 130 and leaves
    // "Title", which has no comma and ends the loop.
    for (std::size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',')) {
        const std::string header = textutil::TrimBlanks(text.substr(0, comma));
        const std::size_t next = text.find(',', comma + 1);
        const std::string width =
            text.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1);
        columns.push_back({header, WidthOf(width)});
        text = next == std::string::npos ? std::string() : text.substr(next + 1);
    }
    return columns;
}

std::string JoinColumnLayout(const ColumnLayout& columns) {
    std::string text;
    for (const LayoutColumn& column : columns) {
        if (!text.empty()) text += ',';
        // Headers must be free of commas, since the parser splits at each one and nothing is
        // escaped here.
        text += column.header + ',' + std::to_string(column.width);
    }
    return text;
}

std::string BuiltInLayout(const std::string& view) {
    for (const ViewLayout& row : kBuiltIn)
        if (view == row.view) return row.layout;
    return {};
}

std::vector<std::string> OfferedColumns(const std::string& view) {
    for (const ViewOffers& row : Offers())
        if (view == row.view) return row.columns;
    return {};
}

std::string StoredLayout(const std::string& view) {
    std::string layout = Tools::QMGetSetting(Tools::kAppName, kSection, view, "");
    if (layout.empty()) {
        layout = BuiltInLayout(view);
        // For a view without a built-in layout this stores an empty text, which the next call
        // again treats as none stored.
        StoreLayout(view, layout);
    }
    return layout;
}

void StoreLayout(const std::string& view, const std::string& layout) {
    Tools::QMSaveSetting(Tools::kAppName, kSection, view, layout);
}

}  // namespace Lib
