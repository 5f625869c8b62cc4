#include "libs/prep/submittal_register_report.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "libs/prep/prep_settings.h"
#include "libs/prep/tagged_writer.h"
#include "platform/state.h"

namespace qmprep {
namespace {

// Counts numbered lines, not printed ones: a rule follows each, so a full page has 40 lines
// between its head and its notes.
constexpr int32_t kLinesPerPage = 20;
// Must agree with the %-32.32s name fields in WriteRegisterItemLine; a larger value here would let
// the format cut off text that NameParts counted as fitting.
constexpr std::size_t kNameWidth = 32;
constexpr const char* kBlankColumn = "   ";

// The head's column titles, between its rules.
constexpr const char* kColumnTitles[] = {
    "          |                                   |          |        |        |       |         "
    "|",
    "          |    SD NO, AND TYPE OF SUBMITTAL   |          |        |        |       |         "
    "|",
    "          |                                   |          |        |        |       |         "
    "|",
    "          |                                   |          |CLASSIF/|        |       |         "
    "|",
    "  SPEC    |                                   |   SPEC   |  APPR  |  GOVT  | TRANS | PLANNED "
    "|",
    " SECTION  |                                   |   PARA   |   BY   | OR A/E "
    "|CONTROL|SUBMITTAL|",
    "   NO.    |          MATERIAL OR PRODUCT      |    NO.   |   CO   |REVIEWER|  NO.  |  DATE   "
    "|",
    "          |                                   |          |   *    |        |       |         "
    "|",
};
constexpr const char* kColumnLetters =
    "    (a)   |                 (b)               |    (c)   |  (d)   |  (e)   |  (f)  |   (g)   "
    "|";

// Where the next line goes, not where the last one went. Between calls the line stays within 1 and
// 20, and 1 means that the page has no head yet.
struct PageState {
    int32_t line = 1;
    int32_t page = 1;
};

PageState& Page() {
    static PageState state;
    static const win::ModuleState reset([] { state = {}; });
    return state;
}

void WriteLine(std::FILE* stream, const std::string& text) { WriteTagged(stream, "%s\x14\n", text); }

// The seven columns are 10, 35, 10, 8, 8, 7 and 9 characters wide with a bar after each, which
// makes 94.
void WriteRule(std::FILE* stream) { WriteLine(stream, std::string(94, '-')); }

void WriteRegisterHead(std::FILE* stream) {
    WriteTagged(stream,
                "Page %2d of ____                                                   SUBMITTAL "
                "REGISTER (PART A)\x14\n",
                Page().page);
    WriteRule(stream);
    WriteTagged(stream, "Contract Number: %-16.16s | Project Title: %-41.41s |\x14\n", "", "");
    WriteRule(stream);
    for (const char* line : kColumnTitles) WriteLine(stream, line);
    WriteRule(stream);
    WriteLine(stream, kColumnLetters);
    WriteRule(stream);
}

void WriteNotes(std::FILE* stream) {
    WriteTagged(stream,
                "\x14\n        * Bexo Notes:              * VORA Notes:                  * Dret "
                "Notes:               \x14\n");
    WriteLine(stream,
              "          Approved by:               Approved by:                   Classification: "
              "          ");
    WriteLine(stream,
              "           G: Contracting Officer     Blank: Contracting Officer     GA: Gov't "
              "Approval       ");
    WriteLine(stream,
              "           Blank: CQC Manager                                        FIO: For "
              "Information Only");
}

void EndPage(std::FILE* stream) {
    WriteNotes(stream);
    WriteTagged(stream, "%s\n", Flags().xmlForm != 0 ? "<PGE/>" : "<PGE>");
    ++Page().page;
    Page().line = 1;
}

// One numbered line and its rule: the page head before the first line of a page, the foot
// after its last.
template <class Write>
void WriteNumbered(std::FILE* stream, Write&& write) {
    if (Page().line == 1) WriteRegisterHead(stream);
    write(Page().line);
    WriteRule(stream);
    // The count goes from 20 to 21 right after the last line, so the notes follow at once instead
    // of waiting for another entry.
    if (++Page().line > kLinesPerPage) EndPage(stream);
}

// The name cut for its lines: a line ends at the last blank among the 2nd to 33rd
// characters, or at the first blank after the 33rd (the blank is dropped).
std::vector<std::string> NameParts(const std::string& name) {
    std::vector<std::string> parts;
    std::string rest = name;
    // The body runs at least once, so an empty name still gives one empty part and its entry still
    // gets a line.
    do {
        if (rest.size() <= kNameWidth) {
            parts.push_back(rest);
            break;
        }
        // The search covers indexes 0 to 32: a blank at index 32 leaves a part of exactly 32
        // characters.
        std::size_t cut = rest.find_last_of(' ', kNameWidth);
        // A blank at index 0 would give an empty part, so it counts as no blank at all.
        if (cut == 0 || cut == std::string::npos) cut = rest.find(' ', kNameWidth + 1);
        parts.push_back(rest.substr(0, cut));
        rest = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
    } while (!rest.empty());
    return parts;
}

}  // namespace

void StartRegisterPages() { Page() = {}; }

void WriteRegisterGroupLine(std::FILE* stream, const char* section, const std::string& heading,
                            const std::string& article) {
    WriteNumbered(stream, [&](int32_t line) {
        // The heading is cut to 34 characters, not wrapped like an item name; the group itself has
        // no classification, so that column gets blanks.
        WriteTagged(stream, "%2d) %-5.5s | %-34.34s| %-7.7s  |  %-3.3s   |        |       |         |\x14\n", line,
                    section, heading, article, kBlankColumn);
    });
}

void WriteRegisterItemLine(std::FILE* stream, const std::string& name, const std::string& paragraph,
                           const std::optional<std::string>& classification,
                           const std::optional<std::string>& approver) {
    const std::vector<std::string> parts = NameParts(name);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        WriteNumbered(stream, [&](int32_t line) {
            // Only the first part carries the paragraph, classification and approver; the later
            // parts are indented one more character and leave those columns empty.
            if (i == 0)
                WriteTagged(stream,
                            "%2d)       |  %-32.32s | %-7.7s  |  %-3.3s   |  %-4.4s  |       |     "
                            "    |\x14\n",
                            line, parts[i], paragraph, classification.value_or(kBlankColumn),
                            approver.value_or(kBlankColumn));
            else
                WriteTagged(stream,
                            "%2d)       |   %-32.32s                                               "
                            " |\x14\n",
                            line, parts[i]);
        });
    }
}

void WriteRegisterItems(std::FILE* stream, const std::deque<SubmittalItem>& items) {
    for (const SubmittalItem& item : items) {
        if (item.citations.empty())
            WriteRegisterItemLine(stream, item.name, kBlankColumn, item.classification, item.approver);
        for (const SubmittalCitation& citation : item.citations) {
            // Classification and approver are taken as a pair: a citation with its own
            // classification and no approver prints a blank approver, not the item's.
            const bool own = citation.classification.has_value();
            WriteRegisterItemLine(stream, item.name, citation.subpart,
                                  own ? citation.classification : item.classification,
                                  own ? citation.approver : item.approver);
        }
    }
}

void FillRegisterPage(std::FILE* stream) {
    for (int32_t line = Page().line; line <= kLinesPerPage; ++line) {
        WriteTagged(stream, "%2d)       |  %-32.32s |          |        |        |       |         |\x14\n", line, " ");
        WriteRule(stream);
    }
    WriteNotes(stream);
}

}  // namespace qmprep
