#include "platform/folder_cache.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/state.h"
#include "platform/text.h"

namespace win {

namespace fs = std::filesystem;

namespace {

// A folder's entries by their folded Windows-1252 names, each with its host names in byte
// order, with what showed the folder unchanged when it was listed. A listing the layer has
// since brought up to date with its own changes is not yet verified: outside a read run it
// is trusted only while the folder's stamp is too recent to be settled, then listed again.
// `run` is the read run that trusts it without a stamp; `version` changes with its names.
struct Listing {
    FileStamp stamp;
    std::uint64_t nameChanges = 0;
    std::uint64_t run = 0;
    std::uint64_t version = 0;
    bool verified = true;
    bool programFolder = false;
    std::unordered_map<std::string, std::vector<std::string>> byFolded;
    std::vector<std::string> workFiles;  // writers' temporary files, by host name

    void Add(std::string_view entry) {
        auto& names = byFolded[FoldCase(Utf8ToCp1252(entry))];
        auto at = std::lower_bound(names.begin(), names.end(), entry);
        if (at != names.end() && *at == entry) return;
        names.emplace(at, entry);
        if (WorkFileOwner(entry) != 0) workFiles.emplace_back(entry);
    }
    void Remove(const std::string& entry) {
        auto it = byFolded.find(FoldCase(Utf8ToCp1252(entry)));
        if (it == byFolded.end()) return;
        std::erase(it->second, entry);
        if (it->second.empty()) byFolded.erase(it);
        std::erase(workFiles, entry);
    }
};

// The host folder a Windows folder path resolved to, and the folders (with the versions of
// their listings) where a component was matched by its folded name: a new exact name
// there would change the answer. `run` is the read run that trusts it unchecked.
struct Resolution {
    std::string host;
    std::vector<std::pair<std::string, std::uint64_t>> foldedIn;
    std::uint64_t run = 0;
};

// The listings by host folder, the resolutions by folded Windows folder path, and the
// stamps folders had just after the layer's own last change to them, which show a folder
// too recently changed to be settled as changed by this process alone.
struct FolderCache {
    static constexpr std::size_t kEntries = 512;
    std::mutex mutex;
    std::unordered_map<std::string, Listing> listings;
    std::unordered_map<std::string, FileStamp> ownStamps;
    std::unordered_map<std::string, Resolution> resolutions;
    std::uint64_t versions = 0;

