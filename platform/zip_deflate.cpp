#include "platform/zip_deflate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>

namespace win::zip {

namespace {

constexpr std::size_t kPiece = 1 << 16;
// Workers at most, and how many files they may deflate ahead of the archive.
constexpr unsigned kMaxWorkers = 4;
constexpr std::size_t kAheadPerWorker = 2;
// The general-purpose bits that tell a reader how hard a member was deflated.
constexpr zip_uint16_t kLevelBits = 0x0006;

zip_uint16_t LevelBitsOf(int level) {
    if (level >= 8) return 0x0002;  // maximum
    if (level <= 2) return 0x0004;  // fast
    return 0;                       // normal
}

// A libzip source giving a member's deflate stream as it stands, with the size and CRC of
// its bytes, so that the archive takes it without deflating it again.
struct RawSource {
    std::function<const DeflatedBytes&()> await;
    std::function<void()> taken;
    int level = 6;
    const DeflatedBytes* bytes = nullptr;
    std::size_t at = 0;
    zip_error_t error{};

    const DeflatedBytes* Bytes() {
        if (bytes == nullptr) bytes = &await();
        if (!bytes->ok) {
            zip_error_set(&error, ZIP_ER_READ, EIO);
            return nullptr;
        }
        return bytes;
    }

    zip_int64_t Stat(void* data, zip_uint64_t length) {
        zip_stat_t* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error);
        const DeflatedBytes* b = stat != nullptr ? Bytes() : nullptr;
        if (b == nullptr) return -1;
        zip_stat_init(stat);
        stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                      ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_MTIME;
        stat->size = b->size;
        stat->comp_size = b->deflatedSize;
        stat->comp_method = ZIP_CM_DEFLATE;
        stat->crc = b->crc;
        stat->encryption_method = ZIP_EM_NONE;
        stat->mtime = b->modified;
        return sizeof(zip_stat_t);
    }

    // The file's mode as a Unix archiver keeps it, and the level the stream was made at.
    zip_int64_t Attributes(void* data, zip_uint64_t length) {
        auto* attributes = ZIP_SOURCE_GET_ARGS(zip_file_attributes_t, data, length, &error);
        const DeflatedBytes* b = attributes != nullptr ? Bytes() : nullptr;
        if (b == nullptr) return -1;
        zip_file_attributes_init(attributes);
        attributes->valid = ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
        attributes->general_purpose_bit_flags = LevelBitsOf(level);
        attributes->general_purpose_bit_mask = kLevelBits;
        if (b->mode) {
            attributes->valid |= ZIP_FILE_ATTRIBUTES_HOST_SYSTEM | ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES;
            attributes->host_system = ZIP_OPSYS_UNIX;
            // The low byte is the DOS read-only flag.
            attributes->external_file_attributes = (*b->mode << 16) | ((*b->mode & S_IWUSR) != 0 ? 0 : 1);
        }
        return sizeof(zip_file_attributes_t);
    }

    zip_int64_t Open() {
        at = 0;
        return Bytes() != nullptr ? 0 : -1;
    }

    zip_int64_t Read(void* data, zip_uint64_t length) {
        const DeflatedBytes* b = Bytes();
        if (b == nullptr) return -1;
        const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(length), b->deflated.size() - at);
        std::copy_n(b->deflated.data() + at, count, static_cast<char*>(data));
        at += count;
        return static_cast<zip_int64_t>(count);
    }

    zip_int64_t Close() {
        if (bytes != nullptr && at == bytes->deflated.size() && taken) {
            taken();
            taken = nullptr;
        }
        return 0;
    }
};

// The host file deflated into `into`: its bytes, time and mode; not ok when it cannot be
// read. `piece` is the room to read it in.
void DeflateFile(Deflater& deflater, const std::filesystem::path& file, std::string& piece, DeflatedBytes& into) {
    deflater.Begin(into);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0) ::close(fd);
        into.ok = false;
        return;
    }
    into.modified = st.st_mtime;
    into.mode = static_cast<std::uint32_t>(st.st_mode);
    bool read = true;
    for (;;) {
        const ssize_t n = ::read(fd, piece.data(), piece.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            read = n == 0;
            break;
        }
        deflater.Write(std::string_view(piece.data(), static_cast<std::size_t>(n)));
    }
    ::close(fd);
    into.ok = deflater.Finish() && read;
}

