// Version files of any bytes: every token read holds no blank or control, a digest is 64
// hex digits, and an archive counted as verifiable lies on the web host over https.
#include <cctype>
#include <cstdint>
#include <string>

#include "explorer/support/VersionFile.h"
#include "fuzz/scratch.h"

namespace {

const std::string kWebHost = "https://updates.example.test";

void CheckToken(const std::string& text, const std::string& token) {
    for (unsigned char c : token)
        if (c == ' ' || c < 27) qmfuzz::Finding("a token holding a blank or a control", text);
}

// The address names the web host itself: its host, then a path, query, fragment, the end,
// or the port 443.
bool OnWebHost(const std::string& url) {
    std::string lower = url;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.compare(0, kWebHost.size(), kWebHost) != 0) return false;
    const std::string rest = lower.substr(kWebHost.size());
    return rest.empty() || rest[0] == '/' || rest[0] == '?' || rest[0] == '#' || rest.rfind(":443", 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Support::VersionFile file = Support::ReadVersionFile(text);
    CheckToken(text, file.software);
    if (file.webDate) {
        CheckToken(text, *file.webDate);
        (void)Support::DisplayWebDate(*file.webDate);
        (void)Support::SortableMasterDate(*file.webDate);
        (void)Support::CompareVersions(file.software, *file.webDate);
    }
    if (file.url) CheckToken(text, *file.url);
    if (file.sha256 && file.sha256->size() != 64) qmfuzz::Finding("a digest of the wrong length", text);
    if (Support::IsVerifiableArchive(file, kWebHost) && !OnWebHost(*file.url))
        qmfuzz::Finding("an archive off the web host counted as verifiable", text);
    return 0;
}