    Listing* Find(const std::string& folder) {
        auto it = listings.find(folder);
        return it == listings.end() ? nullptr : &it->second;
    }
    std::uint64_t Keep(const std::string& folder, Listing listing) {
        if (listings.size() >= kEntries) {
            listings.clear();
            resolutions.clear();
        }
        listing.version = ++versions;
        return listings.insert_or_assign(folder, std::move(listing)).first->second.version;
    }
    void Changed(Listing& listing) { listing.version = ++versions; }
    void NoteOwnStamp(const std::string& folder, const FileStamp& stamp) {
        if (ownStamps.size() >= kEntries) ownStamps.clear();
        ownStamps.insert_or_assign(folder, stamp);
    }
    bool LastChangedHere(const std::string& folder, const FileStamp& stamp) const {
        auto it = ownStamps.find(folder);
        return it != ownStamps.end() && it->second == stamp;
    }
    void KeepResolution(const std::string& key, Resolution resolution) {
        if (resolutions.size() >= kEntries) resolutions.clear();
        resolutions.insert_or_assign(key, std::move(resolution));
    }
};

FolderCache& TheCache() {
    static FolderCache cache;
    return cache;
}

const bool kRegistered = [] {
    RegisterStateReset(ForgetFolders);
    return true;
}();

// A name in a host folder, as path's "/" appends it: one separator between them.
std::string HostChild(const std::string& folder, std::string_view name) {
    std::string child;
    child.reserve(folder.size() + 1 + name.size());
    child = folder;
    if (!child.empty() && child.back() != '/') child += '/';
    child += name;
    return child;
}

bool Exists(const std::string& host) {
    struct stat st {};
    return ::lstat(host.c_str(), &st) == 0;
}

// The folder's names; nothing when it cannot be listed (not there, not a folder). Read
// entry by entry from the folder itself, as every lookup of a name a listing lacks lists
// it; `stamp` is the folder's, when the caller has read it.
std::optional<Listing> ListFolder(const std::string& folder, const std::optional<FileStamp>& stamp) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return std::nullopt;
    Listing listing;
    while (const dirent* entry = ::readdir(dir))
        if (!IsDotName(entry->d_name)) listing.Add(entry->d_name);
    ::closedir(dir);
    listing.programFolder = IsProgramHostFolder(folder, stamp);
    return listing;
}

// The entry of that Windows name without case: the exact name first, else the lowest
// matching name in byte order.
std::optional<std::string> FindIn(const Listing& listing, const std::string& utf8Name) {
    auto it = listing.byFolded.find(FoldCase(Utf8ToCp1252(utf8Name)));
    if (it == listing.byFolded.end()) return std::nullopt;
    const std::vector<std::string>& names = it->second;
    return std::binary_search(names.begin(), names.end(), utf8Name) ? utf8Name : names.front();
}

// In the program folder "X.exe" is the host file "X" and "X.dll" is "libX.so".
std::optional<std::string> ProgramFileIn(const Listing& listing, const std::string& name) {
    if (!listing.programFolder || name.size() < 4) return std::nullopt;
    const std::string stem = name.substr(0, name.size() - 4);
    if (EndsWithNoCase(name, ".exe")) return FindIn(listing, stem);
    if (EndsWithNoCase(name, ".dll")) return FindIn(listing, "lib" + stem + ".so");
    return std::nullopt;
}

// A name looked up in one folder: the host name found, whether it was found by its folded
// form, the version of the listing that answered (0 for none) and the folder's stamp read.
struct Match {
    std::optional<std::string> entry;
    Presence presence = Presence::Unknown;
    bool folded = false;
    std::uint64_t version = 0;
    std::optional<FileStamp> stamp;
    bool noFolder = false;  // the folder is not there to be listed
};

// A leaf may also be a program file of the program folder.
Match Answer(const Listing& listing, const std::string& name, bool leaf) {
    std::optional<std::string> entry = FindIn(listing, name);
    if (!entry && leaf) entry = ProgramFileIn(listing, name);
    const bool folded = entry && *entry != name;
    return Match{entry, entry ? Presence::Present : Presence::Missing, folded, listing.version, std::nullopt};
}

Match NoFolder() {
    Match match{std::nullopt, Presence::Missing};
    match.noFolder = true;
    return match;
}

// Without the caches: the exact name, else the folder listed.
Match Uncached(const std::string& folder, const std::string& name, bool leaf) {
    if (Exists(HostChild(folder, name))) return Match{name, Presence::Present};
    std::optional<Listing> listing = ListFolder(folder, std::nullopt);
    return listing ? Answer(*listing, name, leaf) : NoFolder();
}

bool Current(const Listing& listing, const FileStamp& stamp, std::uint64_t changes) {
    return listing.stamp == stamp && listing.nameChanges == changes && (listing.verified || !IsSettled(stamp));
}

// The kept listing of a folder that the read run in force has checked, or whose stamp
// shows it current (then checked by the run); null when there is none. Called locked.
Listing* TrustedListing(FolderCache& cache, const std::string& folder, const std::optional<FileStamp>& stamp,
                        std::uint64_t changes, std::uint64_t run) {
    Listing* listing = cache.Find(folder);
    if (listing == nullptr) return nullptr;
    if (run != 0 && listing->run == run) return listing;
    if (!stamp || !Current(*listing, *stamp, changes)) return nullptr;
    if (run != 0) listing->run = run;
    return listing;
}

// Answers from a folder's listing: a trusted kept one, else a new one, kept when its stamp
// held while it was read and is settled, or is the layer's own, or a read run trusts it.
// `onDisk` may answer first where no kept listing does. `use` reads the listing, locked.
template <class Use, class OnDisk>
Match Consult(const std::string& folder, std::optional<FileStamp> known, Use use, OnDisk onDisk) {
    const std::uint64_t run = CurrentReadRun();
    auto& cache = TheCache();
    if (run != 0) {
        std::lock_guard lock(cache.mutex);
        if (const Listing* listing = TrustedListing(cache, folder, std::nullopt, 0, run)) return use(*listing);
    }
    const std::uint64_t changes = NameChangeCount();
    const std::optional<FileStamp> stamp = known ? known : StampOf(folder);
    if (!stamp) return NoFolder();
    {
        std::lock_guard lock(cache.mutex);
        if (const Listing* listing = TrustedListing(cache, folder, stamp, changes, run)) {
            Match match = use(*listing);
            match.stamp = stamp;
            return match;
        }
    }
    if (std::optional<Match> found = onDisk()) {
        found->stamp = stamp;
        return *found;
    }
    std::optional<Listing> listed = ListFolder(folder, stamp);
    if (!listed) return NoFolder();
    Listing& listing = *listed;
    listing.stamp = *stamp;
    listing.nameChanges = changes;
    Match match = use(listing);
    match.stamp = stamp;
    match.version = 0;
    if (StampOf(folder) != stamp) return match;
    listing.verified = IsSettled(*stamp);
    listing.run = run;
    std::lock_guard lock(cache.mutex);
    if (run != 0 || listing.verified || cache.LastChangedHere(folder, *stamp))
        match.version = cache.Keep(folder, std::move(listing));
    return match;
}

// One name in one host folder. Without a trusted listing the exact name is tried on the
// disk first, except for a leaf within a read run: there the folder is listed, since a run
// looks up many names in the folders it works in.
Match MatchIn(const std::string& folder, std::optional<FileStamp> known, const std::string& name, bool leaf) {
    if (!ReadCaching()) return Uncached(folder, name, leaf);
    const bool diskFirst = CurrentReadRun() == 0 || !leaf;
    return Consult(
        folder, known, [&](const Listing& listing) { return Answer(listing, name, leaf); },
        [&]() -> std::optional<Match> {
            if (diskFirst && Exists(HostChild(folder, name))) return Match{name, Presence::Present};
            return std::nullopt;
        });
}

// Whether the folders where a resolution matched folded names still list what they did:
// checked against their stamps, or by the run in force.
bool FoldedMatchesHold(const Resolution& resolution, std::uint64_t run) {
    auto& cache = TheCache();
    for (const auto& [folder, version] : resolution.foldedIn) {
        std::optional<FileStamp> stamp;
        if (run == 0) stamp = StampOf(folder);
        std::lock_guard lock(cache.mutex);
        const Listing* listing = cache.Find(folder);
        if (listing == nullptr || listing->version != version) return false;
        if (run != 0 ? listing->run != run : !stamp || !Current(*listing, *stamp, NameChangeCount())) return false;
    }
    return true;
}

struct FolderHit {
    std::string host;
    bool exists = false;
    std::optional<FileStamp> stamp;
};

// A kept resolution that still holds: within the run that checked it as it is; else when
// its host folder is still a folder (an exact path stands while it exists) and its folded
// matches hold.
std::optional<FolderHit> KeptFolder(const std::string& key) {
    const std::uint64_t run = CurrentReadRun();
    auto& cache = TheCache();
    Resolution resolution;
    bool checked = false;  // by the run in force
    {
        std::lock_guard lock(cache.mutex);
        auto it = cache.resolutions.find(key);
        if (it == cache.resolutions.end()) return std::nullopt;
        checked = run != 0 && it->second.run == run;
        // An exact path the run has checked needs nothing more: only its host is copied.
        if (checked && it->second.foldedIn.empty()) return FolderHit{it->second.host, true, std::nullopt};
        resolution = it->second;
    }
    std::optional<FileStamp> stamp;
    if (!checked) {
        struct stat st {};
        if (::stat(resolution.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
        stamp = StampFrom(st);
    }
    if (!FoldedMatchesHold(resolution, run)) return std::nullopt;
    if (run != 0) {
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.resolutions.find(key); it != cache.resolutions.end()) it->second.run = run;
    }
    return FolderHit{std::move(resolution.host), true, stamp};
}

// Walks the components from the drive's folder; the part that does not exist keeps the
// case given. A folder found whole is kept for the next lookups in it.
FolderHit WalkFolder(const Drive& drive, const std::string& key, const std::vector<std::string_view>& parts) {
    Resolution resolution;
    std::string host = drive.folder.native();
    bool exists = true;
    for (const std::string_view part : parts) {
        const std::string name = Cp1252ToUtf8(part);
        if (exists) {
            const Match match = MatchIn(host, std::nullopt, name, false);
            if (match.entry) {
                if (match.folded) resolution.foldedIn.emplace_back(host, match.version);
                host = HostChild(host, *match.entry);
                continue;
            }
            exists = false;
        }
        host = HostChild(host, name);
    }
    if (!exists) return FolderHit{host, false, std::nullopt};
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return FolderHit{host, false, std::nullopt};
    const bool keepable = std::none_of(resolution.foldedIn.begin(), resolution.foldedIn.end(),
                                       [](const auto& folded) { return folded.second == 0; });
    if (ReadCaching() && keepable) {
        resolution.host = host;
        resolution.run = CurrentReadRun();
        auto& cache = TheCache();
        std::lock_guard lock(cache.mutex);
        cache.KeepResolution(key, std::move(resolution));
    }
    return FolderHit{host, true, StampFrom(st)};
}

FolderHit ResolveFolder(const Drive& drive, const std::vector<std::string_view>& parts) {
    if (parts.empty()) return FolderHit{drive.folder.native(), true, std::nullopt};
    std::string key(1, drive.letter);
    for (const std::string_view part : parts) {
        key += '\\';
        for (char c : part) key += FoldChar(c);
    }
    if (ReadCaching())
        if (std::optional<FolderHit> kept = KeptFolder(key)) return *kept;
    return WalkFolder(drive, key, parts);
}

// Forgets the listings and resolutions of `host` and of every folder below it.
void DropBelow(const fs::path& host) {
    const std::string& top = host.native();
    const auto below = [&](const std::string& path) {
        return path.compare(0, top.size(), top) == 0 && (path.size() == top.size() || path[top.size()] == '/');
    };
    auto& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    std::erase_if(cache.listings, [&](const auto& kept) { return below(kept.first); });
    std::erase_if(cache.resolutions, [&](const auto& kept) { return below(kept.second.host); });
}

}  // namespace

HostLookup LookUpHost(const Drive& drive, std::string_view fullWinPath) {
    std::vector<std::string_view> parts = PathComponents(fullWinPath.substr(2));
    if (parts.empty()) return HostLookup{drive.folder, Presence::Unknown, true, std::nullopt};
    const std::string name = Cp1252ToUtf8(parts.back());
    parts.pop_back();
    const FolderHit folder = ResolveFolder(drive, parts);
    if (!folder.exists) return HostLookup{HostChild(folder.host, name), Presence::Missing, false, std::nullopt};
    const Match match = MatchIn(folder.host, folder.stamp, name, true);
    return HostLookup{HostChild(folder.host, match.entry.value_or(name)), match.presence, !match.noFolder, match.stamp};
}

std::optional<std::vector<std::string>> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    const auto collect = [&](const Listing& listing) {
        for (const auto& [folded, hostNames] : listing.byFolded)
            names.insert(names.end(), hostNames.begin(), hostNames.end());
        return Match{};
    };
    Match match;
    if (ReadCaching()) {
        match = Consult(folder.native(), std::nullopt, collect, [] { return std::optional<Match>(); });
    } else if (std::optional<Listing> listing = ListFolder(folder.native(), std::nullopt)) {
        collect(*listing);
    } else {
        match = NoFolder();
    }
    if (match.noFolder) return std::nullopt;
    return names;
}

