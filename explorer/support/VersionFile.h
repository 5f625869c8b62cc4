#pragma once
// The version file of the maker's web host: the software version as its first token, then
// after "RVDM: " the master set's web date, after "URL: " its archive address, after
// "SIZE: " the archive's size and after "SHA256: " the archive's digest. A token runs up to
// the first blank or character below 27 (NUL included).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Support {

struct VersionFile {
    std::string software;
    std::optional<std::string> webDate;  // "yyyy.mm.dd" as read
    std::optional<std::string> url;
    std::int32_t size = 0;
    std::optional<std::string> sha256;  // 64 hex digits, lower-cased
};

VersionFile ReadVersionFile(std::string_view text);

// The token at the position.
std::string TokenAt(std::string_view text, std::size_t from);

// -1, 0 or 1 as version a is older than, equal to or newer than b: fields between points
// compared as numbers (a missing field counts 0, a field that is not a number compares as
// text after the numbers).
int CompareVersions(std::string_view a, std::string_view b);

// The sortable "yyyy.mm.dd" of a Date value of the last installed master's backup file:
// M/D/YY, M/D/YYYY or yyyy-mm-dd; "2000.01.01" for anything else.
std::string SortableMasterDate(std::string_view value);

// The web date for display: mm/dd/yy of a token of at least 10 characters, else the token
// as read.
std::string DisplayWebDate(std::string_view token);

// Whether the archive can be fetched safely: https on exactly the web host's host and
// port, without blanks or controls, with a digest announced.
bool IsVerifiableArchive(const VersionFile& file, std::string_view webHost);

}  // namespace Support
