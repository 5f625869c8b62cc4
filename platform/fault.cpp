/*
 * Counts the hits on named points and tells the caller when one is due to fail. One table behind a
 * mutex holds the armed points; the first call that arms or fires reads QM_FAULT into it, unless
 * Clear came before.
 */
#include "platform/fault.h"

#include <csignal>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace win::fault {

namespace {

struct Point {
    // Hits still to come, the firing one included; not used when always is set.
    int remaining;
    bool crash;
    bool always = false;
};

struct Points {
    std::mutex mutex;
    std::map<std::string, Point, std::less<>> armed;
    bool loaded = false;
};

Points& ThePoints() {
    static Points p;
    return p;
}

// Reads QM_FAULT once: "name[:N[:exit]]" entries separated by commas.
void LoadFromEnvironment(Points& p) {
    if (p.loaded) return;
    p.loaded = true;
    const char* env = std::getenv("QM_FAULT");
    if (env == nullptr) return;
    std::string spec = env;
    std::size_t start = 0;
    while (start <= spec.size()) {
        std::size_t end = spec.find(',', start);
        if (end == std::string::npos) end = spec.size();
        std::string item = spec.substr(start, end - start);
        start = end + 1;
        if (item.empty()) continue;
        // "save:3:exit" has its colons at 4 and 6: name "save", count 3, crash. A count that is
        // missing, no number or below 1 becomes 1.
        std::size_t c1 = item.find(':');
        std::string name = item.substr(0, c1);
        int n = 1;
        bool crash = false;
        if (c1 != std::string::npos) {
            std::size_t c2 = item.find(':', c1 + 1);
            n = std::atoi(item.substr(c1 + 1, c2 - c1 - 1).c_str());
            crash = c2 != std::string::npos && item.substr(c2 + 1) == "exit";
        }
        p.armed[name] = Point{n < 1 ? 1 : n, crash};
    }
}

}  // namespace

void Arm(std::string_view point, int n) {
    Points& p = ThePoints();
    std::lock_guard lock(p.mutex);
    // The environment is read first, so that a later load cannot replace what is armed here.
    LoadFromEnvironment(p);
    p.armed[std::string(point)] = Point{n < 1 ? 1 : n, false};
}

void ArmAlways(std::string_view point) {
    Points& p = ThePoints();
    std::lock_guard lock(p.mutex);
    LoadFromEnvironment(p);
    p.armed[std::string(point)] = Point{1, false, true};
}

void Clear() {
    Points& p = ThePoints();
    std::lock_guard lock(p.mutex);
    // Keeps a later call from arming the environment's points after all.
    p.loaded = true;
    p.armed.clear();
}

bool Fire(std::string_view point) {
    Points& p = ThePoints();
    std::lock_guard lock(p.mutex);
    LoadFromEnvironment(p);
    auto it = p.armed.find(point);
    if (it == p.armed.end()) return false;
    if (it->second.always) return true;
    // With a count of 3, two hits give false and the third fires; the point is then erased and
    // stays quiet.
    if (--it->second.remaining > 0) return false;
    bool crash = it->second.crash;
    p.armed.erase(it);
    // SIGKILL cannot be caught and runs no destructors or exit handlers, so unflushed output is
    // lost as in a crash.
    if (crash) std::raise(SIGKILL);
    return true;
}

}  // namespace win::fault