// The deflaters a thread keeps at one level for the members it deflates one after another:
// a raw zlib stream set up as libzip sets up its own, and a whole-buffer compressor.
struct KeptDeflaters {
    z_stream z{};
    bool open = false;
    libdeflate_compressor* whole = nullptr;
    KeptDeflaters() = default;
    KeptDeflaters(const KeptDeflaters&) = delete;
    KeptDeflaters& operator=(const KeptDeflaters&) = delete;
    ~KeptDeflaters() {
        if (open) deflateEnd(&z);
        if (whole != nullptr) libdeflate_free_compressor(whole);
    }
};

// The thread's deflaters at the level (1 to 9), each made on first use.
KeptDeflaters& KeptAt(int level) {
    thread_local std::array<KeptDeflaters, 10> kept;
    return kept[static_cast<std::size_t>(level)];
}

// The thread's zlib stream at the level, ready for a new member; nothing when zlib cannot
// set it up.
z_stream* KeptStreamAt(int level) {
    KeptDeflaters& kept = KeptAt(level);
    if (kept.open) return deflateReset(&kept.z) == Z_OK ? &kept.z : nullptr;
    kept.open = deflateInit2(&kept.z, level, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY) == Z_OK;
    return kept.open ? &kept.z : nullptr;
}

// The thread's whole-buffer compressor at the level; nothing when it cannot be made.
libdeflate_compressor* KeptCompressorAt(int level) {
    KeptDeflaters& kept = KeptAt(level);
    if (kept.whole == nullptr) kept.whole = libdeflate_alloc_compressor(level);
    return kept.whole;
}

}  // namespace

void DeflateAsArchive(std::string_view bytes, int level, DeflatedBytes& into) {
    into = DeflatedBytes{};
    into.size = bytes.size();
    into.crc = libdeflate_crc32(0, bytes.data(), bytes.size());
    z_stream* z = KeptStreamAt(std::clamp(level, 1, 9));
    if (z == nullptr) return;
    std::string& out = into.deflated;
    // zlib counts in 32 bits: the bytes go in parts of at most 1 GB. The stream grows a piece
    // at a time, so that no more room than it needs is ever touched.
    constexpr std::size_t kPart = std::size_t{1} << 30;
    std::size_t in = 0;
    int result = Z_OK;
    while (result == Z_OK) {
        const std::size_t inPart = std::min(kPart, bytes.size() - in);
        z->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + in));
        z->avail_in = static_cast<uInt>(inPart);
        const std::size_t had = out.size();
        const std::size_t room = std::min<std::size_t>(kPiece, deflateBound(z, bytes.size() - in));
        out.resize(had + room);
        z->next_out = reinterpret_cast<Bytef*>(out.data() + had);
        z->avail_out = static_cast<uInt>(room);
        result = deflate(z, in + inPart == bytes.size() ? Z_FINISH : Z_NO_FLUSH);
        in += inPart - z->avail_in;
        out.resize(had + room - z->avail_out);
    }
    into.ok = result == Z_STREAM_END;
    if (!into.ok) out.clear();
    into.deflatedSize = out.size();
}

Deflater::Deflater(int level) : level_(std::clamp(level, 1, 9)) {}

Deflater::~Deflater() {
    if (open_) deflateEnd(&z_);
}

void Deflater::Begin(DeflatedBytes& into) {
    into_ = &into;
    into = DeflatedBytes{};
    out_.clear();
    gathered_.clear();
    streaming_ = false;
    failed_ = false;
}

void Deflater::Write(std::string_view bytes) {
    if (failed_ || bytes.empty()) return;
    into_->crc = libdeflate_crc32(into_->crc, bytes.data(), bytes.size());
    into_->size += bytes.size();
    if (!streaming_ && gathered_.size() + bytes.size() <= kWholeLimit) {
        gathered_.append(bytes);
        return;
    }
    if (!streaming_) StartStream();
    Deflate(bytes, Z_NO_FLUSH);
}

bool Deflater::Finish(std::string_view last) {
    if (!failed_ && gathered_.empty() && !streaming_ && last.size() <= kWholeLimit) {
        into_->crc = libdeflate_crc32(into_->crc, last.data(), last.size());
        into_->size += last.size();
        DeflateWhole(last);
    } else {
        Write(last);
        if (!failed_ && streaming_) Deflate({}, Z_FINISH);
        else if (!failed_) DeflateWhole(gathered_);
    }
    into_->ok = !failed_;
    into_->deflatedSize = out_.size();
    // A small stream is copied, so that the room stays for the next member; a large one
    // is handed over whole.
    if (out_.size() > 4 * kPiece) into_->deflated = std::move(out_);
    else into_->deflated.assign(out_);
    // A large member's gathered bytes are let go rather than kept for the next.
    if (gathered_.capacity() > 4 * kPiece) LetGo(gathered_);
    return into_->ok;
}

