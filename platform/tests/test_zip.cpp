/*
 * Exercises the unzip and zip controls and the member packers of win::zip against archives that
 * libzip writes itself, so the code under test is not the only judge of its own output. Tests on
 * the Zip fixture work in a sandbox that maps Windows paths to host folders: they set properties
 * through Put, start the work by putting ActionDZ, read ErrorCode, and then compare the files
 * found on the host. The packer tests further down compare whole archives byte for byte with those
 * libzip or a plain PackMembers call gives. Failure cases arm fault points, crafted archives,
 * links and limited drives, and check that old files stay and no stray ones appear.
 */
#include "platform/zip.h"

#include <zip.h>

#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// The sanitizer's count of the bytes allocated and not freed, where the build has it.
#if defined(__SANITIZE_ADDRESS__)
#define QM_ALLOCATOR_COUNTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_ALLOCATOR_COUNTS 1
#endif
#endif
#ifndef QM_ALLOCATOR_COUNTS
// The macro is defined as 0 rather than left undefined, so the later #if tests have a value in
// either kind of build.
#define QM_ALLOCATOR_COUNTS 0
#endif
#if QM_ALLOCATOR_COUNTS
// Declared by hand and under the same condition as its use, because the symbol comes from the
// sanitizer's runtime and a plain build would fail to link it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "platform/cp1252.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "platform/vb_error.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;
using namespace win::zip;

// One member for MakeArchive to store. A name ending in "/" with no bytes makes a folder member.
struct Entry {
    std::string name;  // as stored, UTF-8
    std::string bytes;
    // When set, the member is marked as a Unix symbolic link and its bytes are the path the link
    // points to.
    bool link = false;
};

// Writes an archive straight with libzip, so a test can store any name it likes.
void MakeArchive(const fs::path& host, const std::vector<Entry>& entries) {
    // The tests name archives in folders such as C:\in that they do not make themselves, and
    // libzip creates the file but not its parent folder.
    fs::create_directories(host.parent_path());
    int error = 0;
    zip_t* archive = zip_open(host.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const Entry& entry : entries) {
        // The last argument 0 leaves the bytes with the caller: libzip keeps a pointer and reads
        // them when the archive is closed, so entries must stay unchanged until zip_close has
        // returned.
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        // No overwrite flag is given, so a name that is already in the archive makes libzip return
        // -1 and the assertion below reports it. The encoding flag has the name taken as UTF-8
        // instead of guessed.
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << entry.name;
        // For a member made on Unix the upper 16 bits of the external attributes hold the file
        // mode, so the link type goes there with a shift of 16. Without it an unpacker would see a
        // plain file that happens to contain a path.
        if (entry.link)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             (S_IFLNK | 0777u) << 16);
    }
    // libzip reads the sources and writes the file here, so an error in the data or on the disk
    // shows up at this call and not at the adds above.
    ASSERT_EQ(zip_close(archive), 0);
}

// The names an archive holds, in order.
std::vector<std::string> MemberNames(const fs::path& host) {
    int error = 0;
    zip_t* archive = zip_open(host.c_str(), ZIP_RDONLY, &error);
    std::vector<std::string> names;
    // An archive that does not open gives an empty list, so the caller's comparison fails with a
    // readable difference instead of a crash on a null handle.
    if (archive == nullptr) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names.push_back(zip_get_name(archive, static_cast<zip_uint64_t>(i), 0));
    // The archive was just read, so it is let go without the write-back that zip_close stands for.
    zip_discard(archive);
    return names;
}

// Every file below a host folder, by relative path (with "/"), with its bytes.
std::map<std::string, std::string> FilesBelow(const fs::path& folder) {
    // The map sorts by path, which makes comparisons independent of the order in which the host
    // lists a folder.
    std::map<std::string, std::string> files;
    std::error_code ec;
    // With the error code given, a missing folder yields the end iterator and so an empty map;
    // tests that expect nothing extracted rely on this, as the destination may not exist. Links to
    // folders are not entered, but a link to a regular file counts as a file and brings its
    // target's bytes.
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file())
            files[fs::relative(it->path(), folder).string()] = testkit::Sandbox::ReadHost(it->path());
    return files;
}

// Common ground of the control tests. Google Test builds a fresh fixture for each test, so
// properties, handlers and sandbox do not carry over. The sandbox is declared before the controls
// and is therefore built before them and destroyed after them.
class Zip : public ::testing::Test {
protected:
    // Checks at the end of a test that the sandbox's user interface counts as done. A derived
    // class with its own TearDown has to call this one, as FailedWrite does, or the check is lost.
    void TearDown() override { EXPECT_TRUE(box.Ui().Done()); }

    fs::path Host(const std::string& winPath) const { return box.HostOf(winPath); }

    // Runs one extraction and returns its code. Putting ActionDZ starts the work with the
    // properties as they stand, so it must come after the other three. Flags and handlers a test
    // set beforehand, such as OverwriteFlag, are left alone and take part.
    std::int16_t Extract(const std::string& archive, const std::string& destination,
                         const std::string& filter = "*.*") {
        unzip.Put(UnzipControl::ZIPFile, archive);
        unzip.Put(UnzipControl::Destination, destination);
        unzip.Put(UnzipControl::Filespec, filter);
        unzip.Put(UnzipControl::ActionDZ, UnzipControl::kExtract);
        return unzip.GetShort(UnzipControl::ErrorCode);
    }

    // Zips with recursion at level 9 and returns the code. It makes the archive's host folder
    // first and overwrites CompressionFactor, so a test that needs another level or a missing
    // folder must put the properties itself, as ARefusedDriveGetsNothingWritten does.
    std::int16_t ZipFolder(const std::string& archive, const std::string& items) {
        fs::create_directories(Host(archive).parent_path());
        zipper.Put(ZipControl::ZIPFile, archive);
        zipper.Put(ZipControl::ItemList, items);
        zipper.Put(ZipControl::RecurseFlag, true);
        zipper.Put(ZipControl::CompressionFactor, std::int16_t{9});
        zipper.Put(ZipControl::ActionDZ, ZipControl::kAdd);
        return zipper.GetShort(ZipControl::ErrorCode);
    }

    testkit::Sandbox box;
    UnzipControl unzip;
    ZipControl zipper;
};

TEST_F(Zip, AFolderZippedAndExtractedComesBackWhole) {
    // The file name holds its accented letter as two UTF-8 bytes, while the content holds the
    // single byte E9. Names may be converted between encodings on the way, contents must not be,
    // and this pair tells the two apart.
    const std::map<std::string, std::string> files = {{"ABC_J.QMB", "<BACKUP NAME=\"ABC\"/>\r\n"},
                                                      {"pulldata/01 10 00.sec", std::string(5000, 's')},
                                                      {"pulldata/Caf\xC3\xA9.sec", "caf\xE9"},
                                                      {"prntdata/pdf/x.pdf", "%PDF"}};
    for (const auto& [name, bytes] : files) {
        fs::create_directories((Host("C:\\src") / name).parent_path());
        testkit::Sandbox::WriteHost(Host("C:\\src") / name, bytes);
    }
    ASSERT_EQ(ZipFolder("C:\\out\\ABC_J.zip", "C:\\src\\*.*"), kOk);
    // Names are relative to the folder before the pattern, so "src" itself does not appear.
    // Folders get members of their own with a closing "/", placed before what they hold.
    EXPECT_EQ(MemberNames(Host("C:\\out\\ABC_J.zip")),
              (std::vector<std::string>{"ABC_J.QMB", "prntdata/", "prntdata/pdf/", "prntdata/pdf/x.pdf", "pulldata/",
                                        "pulldata/01 10 00.sec", "pulldata/Caf\xC3\xA9.sec"}));

    EXPECT_EQ(Extract("C:\\out\\ABC_J.zip", "C:\\dest"), kOk);
    EXPECT_EQ(FilesBelow(Host("C:\\dest")), files);
    EXPECT_TRUE(fs::is_directory(Host("C:\\dest\\prntdata\\pdf")));
}

