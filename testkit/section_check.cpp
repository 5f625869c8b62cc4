#include "testkit/section_check.h"

#include <algorithm>

#include "testkit/program_runner.h"

namespace testkit {
namespace {

constexpr std::string_view kBreakTag = "<BRK/>";
constexpr char kBreakMarker = '\x14';

std::string Shown(const std::vector<std::string>& items, std::size_t at) {
    std::string out;
    for (std::size_t i = at >= 3 ? at - 3 : 0; i < std::min(items.size(), at + 4); ++i)
        out += (i == at ? "[[" : "[") + items[i] + (i == at ? "]]" : "]");
    return out;
}

}  // namespace

bool IsXmlForm(std::string_view text) { return text.substr(0, 35).find("<?xml version=") != std::string_view::npos; }

std::string XmlFaults(const std::filesystem::path& file) {
    const RunResult lint = RunProgram("/usr/bin/xmllint", {"--noout", "--nonet", file.string()});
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
    if (Tail(before) != Tail(after))
        return "the file ends with \"" + Tail(after) + "\", it began ending with \"" + Tail(before) + "\"";
    const std::string was = unnamed ? unnamed(before) : std::string(before);
    const std::string is = unnamed ? unnamed(after) : std::string(after);
    const std::vector<std::string> a = SectionItems(was);
    const std::vector<std::string> b = SectionItems(is);
    const std::size_t common = std::min(a.size(), b.size());
    const std::size_t at =
        static_cast<std::size_t>(std::mismatch(a.begin(), a.begin() + common, b.begin()).first - a.begin());
    if (at == common && a.size() == b.size()) return {};
    return "item " + std::to_string(at) + " was " + Shown(a, at) + " is " + Shown(b, at);
}

std::string WithoutBlocks(std::string_view text, std::string_view open, std::string_view close) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t start = text.find(open); start != std::string_view::npos; start = text.find(open, at)) {
        const std::size_t end = text.find(close, start);
        if (end == std::string_view::npos) break;
        out.append(text.substr(at, start - at));
        at = end + close.size();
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