// The bytes gathered so far begin the stream the rest follows.
void Deflater::StartStream() {
    streaming_ = true;
    if (!open_) open_ = deflateInit2(&z_, level_, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY) == Z_OK;
    failed_ = !open_ || deflateReset(&z_) != Z_OK;
    if (!failed_) Deflate(gathered_, Z_NO_FLUSH);
    LetGo(gathered_);
}

void Deflater::DeflateWhole(std::string_view bytes) {
    // The compressor of the thread deflating, which may not be the one that made the member.
    libdeflate_compressor* whole = KeptCompressorAt(level_);
    if (whole == nullptr) {
        failed_ = true;
        out_.clear();
        return;
    }
    const std::size_t bound = libdeflate_deflate_compress_bound(whole, bytes.size());
    if (bound > roomSize_) {
        room_.reset(new char[bound]);
        roomSize_ = bound;
    }
    const std::size_t size = libdeflate_deflate_compress(whole, bytes.data(), bytes.size(), room_.get(), bound);
    failed_ = size == 0;
    out_.assign(room_.get(), size);
    if (roomSize_ > 4 * kPiece) {
        room_.reset();
        roomSize_ = 0;
    }
}

void Deflater::Deflate(std::string_view bytes, int flush) {
    std::string& out = out_;
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z_.avail_in = static_cast<uInt>(bytes.size());
    for (;;) {
        const std::size_t had = out.size();
        out.resize(had + kPiece);
        z_.next_out = reinterpret_cast<Bytef*>(out.data() + had);
        z_.avail_out = static_cast<uInt>(kPiece);
        const int result = deflate(&z_, flush);
        const bool full = z_.avail_out == 0;
        out.resize(had + kPiece - z_.avail_out);
        if (result == Z_STREAM_ERROR) failed_ = true;
        if (failed_ || (flush == Z_FINISH ? result == Z_STREAM_END : !full)) return;
    }
}

bool AddDeflatedMember(zip_t* archive, const std::string& utf8Name, int level,
                       std::function<const DeflatedBytes&()> await, std::function<void()> taken) {
    auto state = std::make_unique<RawSource>();
    state->await = std::move(await);
    state->taken = std::move(taken);
    state->level = level;
    zip_source_t* source = StateSource(archive, std::move(state));
    if (source == nullptr) return false;
    if (zip_file_add(archive, utf8Name.c_str(), source, ZIP_FL_ENC_UTF_8) >= 0) return true;
    zip_source_free(source);
    return false;
}

FileDeflaters::FileDeflaters(std::vector<std::filesystem::path> files, int level)
    : files_(std::move(files)), level_(level), results_(files_.size()) {
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxWorkers);
    ahead_ = kAheadPerWorker * workers;
    for (unsigned w = 0; w < workers && w < files_.size(); ++w) workers_.emplace_back([this] { Work(); });
}

FileDeflaters::~FileDeflaters() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

const DeflatedBytes& FileDeflaters::Await(std::size_t file) {
    std::unique_lock lock(mutex_);
    awaited_ = std::max(awaited_, file + 1);
    changed_.notify_all();
    changed_.wait(lock, [&] { return results_[file].ready; });
    return results_[file].bytes;
}

void FileDeflaters::Taken(std::size_t file) {
    {
        const std::lock_guard lock(mutex_);
        LetGo(results_[file].bytes.deflated);
        --outstanding_;
    }
    changed_.notify_all();
}

void FileDeflaters::Work() {
    Deflater deflater(level_);
    std::string piece(kPiece, '\0');
    for (;;) {
        std::size_t file = 0;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(
                lock, [&] { return stopping_ || next_ == files_.size() || outstanding_ < ahead_ || next_ < awaited_; });
            if (stopping_ || next_ == files_.size()) return;
            file = next_++;
            ++outstanding_;
        }
        DeflatedBytes bytes;
        DeflateFile(deflater, files_[file], piece, bytes);
        {
            const std::lock_guard lock(mutex_);
            results_[file].bytes = std::move(bytes);
            results_[file].ready = true;
        }
        changed_.notify_all();
    }
}

}  // namespace win::zip