void ForgetFolders() {
    auto& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.listings.clear();
    cache.ownStamps.clear();
    cache.resolutions.clear();
}

std::vector<std::string> ForeignWorkFiles(const fs::path& folder, pid_t self, std::optional<FileStamp> known) {
    std::vector<std::string> found;
    const auto collect = [&](const Listing& listing) {
        for (const std::string& name : listing.workFiles)
            if (WorkFileOwner(name) != self) found.push_back(name);
        return Match{};
    };
    if (ReadCaching()) Consult(folder.native(), known, collect, [] { return std::optional<Match>(); });
    else if (std::optional<Listing> listing = ListFolder(folder.native(), std::nullopt)) collect(*listing);
    return found;
}

NameChange::NameChange(const fs::path& folder, std::optional<FileStamp> known)
    : folder_(folder), run_(CurrentReadRun()) {
    if (run_ == 0) before_ = known ? known : StampOf(folder);
}

namespace {

// Within a read run the run's own listing follows the change; one the run has not checked
// is dropped. Outside one the kept listing is changed only when it shows the folder as it
// was before this change or as it is now, and the folder's new stamp becomes its own; a
// change made by another within the same clock tick is seen once the stamp settles and
// the folder is listed again.
template <typename Change>
void PlaceNameChange(const fs::path& folder, std::optional<FileStamp>& before, std::uint64_t run, Change change) {
    std::optional<FileStamp> now;
    if (run == 0) now = StampOf(folder);
    auto& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    if (now) cache.NoteOwnStamp(folder.native(), *now);
    auto it = cache.listings.find(folder.native());
    if (it == cache.listings.end()) return;
    Listing& listing = it->second;
    const bool follows = run != 0 ? listing.run == run : now && (listing.stamp == before || listing.stamp == now);
    if (!follows) {
        cache.listings.erase(it);
        return;
    }
    change(listing);
    cache.Changed(listing);
    listing.verified = false;
    if (run == 0) listing.stamp = *now;
    else listing.stamp = FileStamp{};  // outside the run it is listed again
    before = now;
}

}  // namespace

void NameChange::Made(const fs::path& host) {
    PlaceNameChange(folder_, before_, run_, [&](Listing& l) { l.Add(host.filename().string()); });
}

void NameChange::Removed(const fs::path& host) {
    PlaceNameChange(folder_, before_, run_, [&](Listing& l) { l.Remove(host.filename().string()); });
    DropBelow(host);
}

void NameChange::Renamed(const fs::path& from, const fs::path& to) {
    PlaceNameChange(folder_, before_, run_, [&](Listing& l) {
        l.Remove(from.filename().string());
        l.Add(to.filename().string());
    });
    DropBelow(from);
}

void NameChange::FolderMade(const fs::path& host) {
    Made(host);
    if (!ReadCaching()) return;
    Listing empty;
    empty.nameChanges = NameChangeCount();
    empty.verified = false;
    empty.run = run_;
    if (run_ == 0) {
        std::optional<FileStamp> stamp = StampOf(host);
        if (!stamp) return;
        empty.stamp = *stamp;
    }
    auto& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    if (run_ == 0) cache.NoteOwnStamp(host.native(), empty.stamp);
    cache.Keep(host.native(), std::move(empty));
}

}  // namespace win