// Files deflated by the zip's workers, among them an empty one, one of several pieces that
// does not pack and a read-only one: each member holds its file's bytes, time and mode as a
// Unix archiver stores them, is deflated at the level asked, and unzip's own test passes.
TEST_F(Zip, FilesDeflatedByTheWorkersKeepTheirBytesTimesAndModes) {
    // The sizes run from 0 for i = 0 up to 39 * 997 = 38883 bytes, each file filled with a single
    // letter, so the members differ in length and a mix-up between workers would show in the
    // bytes.
    std::map<std::string, std::string> files;
    for (int i = 0; i < 40; ++i)
        files["pulldata/" + std::to_string(i) + ".sec"] =
            std::string(static_cast<std::size_t>(i) * 997, static_cast<char>('a' + i % 26));
    files["empty.txt"] = "";
    // The bytes come from a linear congruential generator with a fixed seed, so each run tests the
    // same data. The top eight of the 32 bits are taken because the low bits of such a generator
    // repeat after short periods. Unsigned overflow wraps, which the generator counts on.
    std::string noise(300000, '\0');
    std::uint32_t seed = 7;
    for (char& c : noise) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    files["prntdata/noise.pdf"] = noise;
    const fs::path src = Host("C:\\src");
    int second = 0;
    std::map<std::string, fs::file_time_type> times;
    for (const auto& [name, bytes] : files) {
        fs::create_directories((src / name).parent_path());
        testkit::Sandbox::WriteHost(src / name, bytes);
        // Each file gets its own time, so a time stored for the wrong member is noticed. The steps
        // are two seconds from an even start because the DOS time in a zip header counts in units
        // of two seconds and an odd second would not survive it.
        times[name] = fs::file_time_type::clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(981173106)) +
                                                          std::chrono::seconds(2 * second++));
        fs::last_write_time(src / name, times[name]);
    }
    // Comes after the loop because the file must already have been written and dated before it
    // turns read-only.
    ASSERT_EQ(win::SetFileAttributes("C:\\src\\pulldata\\3.sec", win::FILE_ATTRIBUTE_READONLY), win::TRUE);
    ASSERT_EQ(ZipFolder("C:\\out\\many.zip", "C:\\src\\*.*"), kOk);

    int error = 0;
    // ZIP_CHECKCONS makes libzip compare the local headers with the central directory while
    // opening, so headers that disagree fail here.
    zip_t* archive = zip_open(Host("C:\\out\\many.zip").c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    ASSERT_NE(archive, nullptr);
    std::size_t members = 0;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        const std::string name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        // Folder members have no entry in files or times and hold no data to deflate, so they are
        // passed over and not counted.
        if (name.back() == '/') continue;
        ++members;
        zip_stat_t stat;
        ASSERT_EQ(zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat), 0);
        // Holds for the empty file and the noise too: the writer may not switch to storing a
        // member because deflating gains nothing.
        EXPECT_EQ(stat.comp_method, ZIP_CM_DEFLATE) << name;
        EXPECT_EQ(std::chrono::system_clock::from_time_t(stat.mtime), std::chrono::file_clock::to_sys(times[name]))
            << name;
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        ASSERT_EQ(zip_file_get_external_attributes(archive, static_cast<zip_uint64_t>(i), 0, &system, &attributes), 0);
        struct stat st {};
        ASSERT_EQ(::stat((src / name).c_str(), &st), 0);
        EXPECT_EQ(system, ZIP_OPSYS_UNIX) << name;
        // The whole mode is compared, file type bits included, with what the host reports now. For
        // 3.sec that covers whatever the read-only attribute did to the mode.
        EXPECT_EQ(attributes >> 16, st.st_mode) << name;
    }
    zip_discard(archive);
    // The loop checks just the members it finds, so a file left out would go unnoticed without
    // this count.
    EXPECT_EQ(members, files.size());
    // A reader that shares no code with the control tests the check sums. The options ask for a
    // test without extraction and for quiet output.
    const testkit::RunResult test = testkit::RunProgram("/usr/bin/unzip", {"-tq", Host("C:\\out\\many.zip").string()});
    EXPECT_EQ(test.exitCode, 0) << test.out << test.err;
    EXPECT_EQ(Extract("C:\\out\\many.zip", "C:\\dest"), kOk);
    EXPECT_EQ(FilesBelow(Host("C:\\dest")), files);
}

TEST_F(Zip, ZippingNeverTakesTheArchiveIntoItself) {
    testkit::Sandbox::WriteHost(Host("C:\\src\\a.sec"), "a");
    ASSERT_EQ(ZipFolder("C:\\src\\self.zip", "C:\\src\\*.*"), kOk);
    // The second run differs from the first: self.zip now lies in the folder from the start, so it
    // would be picked up as an ordinary file if the archive's own path were not left out.
    ASSERT_EQ(ZipFolder("C:\\src\\self.zip", "C:\\src\\*.*"), kOk);
    EXPECT_EQ(MemberNames(Host("C:\\src\\self.zip")), std::vector<std::string>{"a.sec"});
}

// One pattern with the code and files it should give. The extracted names must be listed in byte
// order, capitals before small letters, because they are compared with the keys of a sorted map.
struct FilterRow {
    const char* name;
    std::string filter;
    std::int16_t code;
    std::vector<std::string> extracted;
};

class Filters : public Zip, public ::testing::WithParamInterface<FilterRow> {};

// Extracts from one archive of six members through the row's filter and compares the names that
// arrive, with their folders.
TEST_P(Filters, ExtractOnlyTheMatchingMembers) {
    MakeArchive(Host("C:\\in\\a.zip"), {{"ABC_J.QMB", "info"},
                                        {"one.tpl", "1"},
                                        {"sub/two.TPL", "2"},
                                        {"supp.ref", "r"},
                                        {"supp.wky", "k"},
                                        {"pulldata/01 10 00.sec", "s"}});
    EXPECT_EQ(Extract("C:\\in\\a.zip", "C:\\dest", GetParam().filter), GetParam().code);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : FilesBelow(Host("C:\\dest"))) names.push_back(name);
    EXPECT_EQ(names, GetParam().extracted);
}

// The rows pin the matching rules: case is ignored, so "*.qmb" takes ABC_J.QMB; a pattern applies
// to the last part of the name, so "*.tpl" also takes sub/two.TPL; a blank separates two patterns.
// No match is reported as kNothingMatched and not as success with an empty result.
INSTANTIATE_TEST_SUITE_P(Patterns, Filters,
                         ::testing::Values(FilterRow{"InformationFile", "*.qmb", kOk, {"ABC_J.QMB"}},
                                           FilterRow{
                                               "TemplatesInEveryFolder", "*.tpl", kOk, {"one.tpl", "sub/two.TPL"}},
                                           FilterRow{"TwoPatterns", "*.ref *.wky", kOk, {"supp.ref", "supp.wky"}},
                                           FilterRow{"OneName", "supp.ref", kOk, {"supp.ref"}},
                                           FilterRow{"Everything",
                                                     "*.*",
                                                     kOk,
                                                     {"ABC_J.QMB", "one.tpl", "pulldata/01 10 00.sec", "sub/two.TPL",
                                                      "supp.ref", "supp.wky"}},
                                           FilterRow{"NothingMatches", "*.doc", kNothingMatched, {}}),
                         testkit::RowName());

