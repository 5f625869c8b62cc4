#pragma once
// Members deflated before the archive takes them: a deflate stream reused member after
// member, a libzip source that hands a finished stream over as it stands, and the files of
// an archive deflated by worker threads a few ahead of the one the archive writes.
#include <libdeflate.h>
#include <zip.h>
#include <zlib.h>

#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace win::zip {

// Gives the room of a string back: assigning an empty string to it would keep the room.
inline void LetGo(std::string& bytes) { std::string().swap(bytes); }

// A member's bytes deflated: the raw deflate stream, the bytes' size and CRC-32, the time
// the entry carries, and the host file's mode when they came from one.
struct DeflatedBytes {
    std::string deflated;  // let go once the archive has taken it
    std::uint64_t deflatedSize = 0;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    time_t modified = 0;
    std::optional<std::uint32_t> mode;
    bool ok = false;
};

// One deflate stream at a level (1 fastest to 9 smallest), begun again for each member.
// A member's bytes are gathered and deflated in one pass by the deflating thread's kept
// whole-buffer compressor, which is several times faster than a stream; past kWholeLimit they go on as a stream, so
// that no member of any size lies in memory whole.
class Deflater {
public:
    static constexpr std::size_t kWholeLimit = std::size_t{32} << 20;

    explicit Deflater(int level);
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    int Level() const { return level_; }
    // Starts the stream of a new member into `into`, which stays the caller's.
    void Begin(DeflatedBytes& into);
    void Write(std::string_view bytes);
    // Ends the member's stream with its last bytes, deflated where they lie when they are
    // all of it; `ok` tells whether it could be deflated.
    bool Finish(std::string_view last = {});

private:
    void StartStream();
    void Deflate(std::string_view bytes, int flush);
    void DeflateWhole(std::string_view bytes);

    int level_;
    z_stream z_{};
    bool open_ = false;
    bool streaming_ = false;
    bool failed_ = false;
    DeflatedBytes* into_ = nullptr;
    std::string gathered_;  // the member's bytes while they fit kWholeLimit
    std::string out_;       // the stream being made, its room kept for the next member
    // Room a whole member is deflated into, kept for the next; only what is written of it
    // is ever touched.
    std::unique_ptr<char[]> room_;
    std::size_t roomSize_ = 0;
};

// The bytes deflated by zlib as libzip deflates a member at the level (a raw stream, the
// widest window, the largest memory level), so the archive's bytes are those libzip makes;
// the thread keeps one stream per level, reset member after member rather than made and
// freed for each. `ok` tells whether they could be deflated.
void DeflateAsArchive(std::string_view bytes, int level, DeflatedBytes& into);

// A libzip source whose commands go to a state it owns, freed with it: Open, Read, Close,
// Stat and, where the state has it, Attributes; the state keeps the source's `error`.
// Nothing when libzip refuses it.
template <class State>
zip_source_t* StateSource(zip_t* archive, std::unique_ptr<State> state) {
    constexpr bool kAttributes = requires(State & s, void* data, zip_uint64_t length) { s.Attributes(data, length); };
    const zip_source_callback command = [](void* opaque, void* data, zip_uint64_t length,
                                           zip_source_cmd_t cmd) -> zip_int64_t {
        auto* source = static_cast<State*>(opaque);
        switch (cmd) {
            case ZIP_SOURCE_OPEN:
                return source->Open();
            case ZIP_SOURCE_READ:
                return source->Read(data, length);
            case ZIP_SOURCE_CLOSE:
                return source->Close();
            case ZIP_SOURCE_STAT:
                return source->Stat(data, length);
            case ZIP_SOURCE_GET_FILE_ATTRIBUTES:
                if constexpr (kAttributes) return source->Attributes(data, length);
                break;
            case ZIP_SOURCE_ERROR:
                return zip_error_to_data(&source->error, data, length);
            case ZIP_SOURCE_FREE:
                zip_error_fini(&source->error);
                delete source;
                return 0;
            case ZIP_SOURCE_SUPPORTS:
                return kAttributes
                           ? zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                            ZIP_SOURCE_STAT, ZIP_SOURCE_GET_FILE_ATTRIBUTES,
                                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1)
                           : zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
            default:
                break;
        }
        zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    };
    zip_error_init(&state->error);
    zip_source_t* source = zip_source_function(archive, command, state.get());
    if (source == nullptr) {
        zip_error_fini(&state->error);
        return nullptr;
    }
    state.release();  // the source owns it now, and frees it with itself
    return source;
}

// Adds a member whose deflate stream `await` gives, waiting for it when it must; `taken`
// is told once the archive has copied the stream. False when libzip refuses the member.
bool AddDeflatedMember(zip_t* archive, const std::string& utf8Name, int level,
                       std::function<const DeflatedBytes&()> await, std::function<void()> taken);

// Host files deflated by worker threads, at most a few ahead of the last the archive awaits.
class FileDeflaters {
public:
    FileDeflaters(std::vector<std::filesystem::path> files, int level);
    ~FileDeflaters();
    FileDeflaters(const FileDeflaters&) = delete;
    FileDeflaters& operator=(const FileDeflaters&) = delete;

    // The file's deflated bytes, once deflated (not ok when it could not be read).
    const DeflatedBytes& Await(std::size_t file);
    // The archive has taken the file's stream: it is let go.
    void Taken(std::size_t file);

private:
    struct Result {
        DeflatedBytes bytes;
        bool ready = false;
    };
    void Work();

    const std::vector<std::filesystem::path> files_;
    const int level_;
    std::size_t ahead_ = 0;  // files the workers may claim beyond those awaited
    std::vector<Result> results_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t next_ = 0;         // the next file a worker claims
    std::size_t outstanding_ = 0;  // files claimed by a worker and not yet taken
    std::size_t awaited_ = 0;      // one past the furthest file awaited
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace win::zip
