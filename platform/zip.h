#pragma once
// Zip archives: the zip and unzip controls that a dialog hosts, as one service on libzip.
// A control is driven through its properties, written and read by dispatch identifier as
// automation drives it; writing the action property runs that action at once, and the
// error code property then tells the outcome (0 for success). While an action runs, the
// control puts its questions (an existing file: overwrite?) and its per-file progress
// with a cancel answer to the handlers the caller set. Member names are read under
// Windows name rules (trailing dots and blanks dropped); a member with an absolute name,
// a drive, a part those rules leave empty ("..", "...", ".. "), a path longer than
// MAX_PATH allows, or a link is refused (kUnsafeMember), and nothing is ever written
// outside the destination. An extraction whose members declare more than the free space
// of the destination's drive is refused before anything is written, and a member giving
// more than it declared is damaged. Zipping a folder follows no link out of it and enters
// no folder twice. Archives spanning removable disks are not offered: an archive is
// always written whole, to one file. Texts are Windows-1252, paths Windows paths.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace win::zip {

using DispId = int;

// A property value as automation carries it: a Boolean, a 16-bit integer or a text.
using Value = std::variant<bool, std::int16_t, std::string>;

// The outcomes of an action, read from the error code property.
enum ErrorCode : std::int16_t {
    kOk = 0,
    kBadArguments = 1,     // no archive, destination or item list was given
    kArchiveNotFound = 2,  // the archive file does not exist
    kCorruptArchive = 3,   // not a readable zip archive, or a member fails its check
    kNothingMatched = 4,   // no member (no file) matches the filter (the item list)
    kUnsafeMember = 5,     // a member names a place outside the destination, too deep, or a link
    kWriteFailed = 6,      // a file or folder could not be written (read-only, full, ...)
    kReadFailed = 7,       // a file to be zipped could not be read
    kCancelled = 8,        // the progress handler answered cancel
    kUnknownAction = 9,    // the action property got a value that is no action
};

// A question of the control while an action runs. The handler answers with a button ID
// of win::MessageBox; it may change the title, which the control uses when it asks the
// user itself.
struct Question {
    std::int16_t messageId = 0;
    std::int16_t boxType = 0;
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::string text;
    std::string title;
};

// Extraction meets a file that exists: message 8, box type 15, the text
// "<file> exists, do you want to overwrite it?". IDYES replaces the file, IDCANCEL stops
// the extraction, 0 leaves the answer to the control, which asks the user in a Yes/No box
// titled with the question's title; any other answer keeps the existing file.
constexpr std::int16_t kOverwriteMessage = 8;
constexpr std::int16_t kOverwriteBoxType = 15;
constexpr const char* kOverwriteText = " exists, do you want to overwrite it?";

// Answers a question; called only while the control's message-callback flag is set.
using QuestionHandler = std::function<std::int16_t(Question& question)>;
// Told before each file (the member or file name and the percent of the action done);
// a non-zero answer cancels the action. Called only while the minor-status flag is set.
using ProgressHandler = std::function<std::int16_t(const std::string& item, std::int16_t percent)>;

// The property model shared by both controls: every property has a fixed type and starts
// as false, 0 or the empty text; a property keeps what was last written to it.
class Control {
public:
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Writes a property, converted to its type as automation converts (a Boolean true is
    // -1 as a number, a number is true when not 0, a text must hold a number or a Boolean
    // word to become one). An unknown identifier raises vb::Error 438, a value that does
    // not convert vb::Error 13. Writing the action property runs the action.
    void Put(DispId id, const Value& value);
    // A literal text stays a text (it would otherwise become a Boolean).
    template <std::size_t N>
    void Put(DispId id, const char (&text)[N]) {
        Put(id, Value(std::string(text)));
    }
    // Reads a property; an unknown identifier raises vb::Error 438.
    const Value& Get(DispId id) const;
    bool GetBool(DispId id) const;
    std::int16_t GetShort(DispId id) const;
    std::string GetText(DispId id) const;

    QuestionHandler onQuestion;
    ProgressHandler onProgress;

protected:
    struct PropertyTypes {
        std::span<const DispId> booleans;
        std::span<const DispId> shorts;
        std::span<const DispId> texts;
    };
    Control(const PropertyTypes& types, DispId action, DispId errorCode);
    // Runs an action; its result becomes the error code property.
    virtual std::int16_t Run(std::int16_t action) = 0;

private:
    // The property of the identifier, null for an unknown one.
    Value* Find(DispId id);
    const Value* Find(DispId id) const;

    // By identifier: the identifiers are small numbers, so the values sit in one block
    // rather than a node each.
    std::vector<std::optional<Value>> values_;
    DispId action_;
    DispId errorCode_;
};

// The unzip control: checks an archive and extracts its members into a folder.
class UnzipControl : public Control {
public:
    UnzipControl();