// The bytes of an archive that libzip writes in memory straight, its members added by `add`.
std::string ArchiveInMemory(const std::function<void(zip_t*)>& add) {
    // An empty buffer source serves as the archive's file. libzip writes into it on closing, after
    // which the same source is read back.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, nullptr);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
    // zip_close gives up the archive's hold on the source. This extra reference keeps the buffer
    // alive for the reads that follow and is returned by zip_source_free at the end.
    zip_source_keep(buffer);
    add(archive);
    // The members' data is read now, after `add` has returned, so buffers it handed over must
    // outlive the callback and not sit on its stack.
    zip_close(archive);
    zip_stat_t stat;
    zip_source_stat(buffer, &stat);
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    zip_source_open(buffer);
    zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    zip_source_free(buffer);
    return bytes;
}

// A valid archive whose first member's data is damaged, so its check sum fails.
std::string DamagedArchive() {
    // Static so that the bytes still exist when ArchiveInMemory closes the archive, and so that
    // the lambda can use them without capturing.
    static const std::string first(4000, 'a');
    static const std::string second = "second";
    std::string bytes = ArchiveInMemory([](zip_t* archive) {
        zip_file_add(archive, "first.sec", zip_source_buffer(archive, first.data(), first.size(), 0), 0);
        zip_file_add(archive, "second.sec", zip_source_buffer(archive, second.data(), second.size(), 0), 0);
        // Stored without compression, the member's bytes stand in the archive as they are.
        // Changing one then spoils the check sum alone, while in deflated data it could break the
        // stream itself.
        zip_set_file_compression(archive, 0, ZIP_CM_STORE, 0);
    });
    // A local header takes 30 bytes and the name nine, so the data begins near offset 39 and runs
    // on for 4,000 bytes, with offset 100 well inside. The bytes there are all 'a', so 'b' is a
    // real change.
    bytes[100] = 'b';  // inside the stored data of first.sec
    return bytes;
}

struct CorruptRow {
    const char* name;
    std::string bytes;
    bool checkPasses;  // the archive's directory is still readable
};

class Corrupt : public Zip, public ::testing::WithParamInterface<CorruptRow> {};

// Runs the check first and the extraction second on the same file. The check may pass where the
// extraction fails, because it does not notice damage in a member's data. After the failure not
// even the intact second.sec may be in the destination.
TEST_P(Corrupt, GivesACodeAndExtractsNothing) {
    testkit::Sandbox::WriteHost(Host("C:\\in\\bad.zip"), GetParam().bytes);
    unzip.Put(UnzipControl::ZIPFile, "C:\\in\\bad.zip");
    unzip.Put(UnzipControl::ActionDZ, UnzipControl::kCheck);
    EXPECT_EQ(unzip.GetShort(UnzipControl::ErrorCode) == kOk, GetParam().checkPasses);
    EXPECT_EQ(Extract("C:\\in\\bad.zip", "C:\\dest"), kCorruptArchive);
    EXPECT_EQ(FilesBelow(Host("C:\\dest")), (std::map<std::string, std::string>{}));
}

// A zip's directory stands at its end, so the first 60 bytes of the damaged archive still begin
// like a zip but have no directory left. That separates this row from the plain text one.
INSTANTIATE_TEST_SUITE_P(Archives, Corrupt,
                         ::testing::Values(CorruptRow{"NoArchiveAtAll", "This is no zip archive, just text.", false},
                                           CorruptRow{"CutShort", DamagedArchive().substr(0, 60), false},
                                           CorruptRow{"DamagedMemberData", DamagedArchive(), true}),
                         testkit::RowName());

// A missing file has a code of its own, apart from the one for a damaged archive.
TEST_F(Zip, AMissingArchiveFailsTheCheck) {
    unzip.Put(UnzipControl::ZIPFile, "C:\\in\\none.zip");
    unzip.Put(UnzipControl::ActionDZ, UnzipControl::kCheck);
    EXPECT_EQ(unzip.GetShort(UnzipControl::ErrorCode), kArchiveNotFound);
}

struct UnsafeRow {
    const char* name;
    Entry member;
};

class Unsafe : public Zip, public ::testing::WithParamInterface<UnsafeRow> {};

// The good member stands first and must not be written either, so one bad name refuses the archive
// as a whole. The destination lies one folder below C:\jobs, which gives a climbing name a place
// to land: "../x" would become C:\jobs\x and "C:/x" would become C:\x.
TEST_P(Unsafe, MemberIsRefusedAndNothingIsWritten) {
    MakeArchive(Host("C:\\in\\evil.zip"), {{"good.sec", "fine"}, GetParam().member});
    EXPECT_EQ(Extract("C:\\in\\evil.zip", "C:\\jobs\\dest"), kUnsafeMember);
    EXPECT_EQ(FilesBelow(Host("C:\\jobs")), (std::map<std::string, std::string>{}));
    EXPECT_FALSE(fs::exists(Host("C:\\x")));
    EXPECT_FALSE(fs::exists(Host("C:\\jobs\\x")));
    // Looks at the host's own root, where "/x" would end up if the name were used without the
    // sandbox's mapping.
    EXPECT_FALSE(fs::exists("/x"));
}

// Backslashes count as separators and a drive prefix counts as leaving the destination, with or
// without a slash after it. In the last row the third value marks the member as a link, refused
// for its type although its name is harmless.
INSTANTIATE_TEST_SUITE_P(
    Members, Unsafe,
    ::testing::Values(UnsafeRow{"ParentFolder", {"../x", "up"}}, UnsafeRow{"ParentFolderTwoUp", {"a/../../x", "up"}},
                      UnsafeRow{"ParentFolderWithBackslashes", {"..\\x", "up"}},
                      UnsafeRow{"AbsoluteName", {"/x", "root"}}, UnsafeRow{"AbsoluteWithBackslash", {"\\x", "root"}},
                      UnsafeRow{"DriveLetter", {"C:x", "drive"}}, UnsafeRow{"DriveRoot", {"C:/x", "drive"}},
                      UnsafeRow{"SymbolicLink", {"link.sec", "/etc/passwd", true}}),
    testkit::RowName());

// One link named "out" in the destination and one member whose path meets it.
struct LinkRow {
    const char* name;
    std::string target;  // of the link dest\out, below C:\outside
    std::string member;
    std::int16_t code;
    std::map<std::string, std::string> inDestination;
};

class LinksInTheDestination : public Zip, public ::testing::WithParamInterface<LinkRow> {};

TEST_P(LinksInTheDestination, NeverLeadAMemberOutOfIt) {
    const LinkRow& row = GetParam();
    fs::create_directories(Host("C:\\dest"));
    fs::create_directories(Host("C:\\outside"));
    // The target "." makes the link lead to the existing folder C:\outside, while "new" and
    // "x.sec" name nothing there, so those links dangle.
    fs::create_symlink(Host("C:\\outside") / row.target, Host("C:\\dest") / "out");
    MakeArchive(Host("C:\\in\\a.zip"), {{row.member, "x"}});
    // Set so that a link already in the way does not lead to an overwrite question, for which no
    // answer is prepared.
    unzip.Put(UnzipControl::OverwriteFlag, true);
    EXPECT_EQ(Extract("C:\\in\\a.zip", "C:\\dest"), row.code);
    EXPECT_TRUE(fs::is_empty(Host("C:\\outside")));
    EXPECT_EQ(FilesBelow(Host("C:\\dest")), row.inDestination);
}

