/*
 * Builds a PDF incremental update that adds link annotations, named destinations and a page mode
 * to a finished document without rewriting it. Observe follows the document's bytes as they are
 * written, counts them, and picks out the page and catalog dictionaries and the trailer line by
 * line. Afterwards Update writes new objects, repeats the changed dictionaries under their old
 * numbers, and ends with a cross-reference section that points back to the previous one. It relies
 * on the line layout of cairo's PDF output, and its result must be appended directly after the
 * observed bytes.
 */
#include "platform/gdi/pdf_update.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace win::gdi {

namespace {

// Lines longer than this are stream data, never part of the objects watched for.
constexpr std::size_t kMaxLine = 512;

std::string Format(const char* format, double a, double b, double c, double d) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

// A PDF literal string of Windows-1252 bytes.
std::string PdfString(std::string_view text) {
    // Parentheses and backslashes get a backslash, so a name such as "a)b" cannot end the string
    // early.
    std::string out = "(";
    for (const char c : text) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    return out + ")";
}

std::string Ref(int n) { return std::to_string(n) + " 0 R"; }

// The integer after `key` in the trailer lines, or -1.
long long TrailerValue(const std::vector<std::string>& lines, std::string_view key) {
    for (const std::string& line : lines) {
        // The first line with the key wins. The number ends at the first other character, so
        // "/Info 11 0 R" gives 11.
        const auto at = line.find(key);
        if (at != std::string::npos) return std::atoll(line.c_str() + at + key.size());
    }
    return -1;
}

std::string Action(const PdfLinkAnnotation& link) {
    // A launch link opens the other file at its first page: viewers refuse to launch files.
    if (link.launch) return "/A << /S /GoToR /F " + PdfString(link.file) + " /D [0 /Fit] >>";
    if (!link.file.empty()) return "/A << /S /GoToR /F " + PdfString(link.file) + " /D " + PdfString(link.dest) + " >>";
    // A link without a file names a destination in this same document.
    return "/Dest " + PdfString(link.dest);
}

// The dictionary lines without their closing ">>", with more entries and ">>" again.
std::string Extended(const std::vector<std::string>& lines, const std::string& entries) {
    std::string out;
    // Leaves out the last line, so the closing ">>" must stand on a line of its own.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) out += lines[i] + "\n";
    return out + entries + ">>\n";
}

}  // namespace

// To be called before the next page's dictionary is observed, as Line decides then whether to keep
// this one.
void PdfUpdater::KeepPage(int page) { linkedPages_.insert(page); }

const PdfUpdater::Object* PdfUpdater::KeptPage(int page) const {
    // The newest page is still in lastPage_; it moves to keptPages_ only when another page
    // follows.
    if (page == int(pageNumbers_.size())) return &lastPage_;
    const auto kept = keptPages_.find(page);
    return kept == keptPages_.end() ? nullptr : &kept->second;
}

void PdfUpdater::Observe(std::string_view bytes) {
    written_ += bytes.size();
    // The state lives in members, so a line may be split over several calls. An overlong line is
    // dropped whole, up to its newline.
    for (const char c : bytes) {
        if (c == '\n') {
            if (!longLine_) Line(line_);
            line_.clear();
            longLine_ = false;
        } else if (!longLine_) {
            line_ += c;
            if (line_.size() > kMaxLine) longLine_ = true, line_.clear();
        }
    }
}

void PdfUpdater::Line(std::string_view line) {
    if (capturing_ != nullptr) {
        if (line == "endobj") {
            capturing_ = nullptr;
            return;
        }
        capturing_->lines.emplace_back(line);
        return;
    }
    // Everything after the trailer keyword is collected, including startxref and its offset.
    if (inTrailer_) {
        trailer_.emplace_back(line);
        return;
    }
    if (line.ends_with(" 0 obj")) {
        // atoi stops at the space, so "12 0 obj" gives 12, the number of the dictionary that
        // follows.
        lastObject_ = std::atoi(std::string(line).c_str());
    } else if (line.starts_with("<< /Type /Page ") || line == "<< /Type /Page") {
        // The page before is complete, its links all taken: its dictionary is kept or let go.
        if (const int before = int(pageNumbers_.size()); linkedPages_.contains(before))
            keptPages_[before] = std::move(lastPage_);
        // Pages are numbered by order of appearance: entry 0 holds the object number of page 1.
        pageNumbers_.push_back(lastObject_);
        lastPage_ = {lastObject_, {std::string(line)}};
        capturing_ = &lastPage_;
    } else if (line == "<< /Type /Catalog") {
        catalog_ = {lastObject_, {std::string(line)}};
        capturing_ = &catalog_;
    } else if (line == "trailer") {
        inTrailer_ = true;
    }
}

