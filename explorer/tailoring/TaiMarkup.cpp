/*
 * Finds the option names in tailoring start tags and counts them over a section. GetTailorOptions
 * reads and checks a file, then GatherTailorOptions walks its text from tag to tag;
 * ParseTaiTagForOptions splits each list that FindTaiList locates, and MergeTiaOptions adds the
 * names to the caller's collection. That collection is never cleared here, so counts add up over
 * several calls.
 */
#include "explorer/tailoring/TaiMarkup.h"

#include <cstring>

#include "explorer/base/FileIO.h"
#include "explorer/base/FileIO_DocumentKind.h"
#include "explorer/base/FileIO_TaggedText.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "platform/vb_error.h"

namespace Tailoring {

namespace {

constexpr std::size_t kMaxTagSpan = 200;
constexpr std::size_t kMinListOffset = 9;  // the length of "<TAI OPT="

// Entities back into characters through the print-preparation library, which works in
// place on the buffer, which ends at its first NUL.
std::string ConvertEntities(const std::string& text) {
    if (text.find('&') == std::string::npos && text.find('<') == std::string::npos) return text;
    std::string buffer = text;
    ExternalPrograms_Quillmark::ConvertXMLEntities_ZZ(buffer, 0);
    return buffer.substr(0, std::strlen(buffer.c_str()));
}

}  // namespace

std::optional<TaiList> FindTaiList(const std::string& text, std::size_t at) {
    const std::size_t close = text.find('>', at);
    // The limit keeps a tag with no ">" of its own from running on to one far off in the text.
    if (close == std::string::npos || close - at >= kMaxTagSpan) return std::nullopt;
    const std::size_t equals = text.find('=', at);
    if (equals == std::string::npos || equals > close) return std::nullopt;
    TaiList list{.listStart = equals + 1, .close = close};
    // In <TAI OPT="A,B"> the "=" is at 8, the quote at 9 is skipped, and the list runs from 10 up
    // to the ">" at 14. The closing quote stays in the last item.
    while (list.listStart < close && (text[list.listStart] == '"' || text[list.listStart] == ' ')) {
        list.quoted = list.quoted || text[list.listStart] == '"';
        ++list.listStart;
    }
    if (list.listStart - at < kMinListOffset) return std::nullopt;
    return list;
}

std::string TrimQuotesCvtEnts(const std::string& item) {
    // Cutting at a NUL before the quotes go gives the same name as cutting after them.
    std::string name = Print::MyTrim(item);
    // The emptiness test is repeated because an item of one lone quote is empty after the first
    // removal.
    if (!name.empty() && name.front() == '"') name.erase(0, 1);
    if (!name.empty() && name.back() == '"') name.pop_back();
    return Print::MyTrim(ConvertEntities(name));
}

std::vector<std::string> ParseTaiTagForOptions(std::size_t at, const std::string& text) {
    std::vector<std::string> names;
    const std::optional<TaiList> list = FindTaiList(text, at);
    if (!list) return names;
    std::size_t start = list->listStart;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // Without a further comma find gives npos, the largest value, so the item ends at the
        // tag's ">"; a comma in later text is ignored the same way.
        const std::size_t end = comma < list->close ? comma : list->close;
        std::string name = TrimQuotesCvtEnts(text.substr(start, end - start));
        if (!name.empty()) names.push_back(std::move(name));
        if (end == list->close) break;
        start = end + 1;
    }
    return names;
}

void MergeTiaOptions(SortCollection& options, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        // Names are added one by one, so a name repeated within one tag is found on its second
        // turn and counts twice.
        const std::int16_t held = options.Match(name, false);
        if (held > 0) {
            auto record = options.ItemAs<SOTaiOptRec>(held);
            record->Count(static_cast<std::int16_t>(record->Count() + 1));
            continue;
        }
        auto record = std::dynamic_pointer_cast<SOTaiOptRec>(options.Add(name, 3));
        record->Count(1);
    }
}

void GatherTailorOptions(const std::string& text, SortCollection& options) {
    // The search resumes one character on, so a rejected tag adds nothing and does not stop the
    // scan.
    for (std::size_t at = text.find(kTaiStart); at != std::string::npos; at = text.find(kTaiStart, at + 1))
        MergeTiaOptions(options, ParseTaiTagForOptions(at, text));
}

void GetTailorOptions(const std::string& path, SortCollection& options) {
    DebugTrace::TraceScope trace(3, "frmTailorProject:Function GetTailorOptions");
    try {
        if (!Lib::ExistsFile(path)) return;
        const std::string text = FileIO::GetFileBuf(path, false);
        // The head is the text's own, not read from the file a second time.
        std::string head = FileIO::HeadOf(text);
        if (text.empty() || FileIO::IsQMSGMLSec(path, "", head) == 0) return;
        GatherTailorOptions(text, options);
    } catch (const vb::Error& error) {
        // The error is stored first because MyErr receives only the text. Exceptions of other
        // types pass on to the caller.
        vb::Err().SetFrom(error);
        Lib::MyErr(" while attempting to read tailoring options from  " + path);
    }
}

}  // namespace Tailoring