// A link to an existing folder makes the member unsafe, also for deeper paths and for "OUT", since
// names match without regard to case. A dangling link used as a folder ends as a failed write
// instead. In each row C:\outside has to stay empty.
INSTANTIATE_TEST_SUITE_P(
    Links, LinksInTheDestination,
    ::testing::Values(LinkRow{"IntoALinkedFolder", ".", "out/x.sec", kUnsafeMember, {}},
                      LinkRow{"IntoALinkedFolderDeeper", ".", "out/deeper/y.sec", kUnsafeMember, {}},
                      LinkRow{"IntoALinkedFolderInAnotherCase", ".", "OUT/x.sec", kUnsafeMember, {}},
                      LinkRow{"IntoALinkToAMissingFolder", "new", "out/x.sec", kWriteFailed, {}},
                      // The dangling link itself is replaced by the member; its target is never made.
                      LinkRow{"OverADanglingFileLink", "x.sec", "out", kOk, {{"out", "x"}}}),
    testkit::RowName());

// A link in the destination and an archive whose first member is harmless and whose second one
// would go through the link.
struct LaterLinkRow {
    const char* name;
    std::string link;  // below C:\dest; to the folder C:\outside, or to its file secret.sec
    bool toFolder;
    std::vector<Entry> members;
    std::map<std::string, std::string> written;  // the regular files below C:\dest afterwards
};

class LinksAfterEarlierMembers : public Zip, public ::testing::WithParamInterface<LaterLinkRow> {};

// Members written first into the same folders do not let a later one through a link.
TEST_P(LinksAfterEarlierMembers, StillStopTheMemberTheyWouldLeadOut) {
    // In contrast to a bad name, a link stops the extraction when its member's turn comes, so the
    // first member stays written and the code is still kUnsafeMember.
    const LaterLinkRow& row = GetParam();
    fs::create_directories(Host("C:\\dest\\sub"));
    testkit::Sandbox::WriteHost(Host("C:\\outside\\secret.sec"), "private");
    const fs::path link = Host("C:\\dest") / row.link;
    if (row.toFolder) fs::create_directory_symlink(Host("C:\\outside"), link);
    else fs::create_symlink(Host("C:\\outside\\secret.sec"), link);
    MakeArchive(Host("C:\\in\\a.zip"), row.members);
    unzip.Put(UnzipControl::OverwriteFlag, true);
    EXPECT_EQ(Extract("C:\\in\\a.zip", "C:\\dest"), kUnsafeMember);
    EXPECT_EQ(FilesBelow(Host("C:\\outside")), (std::map<std::string, std::string>{{"secret.sec", "private"}}));
    // FilesBelow would report a link to secret.sec as a regular file with that file's bytes, so
    // the link goes before the destination is listed.
    fs::remove(link);
    EXPECT_EQ(FilesBelow(Host("C:\\dest")), row.written);
}

INSTANTIATE_TEST_SUITE_P(Links, LinksAfterEarlierMembers,
                         ::testing::Values(LaterLinkRow{"AFolderLinkAfterAFileBesideIt",
                                                        "out",
                                                        true,
                                                        {{"a.sec", "1"}, {"out/x.sec", "x"}},
                                                        {{"a.sec", "1"}}},
                                           LaterLinkRow{"AFolderLinkBelowAFolderWrittenTo",
                                                        "sub/out",
                                                        true,
                                                        {{"sub/a.sec", "1"}, {"sub/out/x.sec", "x"}},
                                                        {{"sub/a.sec", "1"}}},
                                           LaterLinkRow{"AFileLinkAfterAFileInItsFolder",
                                                        "sub/secret.sec",
                                                        false,
                                                        {{"sub/a.sec", "1"}, {"sub/secret.sec", "x"}},
                                                        {{"sub/a.sec", "1"}}},
                                           LaterLinkRow{"AFileLinkInAnotherCase",
                                                        "sub/secret.sec",
                                                        false,
                                                        {{"sub/a.sec", "1"}, {"SUB/SECRET.SEC", "x"}},
                                                        {{"sub/a.sec", "1"}}}),
                         testkit::RowName());

// One way of settling an overwrite, either by flag, by the handler's answer or by the user, with
// the code and file content it leads to.
struct OverwriteRow {
    const char* name;
    bool overwriteFlag;
    std::int16_t answer;  // of the question handler; -1 for no handler call expected
    int userAnswer;       // of the box the control shows itself; 0 for no box
    std::int16_t code;
    std::string content;
};

class Overwrite : public Zip, public ::testing::WithParamInterface<OverwriteRow> {};

// Extracts one member over an existing file. The callback flag is the opposite of the overwrite
// flag, so a row either asks through the handler exactly once or does not ask at all.
TEST_P(Overwrite, AnExistingFileIsReplacedOnlyWhenTheAnswerSaysSo) {
    const OverwriteRow& row = GetParam();
    MakeArchive(Host("C:\\in\\a.zip"), {{"pulldata/01 10 00.sec", "new"}});
    fs::create_directories(Host("C:\\dest\\pulldata"));
    testkit::Sandbox::WriteHost(Host("C:\\dest\\pulldata\\01 10 00.sec"), "old");
    std::vector<Question> asked;
    unzip.onQuestion = [&](Question& q) {
        // The copy is taken before the title is changed, so `asked` shows the question as the
        // control put it. The new title is looked for later in the box shown to the user.
        asked.push_back(q);
        q.title = "Confirm Section Overwrite";
        return row.answer;
    };
    unzip.Put(UnzipControl::MessageCallbackFlag, !row.overwriteFlag);
    unzip.Put(UnzipControl::OverwriteFlag, row.overwriteFlag);
    // The user's answer has to be waiting before the extraction starts, as the box comes up in the
    // middle of it.
    if (row.userAnswer != 0) box.Ui().AnswerMessage(row.userAnswer, " exists, do you want to overwrite it?");

    EXPECT_EQ(Extract("C:\\in\\a.zip", "C:\\dest"), row.code);
    EXPECT_EQ(testkit::Sandbox::ReadHost(Host("C:\\dest\\pulldata\\01 10 00.sec")), row.content);
    ASSERT_EQ(asked.size(), row.overwriteFlag ? 0u : 1u);
    if (!asked.empty()) {
        EXPECT_EQ(asked[0].messageId, kOverwriteMessage);
        EXPECT_EQ(asked[0].boxType, kOverwriteBoxType);
        EXPECT_EQ(asked[0].text, "C:\\dest\\pulldata\\01 10 00.sec exists, do you want to overwrite it?");
    }
    if (row.userAnswer != 0) {
        EXPECT_EQ(box.Ui().Prompts().back().title, "Confirm Section Overwrite");
    }
}

// An answer of 0 from the handler passes the question on to the control's own box. No skips the
// member and still gives kOk, whereas Cancel leaves the same old file but gives kCancelled.
INSTANTIATE_TEST_SUITE_P(Answers, Overwrite,
                         ::testing::Values(OverwriteRow{"OverwriteFlagAsksNothing", true, -1, 0, kOk, "new"},
                                           OverwriteRow{"Yes", false, win::IDYES, 0, kOk, "new"},
                                           OverwriteRow{"No", false, win::IDNO, 0, kOk, "old"},
                                           OverwriteRow{"Cancel", false, win::IDCANCEL, 0, kCancelled, "old"},
                                           OverwriteRow{"LeftToTheUserWhoSaysYes", false, 0, win::IDYES, kOk, "new"},
                                           OverwriteRow{"LeftToTheUserWhoSaysNo", false, 0, win::IDNO, kOk, "old"}),
                         testkit::RowName());

