#pragma once
// What cairo's PDF surface cannot write (links to destinations, in this file or another,
// launch links, named destinations, the page mode) added after its last byte as an
// incremental update of the file: the pages and the catalog written anew with their
// annotations and names, a cross-reference section for them and a trailer pointing back.
// The writer watches cairo's bytes as they stream by and remembers only the object number
// of each page, the dictionaries of the pages that take links, the catalog and the
// trailer: a number a page, whatever the length of the document.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace win::gdi {

struct PdfLinkAnnotation {
    int page = 1;         // from 1
    double rect[4] = {};  // PDF units: left, bottom, right, top
    std::string dest;     // named destination; empty for a launch link
    std::string file;     // another file, or empty for this one
    bool launch = false;  // opens the file at its first page instead of a destination
};

struct PdfNamedDestination {
    std::string name;
    int page = 1;
};

struct PdfAdditions {
    std::vector<PdfLinkAnnotation> links;
    std::vector<PdfNamedDestination> destinations;
    bool useOutlines = false;
    bool Empty() const { return links.empty() && destinations.empty() && !useOutlines; }
};

class PdfUpdater {
public:
    // The page (from 1) takes links: its dictionary is kept for the update. Called for the
    // page being drawn or the one just ended, before the next page's object is written.
    void KeepPage(int page);
    // Called with every chunk of the file, in order.
    void Observe(std::string_view bytes);
    // The bytes of the update; nothing when the file did not look as expected.
    std::optional<std::string> Update(const PdfAdditions& additions) const;

private:
    struct Object {
        int number = 0;
        std::vector<std::string> lines;  // the dictionary, "<<" to ">>"
    };
    void Line(std::string_view line);
    // The dictionary of a page that takes links, or none.
    const Object* KeptPage(int page) const;

    std::uint64_t written_ = 0;
    std::string line_;
    bool longLine_ = false;
    int lastObject_ = 0;
    Object* capturing_ = nullptr;
    std::vector<int> pageNumbers_;     // the object number of each page, in order
    Object lastPage_;                  // the dictionary of the last page written
    std::set<int> linkedPages_;        // the pages, from 1, that take links
    std::map<int, Object> keptPages_;  // their dictionaries, the last page's aside
    Object catalog_;
    std::vector<std::string> trailer_;
    bool inTrailer_ = false;
};

}  // namespace win::gdi