    static constexpr DispId ZIPFile = 1;                // the archive
    static constexpr DispId Filespec = 2;               // member patterns, separated by blanks
    static constexpr DispId UnZIPIndex = 3;             // kept, not interpreted
    static constexpr DispId Destination = 4;            // the folder to extract into
    static constexpr DispId MinorStatusFlag = 7;        // per-file progress to onProgress
    static constexpr DispId OverwriteFlag = 10;         // replace existing files unasked
    static constexpr DispId NoDirectoryNamesFlag = 13;  // drop the members' folder names
    static constexpr DispId RecurseFlag = 14;           // kept, not interpreted
    static constexpr DispId NoDirectoryItemsFlag = 15;  // make no folders of folder members
    static constexpr DispId MessageCallbackFlag = 22;   // questions to onQuestion
    static constexpr DispId UnZipSubOptions = 23;       // kept, not interpreted
    static constexpr DispId ErrorCode = 24;
    static constexpr DispId ActionDZ = 34;

    static constexpr std::int16_t kCheck = 1;    // is the archive readable?
    static constexpr std::int16_t kExtract = 8;  // extract the members matching Filespec

protected:
    std::int16_t Run(std::int16_t action) override;
};

// The zip control: writes an archive of a folder's files.
class ZipControl : public Control {
public:
    ZipControl();

    static constexpr DispId ZIPFile = 1;                   // the archive to write
    static constexpr DispId ItemList = 2;                  // folder + "\" + file pattern
    static constexpr DispId MinorStatusFlag = 7;           // per-file progress to onProgress
    static constexpr DispId CompressionFactor = 8;         // 0 (stored) to 9
    static constexpr DispId MessageCallbackFlag = 10;      // kept: the zip asks nothing
    static constexpr DispId IncludeSysandHiddenFlag = 12;  // take hidden and system files too
    static constexpr DispId NoDirectoryNamesFlag = 13;     // store the file names only
    static constexpr DispId RecurseFlag = 14;              // take the sub-folders too
    static constexpr DispId MultiVolumeControl = 36;       // kept: no disk spanning
    static constexpr DispId ZipSubOptions = 37;            // kept, not interpreted
    static constexpr DispId ErrorCode = 38;
    static constexpr DispId ActionDZ = 39;

    static constexpr std::int16_t kAdd = 4;  // write the archive anew from the item list

protected:
    std::int16_t Run(std::int16_t action) override;
};

// A member whose bytes are deflated as its writer makes them, so that a large member never
// lies in memory whole; PackMembers takes the stream as it stands.
class DeflatedMember {
public:
    // Bytes up to this size handed to Finish are deflated in one pass where they lie.
    static constexpr std::size_t kWhole = std::size_t{32} << 20;

    // Deflating at the level, 1 fastest to 9 smallest.
    DeflatedMember(std::string name, int level);
    ~DeflatedMember();
    DeflatedMember(const DeflatedMember&) = delete;
    DeflatedMember& operator=(const DeflatedMember&) = delete;

    void Write(std::string_view bytes);
    // Ends the stream with its last bytes; false when it could not be deflated.
    bool Finish(std::string_view last = {});

    struct Stream;
    const Stream& Deflated() const { return *stream_; }

private:
    std::unique_ptr<Stream> stream_;
};

// A member whose bytes its maker gives piece after piece while the archive deflates them,
// so that a large member never lies in memory whole. The bytes' total is known before, so
// the archive is the one the same bytes given whole make.
struct PiecedMember {
    std::string name;
    std::uint64_t size = 0;
    // Its place: before PackMembers' member of this index (after them all past the last).
    std::size_t place = 0;
    // Appends the piece of this index (from 0, in turn; again from 0 when the archive reads
    // the member anew) to `piece`; no bytes end the member; false when they cannot be had.
    std::function<bool(std::size_t index, std::string& piece)> piece;
};

// An archive of the members (name, bytes) built in memory, deflated at the level (1 fastest
// to 9 smallest), the pieced members among them in their places, then of the finished
// deflated members, all with a fixed time stamp, for callers that write it through
// AtomicWriter; nothing when it could not be built.
std::optional<std::string> PackMembers(const std::vector<std::pair<std::string, std::string>>& members, int level = 6,
                                       const std::vector<const DeflatedMember*>& deflated = {},
                                       const std::vector<PiecedMember>& pieced = {});

// The same archive written to the file through AtomicWriter as it is built, so that it never
// lies in memory whole; false (the old file whole) when it could not be built or written.
bool PackMembersInto(std::string_view winPath, const std::vector<std::pair<std::string, std::string>>& members,
                     int level = 6, const std::vector<const DeflatedMember*>& deflated = {},
                     const std::vector<PiecedMember>& pieced = {});

// The named member of an archive held in memory; nothing when the bytes are no archive or
// lack the member.
std::optional<std::string> ReadMember(std::string_view archive, const std::string& name);

}  // namespace win::zip