TEST_F(Zip, ProgressNamesEachMemberAndACancelStopsTheExtraction) {
    MakeArchive(Host("C:\\in\\a.zip"), {{"a.sec", "a"}, {"b.sec", "b"}, {"c.sec", "c"}});
    std::vector<std::pair<std::string, std::int16_t>> told;
    unzip.onProgress = [&](const std::string& item, std::int16_t percent) {
        told.emplace_back(item, percent);
        // The second call returns -1, which cancels. With three members the percentages count
        // those already done: 0 of 3 is 0 and 1 of 3 is 33.
        return static_cast<std::int16_t>(told.size() == 2 ? -1 : 0);
    };
    unzip.Put(UnzipControl::MinorStatusFlag, true);
    EXPECT_EQ(Extract("C:\\in\\a.zip", "C:\\dest"), kCancelled);
    EXPECT_EQ(told, (std::vector<std::pair<std::string, std::int16_t>>{{"a.sec", 0}, {"b.sec", 33}}));
    // The handler is told of a member before it is written, so cancelling at b.sec leaves b.sec
    // out while the finished a.sec stays.
    EXPECT_EQ(FilesBelow(Host("C:\\dest")), (std::map<std::string, std::string>{{"a.sec", "a"}}));
}

TEST_F(Zip, ACancelledZipWritesNoArchive) {
    testkit::Sandbox::WriteHost(Host("C:\\src\\a.sec"), "a");
    // Cancels at the first call, before the archive can be complete; neither an empty nor a
    // partial one may be left under its name.
    zipper.onProgress = [](const std::string&, std::int16_t) { return std::int16_t{-1}; };
    zipper.Put(ZipControl::MinorStatusFlag, true);
    EXPECT_EQ(ZipFolder("C:\\out\\a.zip", "C:\\src\\*.*"), kCancelled);
    EXPECT_FALSE(fs::exists(Host("C:\\out\\a.zip")));
}

TEST_F(Zip, WithoutProgressFlagTheHandlerIsNotCalled) {
    MakeArchive(Host("C:\\in\\a.zip"), {{"a.sec", "a"}});
    // This handler would cancel at once if it were called, so the kOk below shows that a handler
    // without MinorStatusFlag has no effect.
    unzip.onProgress = [](const std::string&, std::int16_t) { return std::int16_t{-1}; };
    EXPECT_EQ(Extract("C:\\in\\a.zip", "C:\\dest"), kOk);
}

TEST_F(Zip, DropsFolderNamesWhenAsked) {
    MakeArchive(Host("C:\\in\\a.zip"), {{"pulldata/a.sec", "a"}, {"b.sec", "b"}});
    unzip.Put(UnzipControl::NoDirectoryNamesFlag, true);
    EXPECT_EQ(Extract("C:\\in\\a.zip", "C:\\dest"), kOk);
    EXPECT_EQ(FilesBelow(Host("C:\\dest")), (std::map<std::string, std::string>{{"a.sec", "a"}, {"b.sec", "b"}}));
}

// Tries two drives that refuse data: extracting to a read-only one, and zipping to one with too
// little room. Both must stay empty, with no folder or partial file.
TEST_F(Zip, ARefusedDriveGetsNothingWritten) {
    MakeArchive(Host("C:\\in\\a.zip"), {{"a.sec", "a"}});
    const fs::path readOnly = box.AddDrive('R', {.readOnly = true});
    EXPECT_EQ(Extract("C:\\in\\a.zip", "R:\\dest"), kWriteFailed);
    EXPECT_TRUE(fs::is_empty(readOnly));

    testkit::Sandbox::WriteHost(Host("C:\\src\\big.sec"), std::string(20000, 'x'));
    const fs::path full = box.AddDrive('F', {.free = 1000});
    // Level 0 keeps the 20,000 equal bytes at their full size, which 1,000 free bytes cannot take.
    // At ZipFolder's level 9 they would shrink to far less than the room there is and the write
    // would succeed.
    zipper.Put(ZipControl::CompressionFactor, std::int16_t{0});
    zipper.Put(ZipControl::ZIPFile, "F:\\big.zip");
    zipper.Put(ZipControl::ItemList, "C:\\src\\*.*");
    zipper.Put(ZipControl::ActionDZ, ZipControl::kAdd);
    EXPECT_EQ(zipper.GetShort(ZipControl::ErrorCode), kWriteFailed);
    EXPECT_TRUE(fs::is_empty(full));
}

// Runs with one fault point armed, named by the parameter. Armed faults live outside the fixture,
// so they are cleared before the base class's checks and before another test can meet them.
class FailedWrite : public Zip, public ::testing::WithParamInterface<const char*> {
protected:
    void TearDown() override {
        win::fault::Clear();
        Zip::TearDown();
    }
};

TEST_P(FailedWrite, LeavesTheOldFilesWhole) {
    MakeArchive(Host("C:\\in\\a.zip"), {{"a.sec", "new"}});
    testkit::Sandbox::WriteHost(Host("C:\\dest\\a.sec"), "old");
    unzip.Put(UnzipControl::OverwriteFlag, true);
    win::fault::Arm(GetParam());
    EXPECT_EQ(Extract("C:\\in\\a.zip", "C:\\dest"), kWriteFailed);
    // Comparing the whole folder shows two things at once: the old content is intact, and no
    // half-written file lies beside it.
    EXPECT_EQ(FilesBelow(Host("C:\\dest")), (std::map<std::string, std::string>{{"a.sec", "old"}}));

    testkit::Sandbox::WriteHost(Host("C:\\src\\b.sec"), "b");
    testkit::Sandbox::WriteHost(Host("C:\\out\\b.zip"), "old archive");
    // Armed again so that the zip writer's own write meets the fault as well, independent of the
    // extraction before it.
    win::fault::Arm(GetParam());
    EXPECT_EQ(ZipFolder("C:\\out\\b.zip", "C:\\src\\*.*"), kWriteFailed);
    EXPECT_EQ(FilesBelow(Host("C:\\out")), (std::map<std::string, std::string>{{"b.zip", "old archive"}}));
}

// Google Test allows letters, digits and underscores in these names, so the part up to the dot is
// cut off: "atomic.write" becomes "write".
INSTANTIATE_TEST_SUITE_P(Points, FailedWrite, ::testing::Values("atomic.write", "atomic.rename"), [](const auto& info) {
    std::string name = info.param;
    return name.substr(name.find('.') + 1);
});

// A member deflated while it is made reads back the same whether its bytes come in pieces,
// all at its end, or past what is deflated whole in one pass, and empty.
struct ZipMemberCase {
    const char* name;
    std::size_t size;
    std::size_t piece;  // 0: every byte handed to Finish
};

// Needs neither sandbox nor files, as members are packed and read back in memory.
class ZipDeflatedMember : public ::testing::TestWithParam<ZipMemberCase> {};

TEST_P(ZipDeflatedMember, ReadsBackAsWritten) {
    std::string bytes(GetParam().size, '\0');
    std::uint32_t seed = 11;
    // Of every 64 bytes 48 repeat a scrap of markup and 16 are noise, so the data holds both long
    // matches and stretches that do not pack. Index 17 is the literal's closing zero byte, so i %
    // 18 stays within it.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = i % 64 < 48 ? "<c r=\"A1\" s=\"3\"/>"[i % 18]
                               : static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    DeflatedMember member("part.xml", 1);
    const std::size_t piece = GetParam().piece;
    std::size_t at = 0;
    // The strict comparison leaves the last piece for Finish, even a full one. With 300,000 bytes
    // in pieces of 65,536 there are four writes, up to 262,144, and Finish gets the remaining
    // 37,856. A piece size of 0 skips the loop altogether.
    for (; piece != 0 && at + piece < bytes.size(); at += piece)
        member.Write(std::string_view(bytes).substr(at, piece));
    ASSERT_TRUE(member.Finish(std::string_view(bytes).substr(at)));
    // The deflated member is passed by pointer, so it has to be finished and still alive here. An
    // ordinary member goes in beside it to show that the two kinds share an archive.
    const std::optional<std::string> archive = PackMembers({{"first.xml", "<a/>"}}, 1, {&member});
    ASSERT_TRUE(archive);
    EXPECT_EQ(ReadMember(*archive, "first.xml"), "<a/>");
    const std::optional<std::string> back = ReadMember(*archive, "part.xml");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), bytes.size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of bytes; the size
    // check above gives the useful hint.
    EXPECT_TRUE(*back == bytes);
}

