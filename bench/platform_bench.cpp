// Measures the layer's read caches on the sizes a 700-section master brings: 10,000 key
// reads from a settings file of 700 sections and 10,000 lookups of mixed-case paths into
// a folder of 700 section files. Each is timed with the caches off (the anchor) and on,
// in one run, in a private world of its own (HOME, XDG folders and TMPDIR in a temporary
// folder), and printed as calls per second with the ratio.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_world.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/read_cache.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSections = 700;
constexpr int kKeysPerSection = 6;
constexpr int kCalls = 10000;

const char* const kKeys[kKeysPerSection] = {"Title", "Status", "Edited", "Pages", "Owner", "Notes"};

std::string SectionNumber(int i) {
    const unsigned n = static_cast<unsigned>(i) % 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%02u %02u %02u", 1 + n / 100, n / 10 % 10 * 10, n % 10 * 10);
    return text;
}

using bench::World;

void WriteMasterIni(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    for (int s = 0; s < kSections; ++s) {
        out << "[" << SectionNumber(s) << "]\r\n";
        for (int k = 0; k < kKeysPerSection; ++k) out << kKeys[k] << "=value " << s << "." << k << "\r\n";
        out << "\r\n";
    }
}

void WriteSectionFiles(const fs::path& folder) {
    fs::create_directories(folder);
    for (int s = 0; s < kSections; ++s) std::ofstream(folder / (SectionNumber(s) + ".sec")) << "<SEC>";
}

double CallsPerSecond(const std::function<void(int)>& call) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i) call(i);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return kCalls / spent.count();
}

// Times the call with the caches off and on; false when the two gave other answers.
bool Measure(const char* what, const std::function<std::string(int)>& call) {
    std::vector<std::string> anchor(kCalls), cached(kCalls);
    win::SetReadCaching(false);
    const double off = CallsPerSecond([&](int i) { anchor[i] = call(i); });
    win::SetReadCaching(true);
    const double on = CallsPerSecond([&](int i) { cached[i] = call(i); });
    std::printf("%-44s uncached %10.0f calls/s   cached %10.0f calls/s   ratio %7.1f\n", what, off, on, on / off);
    return anchor == cached;
}

std::string ReadKey(int i) {
    const int s = (i * 7919) % kSections;
    char value[64] = {};
    win::GetPrivateProfileString(SectionNumber(s).c_str(), kKeys[i % kKeysPerSection], "", value, sizeof value,
                                 "C:\\QMSGML\\Masters\\DEMO\\QuillSGML.ini");
    return value;
}

// Every component in another case than on the disk, so each needs its folder's names.
std::string LookUp(int i) {
    const std::string name = SectionNumber((i * 7919) % kSections) + (i % 2 == 0 ? ".SEC" : ".Sec");
    return win::HostPath("c:\\qmsgml\\JOBS\\hospital\\PULLDATA\\" + name).string();
}

}  // namespace

int main() {
    World world;
    WriteMasterIni(world.DriveC() / "QMSGML" / "Masters" / "DEMO" / "QuillSGML.ini");
    WriteSectionFiles(world.DriveC() / "QMSGML" / "Jobs" / "HOSPITAL" / "pulldata");
    // The caches trust only stamps older than the kernel's clock tick.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    bool same = Measure("INI key reads (700 sections, 10000 keys)", ReadKey);
    same = Measure("Path lookups (10000 mixed-case paths)", LookUp) && same;
    if (!same) std::printf("the cached answers differ from the uncached ones\n");
    return same ? 0 : 1;
}
