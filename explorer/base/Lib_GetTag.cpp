/*
 * Returns the tag at a position of a text, asking the library whether its first characters are a
 * known token before looking for the closing ">".
 */
#include "explorer/base/Lib_GetTag.h"

#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"

namespace Lib {

std::string GetTag(std::int32_t position, const std::string& text, bool nonEmpty) {
    DebugTrace::TraceScope trace(8, "Lib:GetTag");
    if (position < 1) return {};
    const std::size_t at = static_cast<std::size_t>(position) - 1;
    if (at + 4 > text.size()) return {};
    const bool longer = text[at + 1] == '/' || text[at + 1] == '&';
    // With just four characters left, substr gives those four and the lookup still runs.
    const std::string head = text.substr(at, longer ? 5 : 4);
    namespace QM = ExternalPrograms_Quillmark;
    const std::int32_t known = nonEmpty ? QM::IsNonEmptyToken_ZZ(head) : QM::IsToken_ZZ(head);
    if (known == 0) return {};
    // A known beginning without a later ">" also gives an empty result.
    const std::size_t close = text.find('>', at);
    return close == std::string::npos ? std::string() : text.substr(at, close - at + 1);
}

}  // namespace Lib