// The last two rows go 100,000 bytes past DeflatedMember::kWhole, once in pieces and once in a
// single Finish, so the limit is crossed in both ways of handing bytes over.
INSTANTIATE_TEST_SUITE_P(Sizes, ZipDeflatedMember,
                         ::testing::Values(ZipMemberCase{"Empty", 0, 0}, ZipMemberCase{"WholeAtTheEnd", 300000, 0},
                                           ZipMemberCase{"InPieces", 300000, 65536},
                                           ZipMemberCase{"PastWholeInPieces", DeflatedMember::kWhole + 100000, 1 << 20},
                                           ZipMemberCase{"PastWholeAtTheEnd", DeflatedMember::kWhole + 100000, 0}),
                         testkit::RowName());

// The bytes an archive of the members makes when libzip deflates them itself at the level,
// with the fixed time stamp PackMembers gives.
std::string LibzipArchive(const std::vector<std::pair<std::string, std::string>>& members, int level) {
    return ArchiveInMemory([&](zip_t* archive) {
        for (const auto& [name, bytes] : members) {
            const zip_int64_t index =
                zip_file_add(archive, name.c_str(), zip_source_buffer(archive, bytes.data(), bytes.size(), 0), 0);
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                     static_cast<zip_uint32_t>(level));
            // libzip would otherwise stamp the member with the current time, and the archives
            // could not be compared byte for byte.
            zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), 315532800, 0);
        }
    });
}

// Members held in memory make, member after member through the kept streams, the very
// archive libzip makes of them deflating each itself, at every level.
class ZipMembersFromMemory : public ::testing::TestWithParam<int> {};

// Packs five members and demands the same bytes as libzip. The mixed member comes twice with noise
// between, so anything a reused stream kept from an earlier member would change the second copy.
TEST_P(ZipMembersFromMemory, MakeTheArchiveLibzipMakes) {
    std::string mixed(400000, '\0');
    std::uint32_t seed = 5;
    for (std::size_t i = 0; i < mixed.size(); ++i)
        mixed[i] = i % 70 < 50 ? "<row r=\"7\"><c r=\"B7\" t=\"s\"><v>12</v></c></row>"[i % 41]
                               : static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    std::string noise(70000, '\0');
    for (char& c : noise) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    const std::vector<std::pair<std::string, std::string>> members = {
        {"empty.xml", ""}, {"small.xml", "<a/>"}, {"mixed.xml", mixed}, {"noise.bin", noise}, {"again.xml", mixed}};
    // Twice: the second archive's streams are the first one's, reset.
    for (int round = 0; round < 2; ++round) {
        const std::optional<std::string> packed = PackMembers(members, GetParam());
        ASSERT_TRUE(packed);
        const std::string expected = LibzipArchive(members, GetParam());
        EXPECT_EQ(packed->size(), expected.size());
        EXPECT_TRUE(*packed == expected) << "round " << round;
    }
}

// zlib searches for matches in a quick way at levels 1 to 3 and in a lazy way from 4 up, so the
// list reaches both.
INSTANTIATE_TEST_SUITE_P(Levels, ZipMembersFromMemory, ::testing::Values(1, 2, 5, 6, 8, 9));

// A member given in pieces makes the archive its bytes given whole make, in its place among
// the others; pieces that fail, or give other than the size declared, build no archive.
struct ZipPiecedCase {
    // The rows below give these fields by position, so a change in their order has to be made
    // there too.
    const char* name;
    std::size_t size;
    std::size_t piece;      // the bytes of each piece
    std::size_t place;      // where the member goes among the two others
    std::int64_t declared;  // what the member declares beyond its bytes
    std::size_t failAt;     // the piece that fails; 0: none
    bool built;
};

class ZipPiecedMember : public ::testing::TestWithParam<ZipPiecedCase> {};

TEST_P(ZipPiecedMember, MakesTheArchiveItsBytesWholeMake) {
    const ZipPiecedCase& c = GetParam();
    std::string bytes(c.size, '\0');
    std::uint32_t seed = 7;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = i % 50 < 40 ? "<w:p><w:r><w:t>Cast in place</w:t></w:r></w:p>"[i % 46]
                               : static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    const std::vector<std::pair<std::string, std::string>> others = {{"first.xml", "<a/>"}, {"last.xml", "<z/>"}};
    // The sum is made in signed numbers because `declared` can be negative: 300,000 with -1 claims
    // 299,999 bytes, one fewer than the pieces deliver.
    PiecedMember member{.name = "word/document.xml",
                        .size = static_cast<std::uint64_t>(static_cast<std::int64_t>(c.size) + c.declared),
                        .place = c.place};
    // Pieces are asked for by index from 0. Returning false reports a failure, while returning
    // true with nothing added means the bytes have ended. In the failing row the pieces 0 to 4 are
    // delivered and index 5 breaks off.
    member.piece = [&](std::size_t index, std::string& piece) {
        if (c.failAt != 0 && index == c.failAt) return false;
        const std::size_t at = index * c.piece;
        if (at < bytes.size()) piece.append(bytes, at, c.piece);
        return true;
    };
    const std::optional<std::string> pieced = PackMembers(others, 6, {}, {member});
    ASSERT_EQ(pieced.has_value(), c.built);
    if (!c.built) return;
    std::vector<std::pair<std::string, std::string>> whole = others;
    // A place past the end means the end: with two others, 9 is cut to 2 and the member goes last.
    // The expected archive is put together by the same rule.
    whole.insert(whole.begin() + static_cast<std::ptrdiff_t>(std::min(c.place, others.size())), {member.name, bytes});
    // Uses the default level, which has to agree with the 6 given for the pieced archive, or the
    // bytes would differ although both are right.
    const std::optional<std::string> expected = PackMembers(whole);
    ASSERT_TRUE(expected);
    EXPECT_EQ(pieced->size(), expected->size());
    EXPECT_TRUE(*pieced == *expected);
    EXPECT_EQ(ReadMember(*pieced, "word/document.xml").value_or("").size(), bytes.size());
}

// The two rows with a wrong size are off by a single byte, one in each direction, so a check for
// just too few or just too many bytes would not do.
INSTANTIATE_TEST_SUITE_P(Pieces, ZipPiecedMember,
                         ::testing::Values(ZipPiecedCase{"Between", 2000000, 40000, 1, 0, 0, true},
                                           ZipPiecedCase{"First", 300000, 1000, 0, 0, 0, true},
                                           ZipPiecedCase{"PastTheLast", 300000, 65536, 9, 0, 0, true},
                                           ZipPiecedCase{"Empty", 0, 10, 1, 0, 0, true},
                                           ZipPiecedCase{"OneByteShortOfItsSize", 300000, 1000, 1, 1, 0, false},
                                           ZipPiecedCase{"OneBytePastItsSize", 300000, 1000, 1, -1, 0, false},
                                           ZipPiecedCase{"AFailingPiece", 300000, 1000, 1, 0, 5, false}),
                         testkit::RowName());

