/*
 * Checks the FileIO functions that create folders and read or write whole files, on the sandbox
 * drives of the shared file fixture. Contents are placed and read back through the fixture, so
 * each function is tested without relying on its counterpart.
 */
#include <string>

#include <gtest/gtest.h>

#include "explorer/base/FileIO.h"
#include "explorer/base/tests/file_ops_fixture.h"
#include "platform/ui.h"
#include "testkit/row_name.h"

namespace {

using fileops_test::FileTest;
namespace fs = std::filesystem;

class FileIOModule : public FileTest {};

TEST_F(FileIOModule, MkAllDirsCreatesEveryLevel) {
    EXPECT_TRUE(FileIO::MkAllDirs("C:\\x\\y\\z"));
    EXPECT_TRUE(fs::is_directory(Host("C:\\x\\y\\z")));
}

struct BufRow {
    const char* name;
    std::string content;
    bool trim;
    std::string expected;
};

class GetFileBufTable : public FileIOModule, public ::testing::WithParamInterface<BufRow> {};

TEST_P(GetFileBufTable, ReadsTheWholeFile) {
    Write("C:\\w\\f.txt", GetParam().content);
    EXPECT_EQ(FileIO::GetFileBuf("C:\\w\\f.txt", GetParam().trim), GetParam().expected);
}

// Trimming drops line ends inside the text as well as at its end, and in the second row the
// leading blank too. Text without line ends keeps its blanks, as " ab " shows.
INSTANTIATE_TEST_SUITE_P(Contents, GetFileBufTable,
                         ::testing::Values(BufRow{"Untrimmed", "a\r\nb\r\n", false, "a\r\nb\r\n"},
                                           BufRow{"LineEndsDropped", " a\r\nb\r\n", true, "ab"},
                                           BufRow{"NothingToDrop", " ab ", true, " ab "},
                                           BufRow{"Empty", "", false, ""}),
                         testkit::RowName());

TEST_F(FileIOModule, GetFileBufOfAMissingFileIsEmpty) {
    EXPECT_EQ(FileIO::GetFileBuf("C:\\w\\missing.txt", false), "");
}

TEST_F(FileIOModule, PutFileBufWritesFromTheFirstByte) {
    MakeFolder("C:\\w");
    EXPECT_TRUE(FileIO::PutFileBuf("C:\\w\\f.txt", "long content", false));
    EXPECT_EQ(Read("C:\\w\\f.txt"), "long content");
    EXPECT_TRUE(FileIO::PutFileBuf("C:\\w\\f.txt", "short", false));
    // Without the third argument the file is not cut: the 5 bytes of "short" replace "long " and
    // the remaining "content" stays.
    EXPECT_EQ(Read("C:\\w\\f.txt"), "shortcontent");
    EXPECT_TRUE(FileIO::PutFileBuf("C:\\w\\f.txt", "new", true));
    EXPECT_EQ(Read("C:\\w\\f.txt"), "new");
}

TEST_F(FileIOModule, PutFileBufOnAReadOnlyDriveReportsAndKeepsTheFile) {
    box.AddDrive('R', {.type = "fixed", .readOnly = true});
    Write("R:\\f.txt", "old");
    box.Ui().AnswerMessage(win::IDOK, " while attempting to write to file R:\\f.txt");
    EXPECT_FALSE(FileIO::PutFileBuf("R:\\f.txt", "new", true));
    // The old text must survive although the call asked for the file to be cut first.
    EXPECT_EQ(Read("R:\\f.txt"), "old");
}

}  // namespace