std::optional<std::string> PdfUpdater::Update(const PdfAdditions& additions) const {
    const long long size = TrailerValue(trailer_, "/Size ");
    const long long info = TrailerValue(trailer_, "/Info ");
    long long previous = -1;
    for (std::size_t i = 0; i + 1 < trailer_.size(); ++i)
        if (trailer_[i] == "startxref") previous = std::atoll(trailer_[i + 1].c_str());
    // Without these the update would have nothing to link back to, so none is made and the caller
    // must treat the document as failed.
    if (size <= 0 || previous < 0 || catalog_.number == 0 || pageNumbers_.empty()) return std::nullopt;
    const int pages = int(pageNumbers_.size());

    std::string out = "\n";
    std::map<int, std::uint64_t> offsets;
    // /Size is one more than the highest object number, so it is the first free number.
    int next = int(size);
    const auto object = [&](int number, const std::string& body) {
        // Offsets count from the start of the file. With 5000 bytes written, the first object
        // begins at 5001, after the newline that opens the update.
        offsets[number] = written_ + out.size();
        out += std::to_string(number) + " 0 obj\n" + body + "endobj\n";
    };
    std::map<int, std::string> annots;  // page, from 1 -> references
    for (const PdfLinkAnnotation& link : additions.links) {
        if (link.page < 1 || link.page > pages) continue;
        const int n = next++;
        object(n, "<< /Type /Annot /Subtype /Link" +
                      Format(" /Rect [ %.2f %.2f %.2f %.2f ]", link.rect[0], link.rect[1], link.rect[2], link.rect[3]) +
                      " /Border [ 0 0 0 ] " + Action(link) + " >>\n");
        annots[link.page] += " " + Ref(n);
    }
    for (const auto& [page, refs] : annots) {
        const Object* kept = KeptPage(page);
        // The page's dictionary was let go, so its links cannot be attached.
        if (kept == nullptr) return std::nullopt;
        // Reusing the page's number makes this copy replace the old one for readers, which take
        // the newest cross-reference entry.
        object(kept->number, Extended(kept->lines, "   /Annots [" + refs + " ]\n"));
    }
    std::string catalogEntries;
    if (!additions.destinations.empty()) {
        // The name tree's keys must be sorted; a later mark of the same name wins.
        std::map<std::string, int> names;
        for (const auto& d : additions.destinations)
            if (d.page >= 1 && d.page <= pages) names[d.name] = pageNumbers_[std::size_t(d.page - 1)];
        std::string list;
        for (const auto& [name, page] : names)
            list += " " + PdfString(name) + " [ " + Ref(page) + " /XYZ null null null ]";
        const int n = next++;
        object(n, "<< /Dests << /Names [" + list + " ] >> >>\n");
        catalogEntries += "   /Names " + Ref(n) + "\n";
    }
    if (additions.useOutlines) catalogEntries += "   /PageMode /UseOutlines\n";
    object(catalog_.number, Extended(catalog_.lines, catalogEntries));

    const std::uint64_t xref = written_ + out.size();
    out += "xref\n0 1\n0000000000 65535 f \n";
    char entry[32];
    for (const auto& [number, offset] : offsets) {
        // A cross-reference entry must be exactly 20 bytes, which is why a space stands before the
        // newline.
        std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", static_cast<unsigned long long>(offset));
        // Each object gets its own subsection of one entry, so the numbers need not be
        // consecutive.
        out += std::to_string(number) + " 1\n" + entry;
    }
    out += "trailer\n<< /Size " + std::to_string(std::max<long long>(size, next)) + "\n   /Root " +
           Ref(catalog_.number) + "\n";
    if (info > 0) out += "   /Info " + Ref(int(info)) + "\n";
    // /Prev leads readers to the older table for all objects not repeated here.
    out += "   /Prev " + std::to_string(previous) + "\n>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

}  // namespace win::gdi