// Each pieced member lets its last piece go once the archive has read it: the memory in use
// while the fortieth member is read is about what it was at the first.
TEST(ZipPiecedMembers, LetTheirPiecesGoOnceTheArchiveHasReadThem) {
#if QM_ALLOCATOR_COUNTS
    // Forty pieces of 256 KiB make 10 MiB together, far more than the allowance of four pieces
    // below, so pieces that pile up cannot hide in the margin.
    constexpr std::size_t kMembers = 40, kPiece = std::size_t{1} << 18;
    std::vector<PiecedMember> members;
    std::vector<std::size_t> inUse;
    for (std::size_t m = 0; m < kMembers; ++m) {
        PiecedMember member{.name = "word/header" + std::to_string(m + 1) + ".xml", .size = kPiece, .place = 1};
        member.piece = [&inUse](std::size_t index, std::string& piece) {
            // Each member consists of one piece; the call after it adds nothing and so ends the
            // member.
            if (index > 0) return true;
            // Measured before this member's piece is filled, so the count shows what is left from
            // the members before it.
            inUse.push_back(__sanitizer_get_current_allocated_bytes());
            piece.assign(kPiece, 'x');
            return true;
        };
        members.push_back(std::move(member));
    }
    ASSERT_TRUE(PackMembers({{"first.xml", "<a/>"}}, 6, {}, members));
    // One reading for each member means that the first piece of each was asked for exactly once,
    // which the comparison of the first and last readings takes for granted.
    ASSERT_EQ(inUse.size(), kMembers);
    // If the pieces stayed in memory, the last reading would lie about 39 pieces above the first.
    // Four pieces leave room for the archive's own growth.
    EXPECT_LT(inUse.back(), inUse.front() + 4 * kPiece) << "the pieces read are still held";
#else
    GTEST_SKIP() << "the allocator's counts are had only in a sanitized build";
#endif
}

// One way for the write to end: a fault point that fires at a given hit, a piece that fails, or
// neither.
struct ZipIntoFileCase {
    const char* name;
    const char* fault;   // the fault point armed; nullptr: none
    int hit;             // its hit that fires
    std::size_t failAt;  // the piece that fails; 0: none
    bool written;
};

// Has its own sandbox and no controls, as the packer is called directly. TearDown clears the
// faults for the case that an assertion ends the test before it does so itself.
class ZipIntoFile : public ::testing::TestWithParam<ZipIntoFileCase> {
protected:
    void TearDown() override { win::fault::Clear(); }
    testkit::Sandbox box;
};

// An archive written into its file as it is built holds the bytes the same archive built in
// memory holds; a failure at any point leaves the old file whole and no other file beside it.
TEST_P(ZipIntoFile, WritesTheArchiveBuiltInMemoryOrLeavesTheOldFile) {
    const ZipIntoFileCase& c = GetParam();
    std::string bytes;
    // The varying numbers keep the text from packing down to almost nothing. A paragraph has at
    // least 27 characters, so i stays below 33,334 and i * 7919 below 264 million, within an int.
    for (int i = 0; bytes.size() < 900000; ++i)
        bytes += "<w:p><w:t>Bay " + std::to_string(i * 7919 % 100003) + "</w:t></w:p>";
    const std::vector<std::pair<std::string, std::string>> others = {
        {"[Content_Types].xml", "<Types/>"}, {"_rels/.rels", "<Relationships/>"}, {"word/styles.xml", "<w:styles/>"}};
    PiecedMember member{.name = "word/document.xml", .size = bytes.size(), .place = 2};
    member.piece = [&](std::size_t index, std::string& piece) {
        if (c.failAt != 0 && index == c.failAt) return false;
        // Slightly more than 900,000 bytes make 14 pieces of 65,536, so the failing row's index 4
        // lies well inside the member.
        const std::size_t at = index * 65536;
        if (at < bytes.size()) piece.append(bytes, at, 65536);
        return true;
    };
    const fs::path host = box.HostOf("C:\\pub\\JOINED.docx");
    fs::create_directories(host.parent_path());
    testkit::Sandbox::WriteHost(host, "the old version");
    if (c.fault != nullptr) win::fault::Arm(c.fault, c.hit);
    EXPECT_EQ(PackMembersInto("C:\\pub\\JOINED.docx", others, 6, {}, {member}), c.written);
    // Cleared before the results are read and the comparison archive is built, so that a fault
    // still armed cannot touch them.
    win::fault::Clear();
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(host.parent_path())) names.push_back(entry.path().filename());
    // The folder may hold just the one file, whether the write succeeded or not, which also rules
    // out a temporary file left beside it.
    EXPECT_EQ(names, std::vector<std::string>{"JOINED.docx"});
    const std::string file = testkit::Sandbox::ReadHost(host);
    if (!c.written) {
        EXPECT_EQ(file, "the old version");
        return;
    }
    std::vector<std::pair<std::string, std::string>> whole = others;
    // Position 2 has to match the member's .place above, between _rels/.rels and word/styles.xml.
    whole.insert(whole.begin() + 2, {member.name, bytes});
    const std::optional<std::string> expected = PackMembers(whole);
    ASSERT_TRUE(expected);
    EXPECT_EQ(file.size(), expected->size());
    EXPECT_TRUE(file == *expected);
}

// The twelfth write must really happen for its row to fail as expected. If the text shrinks or the
// writer uses larger blocks, so that fewer writes are made, the fault does not fire and the hit
// number has to be lowered.
INSTANTIATE_TEST_SUITE_P(Faults, ZipIntoFile,
                         ::testing::Values(ZipIntoFileCase{"Written", nullptr, 0, 0, true},
                                           ZipIntoFileCase{"FirstWriteFails", "atomic.write", 1, 0, false},
                                           ZipIntoFileCase{"WriteInTheDocumentFails", "atomic.write", 12, 0, false},
                                           ZipIntoFileCase{"RenameFails", "atomic.rename", 1, 0, false},
                                           ZipIntoFileCase{"APieceFails", nullptr, 0, 4, false}),
                         testkit::RowName());

// A property keeps its own type and converts what is put into it: the text "True" becomes a
// Boolean, a Boolean true becomes -1 in a 16-bit number as in Visual Basic, and 12 becomes "12".
// An unknown action is reported through ErrorCode, not thrown.
TEST_F(Zip, PropertiesKeepTheirTypes) {
    EXPECT_EQ(unzip.Get(UnzipControl::OverwriteFlag), Value(false));
    EXPECT_EQ(unzip.Get(UnzipControl::UnZIPIndex), Value(std::int16_t{0}));
    EXPECT_EQ(unzip.Get(UnzipControl::ZIPFile), Value(std::string()));
    unzip.Put(UnzipControl::OverwriteFlag, "True");
    EXPECT_EQ(unzip.Get(UnzipControl::OverwriteFlag), Value(true));
    unzip.Put(UnzipControl::UnZipSubOptions, true);
    EXPECT_EQ(unzip.GetShort(UnzipControl::UnZipSubOptions), -1);
    unzip.Put(UnzipControl::ZIPFile, std::int16_t{12});
    EXPECT_EQ(unzip.GetText(UnzipControl::ZIPFile), "12");
    unzip.Put(UnzipControl::ActionDZ, std::int16_t{77});
    EXPECT_EQ(unzip.GetShort(UnzipControl::ErrorCode), kUnknownAction);

    struct Refusal {
        DispId id;
        Value value;
        std::int32_t error;
    };
    // These puts have to throw with the error numbers Visual Basic uses: 438 for a property that
    // does not exist, 13 for text that is no Boolean, and 6 for overflow, as 40000 exceeds the
    // 16-bit maximum of 32767.
    for (const Refusal& r :
         {Refusal{99, Value(true), 438}, Refusal{UnzipControl::OverwriteFlag, Value(std::string("maybe")), 13},
          Refusal{UnzipControl::UnZIPIndex, Value(std::string("40000")), 6}}) {
        try {
            unzip.Put(r.id, r.value);
            // Reached when nothing was thrown; without it a wrongly accepted value would pass the
            // test in silence.
            ADD_FAILURE() << "accepted property " << r.id;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), r.error) << r.id;
        }
    }
}

