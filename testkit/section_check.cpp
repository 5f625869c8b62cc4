/*
 * Cuts each section text into tags, text runs and line-break markers with SectionItems and names
 * the first place where two such lists part. SectionDifference compares the items as spelt, after
 * an optional filter over the whole text; FormDifference sends them through FormFreeItems first,
 * so that the SGML and XML spellings meet. Both check the bytes behind the closing root tag before
 * the items.
 */
#include "testkit/section_check.h"

#include <algorithm>
#include <utility>

#include "testkit/golden.h"
#include "testkit/program_runner.h"

namespace testkit {
namespace {

constexpr std::string_view kBreakTag = "<BRK/>";
constexpr char kBreakMarker = '\x14';

// Shows up to three items on each side: for `at` 5 of 10 items, 2 to 8, with 5 in double brackets.
// An `at` equal to the size shows just the last three.
std::string Shown(const std::vector<std::string>& items, std::size_t at) {
    std::string out;
    for (std::size_t i = at >= 3 ? at - 3 : 0; i < std::min(items.size(), at + 4); ++i)
        out += (i == at ? "[[" : "[") + items[i] + (i == at ? "]]" : "]");
    return out;
}

// The first difference of two item lists, readable; empty when they are equal.
std::string ItemsDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const std::size_t common = std::min(a.size(), b.size());
    // Bounded by the shorter list, or mismatch could read past the end of `b`. Lists of 4 and 6
    // items that agree so far give 4, and the unequal sizes make that a difference.
    const std::size_t at =
        static_cast<std::size_t>(std::mismatch(a.begin(), a.begin() + common, b.begin()).first - a.begin());
    if (at == common && a.size() == b.size()) return {};
    return "item " + std::to_string(at) + " was " + Shown(a, at) + " is " + Shown(b, at);
}

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// One item read without the spelling of its form.
std::string FormFree(std::string item) {
    if (item == kBreakTag) return std::string(1, kBreakMarker);
    if (item == "<BRL/>") return "\x05";
    if (item.front() == '<') {
        if (item.compare(0, 2, "<&") == 0) item.erase(1, 1);
        if (item.compare(0, 3, "</&") == 0) item.erase(2, 1);
        if (item.size() > 2 && item[item.size() - 2] == '/') item.erase(item.size() - 2, 1);
        // Quotes go before entities are decoded, so a &quot; inside an attribute value survives as
        // a character.
        item.erase(std::remove(item.begin(), item.end(), '"'), item.end());
    } else {
        std::replace(item.begin(), item.end(), '\xA0', ' ');
    }
    // The order matters: with &amp; last, "&amp;lt;" ends as the text "&lt;"; decoded first, it
    // would go on to become "<".
    static constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : kEntities) item = Replaced(item, entity, character);
    return item;
}

// The items of a section read without its form's spelling, its root tag bare; the text
// runs that stood apart only by a tag of the XML form ("<BRL/>") are one run again.
std::vector<std::string> FormFreeItems(std::string_view text) {
    std::vector<std::string> items;
    for (const std::string& spelt : SectionItems(text)) {
        std::string item = FormFree(spelt);
        const bool run = item.front() != '<' && item.front() != kBreakMarker;
        // "ab", "<BRL/>" and "cd" join into one run with byte 05 between them, just as
        // SectionItems leaves a raw byte 05 inside its run.
        if (run && !items.empty() && items.back().front() != '<' && items.back().front() != kBreakMarker)
            items.back() += item;
        else items.push_back(std::move(item));
    }
    if (!items.empty() && items.front().rfind("<SEC", 0) == 0) items.front() = "<SEC>";
    return items;
}

}  // namespace

bool IsXmlForm(std::string_view text) { return text.substr(0, 35).find("<?xml version=") != std::string_view::npos; }

std::string XmlFaults(const std::filesystem::path& file) {
    const RunResult lint = RunProgram("/usr/bin/xmllint", {"--noout", "--nonet", file.string()});
    // The exit code is part of the text, so a failure without any messages still gives a non-empty
    // result.
    return lint.exitCode == 0 ? std::string() : lint.out + lint.err + " (exit " + std::to_string(lint.exitCode) + ")";
}

std::vector<std::string> SectionItems(std::string_view text) {
    std::vector<std::string> items;
    std::size_t at = text.find("<SEC");
    if (at == std::string_view::npos) at = 0;
    std::string run;
    auto flush = [&] {
        if (!run.empty()) items.push_back(std::exchange(run, std::string()));
    };
    while (at < text.size()) {
        if (text[at] == kBreakMarker) {
            flush();
            items.emplace_back(1, kBreakMarker);
            ++at;
        } else if (text[at] == '<') {
            flush();
            // A tag without ">" runs to the last byte: find gives npos, min turns it into the last
            // index, and the loop ends after this item.
            const std::size_t close = std::min(text.find('>', at), text.size() - 1);
            items.emplace_back(text.substr(at, close + 1 - at));
            at = close + 1;
        } else {
            run += text[at++];
        }
    }
    flush();
    return items;
}

std::string Tail(std::string_view text) {
    const std::size_t end = text.rfind("</SEC>");
    return end == std::string_view::npos ? std::string() : std::string(text.substr(end + 6));
}

std::string SectionDifference(std::string_view before, std::string_view after, const Unnamed& unnamed) {
    // Compares the unfiltered texts, so `unnamed` cannot hide a changed line end.
    if (Tail(before) != Tail(after))
        return "the file ends with \"" + Tail(after) + "\", it began ending with \"" + Tail(before) + "\"";
    const std::string was = unnamed ? unnamed(before) : std::string(before);
    const std::string is = unnamed ? unnamed(after) : std::string(after);
    return ItemsDifference(SectionItems(was), SectionItems(is));
}

std::string FormDifference(std::string_view sgml, std::string_view xml) {
    if (Tail(sgml) != Tail(xml))
        return "the XML form ends with \"" + Tail(xml) + "\", the SGML form with \"" + Tail(sgml) + "\"";
    return ItemsDifference(FormFreeItems(sgml), FormFreeItems(xml));
}

std::filesystem::path DemoSectionsInTheOtherForm() { return SourcePath("testkit/fixtures/demo_in_the_other_form"); }

std::string WithoutBlocks(std::string_view text, std::string_view open, std::string_view close) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t start = text.find(open); start != std::string_view::npos; start = text.find(open, at)) {
        // The first `close` from here ends the block, so blocks do not nest. Without one the loop
        // stops, and the text from this `open` on is kept.
        const std::size_t end = text.find(close, start);
        if (end == std::string_view::npos) break;
        out.append(text.substr(at, start - at));
        at = end + close.size();
        // "x<A>y</A>\r\nz" with "<A>" and "</A>" gives "xz"; line ends in front of a block stay.
        while (at < text.size()) {
            if (text.compare(at, kBreakTag.size(), kBreakTag) == 0) at += kBreakTag.size();
            else if (text[at] == kBreakMarker || text[at] == '\r' || text[at] == '\n') ++at;
            else break;
        }
    }
    out.append(text.substr(at));
    return out;
}

}  // namespace testkit
