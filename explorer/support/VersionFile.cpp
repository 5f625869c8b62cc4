/*
 * Reads the web host's version file and supplies the comparisons made on its values.
 * ReadVersionFile walks the text once from front to back, so the markers count only in their fixed
 * order, and the fields after a missing one stay unset. The versions and dates are compared or
 * reshaped as text fields split at their separators. IsVerifiableArchive finally decides from the
 * parsed address and digest whether the archive may be fetched.
 */
#include "explorer/support/VersionFile.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <vector>

#include "platform/cp1252.h"

namespace Support {

namespace {

constexpr std::string_view kMasterMarker = "RVDM: ";
constexpr std::string_view kUrlMarker = "URL: ";
constexpr std::string_view kSizeMarker = "SIZE: ";
constexpr std::string_view kDigestMarker = "SHA256: ";
constexpr std::size_t kDigestLength = 64;

// The cast keeps characters above 127 from turning negative, where they would end a token.
bool EndsToken(char c) { return c == ' ' || static_cast<unsigned char>(c) < 27; }

// The token after the marker at or after `from`; `at` gets where the marker ends.
std::optional<std::string> After(std::string_view text, std::string_view marker, std::size_t& at) {
    const std::size_t found = text.find(marker, at);
    if (found == std::string_view::npos) return std::nullopt;
    at = found + marker.size();
    return TokenAt(text, at);
}

bool IsDigest(const std::string& text) {
    if (text.size() != kDigestLength) return false;
    for (unsigned char c : text)
        if (!std::isxdigit(c)) return false;
    return true;
}

// The whole text must be a number: "12a", an empty text and a value too large for long all give
// nothing.
std::optional<long> Number(std::string_view text) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Empty fields are kept: "1..2" gives "1", "" and "2", and an empty text gives one empty part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

// The padding with zeros makes text order equal date order, as in "2024.03.07" before
// "2024.11.02". Month and day are not checked for range.
std::string Sortable(long year, long month, long day) {
    char text[32];
    std::snprintf(text, sizeof text, "%04ld.%02ld.%02ld", year, month, day);
    return text;
}

// The scheme, host and port of an address, the port completed for https.
std::optional<std::string> Origin(std::string_view url) {
    constexpr std::string_view kHttps = "https://";
    if (url.size() <= kHttps.size() || !win::EqualNoCase(url.substr(0, kHttps.size()), kHttps)) return std::nullopt;
    std::string_view rest = url.substr(kHttps.size());
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // What stands before an '@' is user information, not the host, so such an address is refused
    // rather than compared.
    if (rest.empty() || rest.find('@') != std::string_view::npos) return std::nullopt;
    std::string origin = win::LowerCase(rest);
    if (origin.find(':') == std::string::npos) origin += ":443";
    return origin;
}

}  // namespace

std::string TokenAt(std::string_view text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && !EndsToken(text[end])) ++end;
    // Both limits are clamped because substr throws when the start lies beyond the text; such a
    // position gives an empty token.
    return std::string(text.substr(std::min(from, text.size()), end - std::min(from, text.size())));
}

VersionFile ReadVersionFile(std::string_view text) {
    VersionFile file;
    file.software = TokenAt(text, 0);
    std::size_t at = 0;
    file.webDate = After(text, kMasterMarker, at);
    if (!file.webDate) return file;
    file.url = After(text, kUrlMarker, at);
    if (!file.url) return file;
    if (const auto size = After(text, kSizeMarker, at)) {
        // A size that is not a plain number, such as "1,200", becomes 0.
        file.size = static_cast<std::int32_t>(Number(*size).value_or(0));
        // The digest is looked for only after a size marker. One of the wrong length or with other
        // characters is dropped, which makes IsVerifiableArchive refuse the file.
        if (auto digest = After(text, kDigestMarker, at); digest && IsDigest(*digest))
            file.sha256 = win::LowerCase(*digest);
    }
    return file;
}

int CompareVersions(std::string_view a, std::string_view b) {
    const std::vector<std::string_view> left = Split(a, '.'), right = Split(b, '.');
    for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        // Padding with "0" makes "5.1" equal to "5.1.0". Comparing as numbers puts "5.10" after
        // "5.9", which text order would reverse.
        const std::string_view l = i < left.size() ? left[i] : "0", r = i < right.size() ? right[i] : "0";
        const auto ln = Number(l), rn = Number(r);
        int order = 0;
        if (ln && rn) order = *ln < *rn ? -1 : (*ln > *rn ? 1 : 0);
        else if (ln || rn) order = ln ? -1 : 1;
        else order = l < r ? -1 : (l > r ? 1 : 0);
        if (order != 0) return order;
    }
    return 0;
}

std::string SortableMasterDate(std::string_view value) {
    const std::vector<std::string_view> slashed = Split(value, '/');
    if (slashed.size() == 3) {
        const auto month = Number(slashed[0]), day = Number(slashed[1]), year = Number(slashed[2]);
        // A year of two digits falls in the 2000s: "3/7/05" and "3/7/2005" both give "2005.03.07".
        // Other lengths drop through to the default date.
        if (month && day && year && (slashed[2].size() == 2 || slashed[2].size() == 4))
            return Sortable(slashed[2].size() == 2 ? 2000 + *year : *year, *month, *day);
    }
    const std::vector<std::string_view> dashed = Split(value, '-');
    if (dashed.size() == 3 && dashed[0].size() == 4 && dashed[1].size() == 2 && dashed[2].size() == 2) {
        const auto year = Number(dashed[0]), month = Number(dashed[1]), day = Number(dashed[2]);
        if (year && month && day) return Sortable(*year, *month, *day);
    }
    // Sorts before any later date, so a master with an unreadable date looks old.
    return "2000.01.01";
}

std::string DisplayWebDate(std::string_view token) {
    if (token.size() < 10) return std::string(token);
    // Taken by position: "2024.03.07" gives "03/07/24", whatever the separators are.
    return std::string(token.substr(5, 2)) + "/" + std::string(token.substr(8, 2)) + "/" +
           std::string(token.substr(2, 2));
}

bool IsVerifiableArchive(const VersionFile& file, std::string_view webHost) {
    if (!file.url || !file.sha256) return false;
    for (unsigned char c : *file.url)
        if (c <= 0x20 || c == 0x7F) return false;
    // Origin accepts https alone, so a web host set to an http address makes every archive fail
    // here.
    const auto archive = Origin(*file.url), host = Origin(webHost);
    return archive && host && *archive == *host;
}

}  // namespace Support