// ---- Crafted archives.

// Sets the uncompressed size an archive declares for its only member, in the local and
// the central header alike, so the archive stays consistent.
void DeclareSize(const fs::path& host, std::uint32_t size) {
    std::string bytes = testkit::Sandbox::ReadHost(host);
    // Copies the number in the machine's byte order. Zip headers are little-endian, so this counts
    // on a little-endian host.
    auto put = [&](std::size_t at) { std::memcpy(bytes.data() + at, &size, sizeof size); };
    ASSERT_EQ(0u, bytes.find("PK\x03\x04"));
    put(22);
    // The first directory signature found is taken as the header, which holds for an archive with
    // one member whose data does not contain those four bytes.
    const std::size_t central = bytes.find("PK\x01\x02");
    ASSERT_NE(std::string::npos, central);
    put(central + 24);
    testkit::Sandbox::WriteHost(host, bytes);
}

// Every entry below a host folder, files and folders, relative with "/".
std::vector<std::string> EntriesBelow(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    return names;
}

// An archive with the code and files it should lead to. The last two fields have defaults, so most
// rows leave them out.
struct CraftedRow {
    const char* name;
    std::vector<Entry> members;
    std::int16_t code;
    std::map<std::string, std::string> files;              // below the destination afterwards
    std::optional<std::uint64_t> capacity = std::nullopt;  // of the destination's drive
    std::optional<std::uint32_t> declared = std::nullopt;  // size the member claims
};

class Crafted : public Zip, public ::testing::WithParamInterface<CraftedRow> {};

// Whatever the archive holds, nothing lands outside the destination and no temporary
// file stays behind.
TEST_P(Crafted, ExtractsOnlyWhatIsSafeInsideTheDestination) {
    const CraftedRow& row = GetParam();
    // The destination gets a drive of its own, so anything written beside the dest folder shows up
    // in that drive's listing.
    const fs::path drive = box.AddDrive('E', {.free = row.capacity});
    MakeArchive(Host("C:\\in\\a.zip"), row.members);
    if (row.declared) DeclareSize(Host("C:\\in\\a.zip"), *row.declared);
    EXPECT_EQ(row.code, Extract("C:\\in\\a.zip", "E:\\dest"));
    EXPECT_EQ(row.files, FilesBelow(drive / "dest"));
    for (const std::string& entry : EntriesBelow(drive)) {
        // Searching backwards from position 0 finds "dest" at the very start or not at all, so
        // this is a test of the prefix.
        EXPECT_EQ(0u, entry.rfind("dest", 0)) << entry;
        EXPECT_EQ(std::string::npos, entry.find(".qmtmp-")) << entry;
    }
    EXPECT_EQ((std::vector<std::string>{"WINDOWS", "in", "in/a.zip"}), EntriesBelow(box.DriveFolder('C')));
}

std::string Repeat(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

// A folder member for every level, "d/", "d/d/", ... 2,000 deep, then a file.
std::vector<Entry> EveryLevelAFolder() {
    std::vector<Entry> members;
    // Parents come before children, so an unpacker that made folders as it went would get far down
    // before it met a path that is too long.
    for (int level = 1; level <= 2000; ++level) members.push_back({Repeat("d/", level), ""});
    members.push_back({Repeat("d/", 2000) + "f", "deep"});
    return members;
}

// "E:\dest\" takes 8 of the 259 characters a path may have.
const std::string kLongestFitting = Repeat("d/", 120) + std::string(11, 'f');

// 120 times "d/" and 11 letters make 251 characters, and with the 8 of "E:\dest\" the path has
// 259, which fits; one more is refused. Closing dots and blanks are dropped from a part, so "a /b.
// ." becomes a/b, while parts made of nothing but dots are refused. "x." becomes x and collides
// with the folder from "x/". The last row holds 5,000 bytes behind headers that claim 100.
INSTANTIATE_TEST_SUITE_P(
    Archives, Crafted,
    ::testing::Values(
        CraftedRow{"TwoThousandLevelsDeep", {{Repeat("d/", 2000) + "f", "deep"}}, kUnsafeMember, {}},
        CraftedRow{"EveryLevelAFolderMember", EveryLevelAFolder(), kUnsafeMember, {}},
        CraftedRow{"LongestPathThatFits",
                   {{kLongestFitting, "fits"}},
                   kOk,
                   {{Repeat("d/", 120) + std::string(11, 'f'), "fits"}}},
        CraftedRow{"OneCharacterTooLong", {{kLongestFitting + "f", "long"}}, kUnsafeMember, {}},
        CraftedRow{"ThreeDots", {{"...", "dots"}}, kUnsafeMember, {}},
        CraftedRow{"TwoDotsAndABlank", {{".. ", "dots"}}, kUnsafeMember, {}},
        CraftedRow{"DotsInASubfolder", {{"sub/...", "dots"}}, kUnsafeMember, {}},
        CraftedRow{"DotsAfterAName", {{"x/...", "dots"}}, kUnsafeMember, {}},
        CraftedRow{"OneDot", {{"./a.sec", "dot"}}, kUnsafeMember, {}},
        CraftedRow{"TrailingDotDropped", {{"x.", "data"}}, kOk, {{"x", "data"}}},
        CraftedRow{"TrailingBlanksAndDotsDropped", {{"a /b. .", "data"}}, kOk, {{"a/b", "data"}}},
        CraftedRow{"DottedFileOverAFolder", {{"x/", ""}, {"x.", "data"}}, kWriteFailed, {}},
        CraftedRow{"BeyondTheDrivesCapacity", {{"big.sec", std::string(5000, 'z')}}, kWriteFailed, {}, 4000},
        CraftedRow{"WithinTheDrivesCapacity",
                   {{"big.sec", std::string(3000, 'z')}},
                   kOk,
                   {{"big.sec", std::string(3000, 'z')}},
                   4000},
        CraftedRow{"MoreThanDeclared", {{"bomb.sec", std::string(5000, 'z')}}, kCorruptArchive, {}, std::nullopt, 100}),
    [](const auto& info) { return std::string(info.param.name); });

// The zip writer follows no link out of the folder zipped and enters no folder twice, so
// links to "." or ".." neither loop nor take a folder in again.
TEST_F(Zip, ZippingFollowsNoLinkOutOfTheTreeAndNoFolderTwice) {
    testkit::Sandbox::WriteHost(Host("C:\\proj\\a.sec"), "a");
    testkit::Sandbox::WriteHost(Host("C:\\proj\\sub\\b.sec"), "b");
    testkit::Sandbox::WriteHost(Host("C:\\outside\\secret.sec"), "secret");
    // Two links to the same folder are worse than one: a walk that followed them could go through
    // self1 and self2 in any mixture, and the number of paths would double with each level.
    fs::create_symlink(".", Host("C:\\proj\\self1"));
    fs::create_symlink(".", Host("C:\\proj\\self2"));
    fs::create_symlink("..", Host("C:\\proj\\sub\\up"));
    fs::create_symlink(Host("C:\\outside"), Host("C:\\proj\\out"));
    fs::create_symlink(Host("C:\\outside\\secret.sec"), Host("C:\\proj\\secret.sec"));
    ASSERT_EQ(kOk, ZipFolder("C:\\arch\\p.zip", "C:\\proj\\*.*"));
    // No link appears in the archive, neither as a member of its own nor through the contents of
    // its target, and the real folder sub is still taken.
    EXPECT_EQ((std::vector<std::string>{"a.sec", "sub/", "sub/b.sec"}), MemberNames(Host("C:\\arch\\p.zip")));
}

}  // namespace
