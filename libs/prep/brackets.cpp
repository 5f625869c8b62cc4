// The bracket verification of a section: in a job the brackets left in each subpart, in a
// master the balance of the brackets of the title, the Parts and their subparts.
#include <cstring>
#include <string>
#include <vector>

#include "libs/common/format.h"
#include "libs/prep/progress.h"
#include "libs/prep/region_mask.h"
#include "libs/prep/reports.h"
#include "libs/prep/tag_fields.h"
#include "libs/prep/tag_strip.h"
#include "libs/prep/tag_table.h"
#include "libs/prep/tagged_writer.h"

namespace qmprep {
namespace {

constexpr const char* kPlaceholderTitle = "[Enter Appropriate Subpart Title Here]";
constexpr int kMasterParts = 3;
constexpr std::size_t kLabelLength = 13;

bool IsBracket(char c) { return c == '[' || c == ']'; }

// The first bracket in [from, to), or null.
const char* FindBracket(const char* from, const char* to) {
    for (const char* at = from; at < to && *at != '\0'; ++at)
        if (IsBracket(*at)) return at;
    return nullptr;
}

const char* End(const char* text) { return text + std::strlen(text); }

void JobBrackets(std::FILE* stream, const char* name, IndexView index, bool& wrote) {
    for (std::size_t i = 0; i + 1 < index.size(); ++i) {
        int count = 0;
        for (const char* at = index[i].position; at < index[i + 1].position; ++at) count += IsBracket(*at) ? 1 : 0;
        if (count == 0) continue;
        char title[301] = {};
        GetWord(const_cast<char*>(index[i].position), title, "<TTL>", "</TTL>", "<SPT>", 300, 0, 0);
        const std::string number = qmcommon::Format("%d", count);
        if (std::strstr(title, kPlaceholderTitle) != nullptr)
            WriteTagged(stream,
                        "<TXT><SRF>%s</SRF><LST><ITM>%s<LST><LST>%8s     %s</LST></LST></ITM></LST></TXT>\x14\n", name,
                        index[i].label, number, "Subpart found without title");
        else
            WriteTagged(stream, "<TXT><SRF>%s</SRF><LST><ITM>%s<LST><LST>%8s</LST></LST></ITM></LST></TXT>\x14\n", name,
                        index[i].label, number);
        wrote = true;
    }
}

// A unit of a master's Part: the Part itself or one subpart, with its bracket count.
struct Unit {
    std::string label;
    int count = 0;
    bool broken = false;
};

void Count(Unit& unit, char c) {
    if (unit.broken) return;
    unit.count += c == '[' ? 1 : -1;
    if (unit.count < 0) unit.broken = true;
}

// Counts the brackets of one Part (from its "<PRT>" to `end`) by unit; the units in the
// order they begin.
std::vector<Unit> PartUnits(const char* part, const char* end, int partNumber) {
    std::vector<Unit> units{{qmcommon::Format("PART %d", partNumber)}};
    std::vector<std::size_t> open{0};
    std::vector<int> ordinals{0};
    for (const char* at = part; at < end && *at != '\0'; ++at) {
        if (std::strncmp(at, "<SPT>", 5) == 0) {
            ++ordinals.back();
            std::string label = std::to_string(partNumber);
            for (int ordinal : ordinals) label += "." + std::to_string(ordinal);
            units.push_back({label.substr(0, kLabelLength)});
            open.push_back(units.size() - 1);
            ordinals.push_back(0);
        } else if (std::strncmp(at, "</SPT>", 6) == 0 && open.size() > 1) {
            open.pop_back();
            ordinals.pop_back();
        } else if (IsBracket(*at)) {
            Count(units[open.back()], *at);
        }
    }
    return units;
}

void Line(std::FILE* stream, const char* name, const char* what, bool& wrote) {
    WriteTagged(stream, "<TXT><SRF>%s</SRF><LST><ITM>%s</ITM></LST></TXT>\x14\n", name, what);
    wrote = true;
}

void MasterParts(std::FILE* stream, const char* text, const char* name, bool& wrote) {
    const char* sectionEnd = std::strstr(text, "</SEC>");
    const char* from = text;
    for (int part = 1; part <= kMasterParts; ++part) {
        const char* start = std::strstr(from, "<PRT>");
        if (start == nullptr && part == 1) {
            Line(stream, name, "No Part tags found", wrote);
            return;
        }
        if (start == nullptr) break;
        if (part == 1 && FindBracket(text, End(text)) == nullptr) return;
        if (FindBracket(from, start) != nullptr) {
            WriteTagged(
                stream,
                "<TXT><SRF>%s</SRF><LST><ITM>PART %-2.2s - Misplaced bracket before Part</ITM></LST></TXT>\x14\n", name,
                std::to_string(part));
            wrote = true;
        }
        const char* close = std::strstr(start, "</PRT>");
        if (close == nullptr) {
            if (FindBracket(start, sectionEnd) != nullptr)
                Line(stream, name, "Misplaced bracket after last Part", wrote);
            return;
        }
        for (const Unit& unit : PartUnits(start, close, part)) {
            if (!unit.broken && unit.count == 0) continue;
            WriteTagged(
                stream,
                "<TXT><SRF>%s</SRF><LST><ITM>%s<TXT><ITM>Missing %s bracket</ITM></TXT></ITM></LST></TXT>\x14\n", name,
                unit.label, unit.broken ? "begin" : "end");
            wrote = true;
        }
        from = close + 6;
    }
    if (FindBracket(from, sectionEnd) != nullptr) Line(stream, name, "Misplaced bracket after last Part", wrote);
}

void MasterBrackets(std::FILE* stream, char* text, const char* name, bool& wrote) {
    if (std::strstr(text, "</SEC>") == nullptr) {
        Line(stream, name, "No end Section tag found", wrote);
        return;
    }
    char title[401] = {};
    if (GetWord(text, title, "<STL>", "</STL>", "<PRT>", 400, 0, 0) != nullptr) {
        int sum = 0;
        for (const char* at = title; *at != '\0' && sum >= 0; ++at)
            if (IsBracket(*at)) sum += *at == '[' ? 1 : -1;
        if (sum != 0) {
            WriteTagged(stream,
                        "<TXT><SRF>%s</SRF><LST><ITM>Section title is missing %s bracket</ITM></LST></TXT>\x14\n", name,
                        sum < 0 ? "a begin" : "an end");
            wrote = true;
        }
    }
    MaskRegion(text, "<STL>", "</STL>");
    MasterParts(stream, text, name, wrote);
    UnmaskRegion(text, "<STL>", "</STL>");
}

}  // namespace

void VerifyBrackets(char* text, const char* name, bool isJob, IndexView index) {
    SetProgressText(kProgressReport, "Bracket Verification");
    std::FILE* stream = OpenReport("BRKTVER.RPT");
    if (stream == nullptr) return;
    bool wrote = false;
    if (isJob) JobBrackets(stream, name, index, wrote);
    else MasterBrackets(stream, text, name, wrote);
    if (wrote) {
        WriteTagged(stream, "\x14\n");
        Findings().bracketErrorsFound = true;
    }
    std::fclose(stream);
}

}  // namespace qmprep
