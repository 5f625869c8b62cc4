/*
 * Checks the Windows shell calls of the platform layer, such as SHFileOperation and ShellExecute,
 * against real files on the host. The fixtures turn short path tables into files inside a sandbox,
 * a test calls the function with Windows paths, and the outcome is read back from the host: the
 * files left on drives C and D, the Trash folder, the report of a started program or the list of
 * recent documents. Setup order matters: files are made before a drive turns read-only, message
 * box answers are queued before the call that raises the box, and environment variables are set
 * before the platform state is reset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/builtin_modules.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/modules.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "platform/state.h"
#include "platform/ui.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"

namespace {

namespace fs = std::filesystem;

// Table paths are written with "/" for readability; the system sees "\".
std::string Win(std::string path) {
    // Changes slashes anywhere in the text, not just in paths, so an expected message such as "The
    // folder 'C:/t' does not exist." comes out with 'C:\t'. Texts that must keep their slashes,
    // such as web addresses, may not pass through here.
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// A name list of the table ("a|b") in the shell's form: each name ended by a NUL, the
// list by one more.
std::string NameList(const char* names) {
    // "C:/a|C:/b" becomes "C:\a", NUL, "C:\b", NUL, NUL. The table needs "|" because a NUL inside
    // a literal would end it when it is read as a plain C string. A trailing "||" gives extra
    // NULs, so the list ends earlier than the buffer does.
    std::string list = Win(names) + '\0' + '\0';
    std::replace(list.begin(), list.end(), '|', '\0');
    return list;
}

// The test framework builds a new fixture for each test, so files, drives and Trash do not carry
// over from one test to the next. The helpers look at host files directly instead of asking the
// win:: functions, which keeps the check apart from the code it checks.
class Shell : public ::testing::Test {
protected:
    // Drive D is the second drive that the cross-drive and read-only cases need. Drive C is used
    // by the tests without being added here.
    void SetUp() override { sandbox_.AddDrive('D', {}); }

    // Makes "C:/s/a.txt=text" files and "C:/s/sub/" folders.
    void Make(const std::vector<std::string>& entries) {
        // The split is at the first "=", so the text may hold further ones, and "C:/d/x.sec="
        // makes an empty file. Without "=" the whole entry is taken as a folder. Entries such as
        // "C:/d/sub/deep/f=F" do not list their parent folders first.
        for (const std::string& e : entries) {
            std::size_t eq = e.find('=');
            fs::path host = sandbox_.HostOf(Win(e.substr(0, eq)));
            if (eq == std::string::npos) fs::create_directories(host);
            else testkit::Sandbox::WriteHost(host, e.substr(eq + 1));
        }
    }

    // Every file ("C:/s/a.txt=text") and empty folder ("C:/s/sub/") of drives C and D,
    // sorted; the Windows folder left out.
    std::vector<std::string> Listing() {
        // A folder that holds something shows through its contents, so it gets no entry of its
        // own: "C:/d/a.txt=A" turns into "C:/d/" once the file is deleted. The root of a drive is
        // not visited by the iterator, so an empty drive adds nothing.
        std::vector<std::string> out;
        for (char letter : {'C', 'D'}) {
            fs::path root = sandbox_.DriveFolder(letter);
            // The loop is written with a named iterator because skipping a subtree is a call on
            // the iterator itself, which a range-based loop would hide.
            for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
                std::string rel = it->path().lexically_relative(root).string();
                // Has to happen before the iterator advances, as the step to the next entry is
                // what would enter the folder. The comparison is with the whole relative path, so
                // a folder of that name deeper down is still listed.
                if (rel == "WINDOWS") it.disable_recursion_pending();
                if (rel == "WINDOWS") continue;
                std::string name = std::string(1, letter) + ":/" + rel;
                if (it->is_directory() && fs::is_empty(it->path())) out.push_back(name + "/");
                else if (!it->is_directory()) out.push_back(name + "=" + testkit::Sandbox::ReadHost(it->path()));
            }
        }
        // Directory iteration has no defined order, so both sides must be sorted. The tables
        // therefore list their results in byte order: "a - Copy (2).txt" stands before "a -
        // Copy.txt", and both before "a.txt", because a space sorts below a dot.
        std::sort(out.begin(), out.end());
        return out;
    }

    // Deleted items are looked up below "files" here, and the record of where each came from below
    // "info".
    fs::path TrashFolder() const { return sandbox_.Root() / "data" / "Trash"; }

    // The names in the Trash, sorted.
    std::vector<std::string> TrashNames() const {
        std::vector<std::string> names;
        std::error_code ec;
        // With an error code the constructor yields an end iterator instead of throwing, so a
        // Trash that was not created yet reads as an empty list. Rows that expect nothing in the
        // Trash depend on this.
        for (const auto& e : fs::directory_iterator(TrashFolder() / "files", ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    testkit::Sandbox sandbox_;
};

// ---- SHFileOperation -----------------------------------------------------------------

struct Answer {
    // The button that answers the box, such as IDYES or IDCANCEL.
    int id;
    // A piece of the message rather than the whole: "named 'a'" is enough for the question whether
    // to replace a file. It goes through Win, so paths in it are written with "/".
    const char* textPart;
};

// One run of SHFileOperation with the state before and after it. Rows fill the fields by position,
// so a new field belongs at the end with a default. A row that sets a late field must spell out
// those before it: the read-only delete rows pass {}, {} and win::FALSE just to reach 'D'.
struct OpCase {
    const char* label;
    // In the form Make reads.
    std::vector<std::string> before;
    win::UINT func;
    const char* from;  // names separated by "|"
    const char* to;    // the same; null for none
    win::WORD flags;
    int result;
    // In the form and order Listing returns, covering both drives.
    std::vector<std::string> after;
    std::vector<std::string> trash = {};
    std::vector<Answer> answers = {};
    // What fAnyOperationsAborted must hold afterwards. It is separate from the result: a
    // replacement answered with No gives result 0 and still sets this.
    win::BOOL aborted = win::FALSE;
    // Letter of the drive to write-protect, or 0 for none.
    char readOnlyDrive = 0;
};
// Found by the test framework through the type's namespace, so a failing row is reported by its
// label rather than as a dump of bytes.
void PrintTo(const OpCase& c, std::ostream* os) { *os << c.label; }

class FileOperation : public Shell, public ::testing::WithParamInterface<OpCase> {};

// Runs one row: builds the files, performs the operation, then compares the result code, the
// fields written back, the two drives and the Trash. The checks do not stop at the first failure,
// so one run shows how far the state is off.
TEST_P(FileOperation, LeavesTheFilesAsTheShellDoes) {
    const OpCase& c = GetParam();
    Make(c.before);
    // Comes after Make, since the files a row wants on the protected drive have to be written
    // first.
    if (c.readOnlyDrive != 0) sandbox_.SetDrive(c.readOnlyDrive, {.readOnly = true});
    // The boxes come up inside the call below, so their answers must be waiting by then.
    for (const Answer& a : c.answers) sandbox_.Ui().AnswerMessage(a.id, Win(a.textPart));
    // Both strings must outlive the call, because the structure holds pointers into them. A row
    // without destination passes a null pointer, not an empty list.
    std::string from = NameList(c.from), to = c.to != nullptr ? NameList(c.to) : std::string();
    // The abort field starts at 7, which is neither TRUE nor FALSE, so the comparison below fails
    // if the call leaves it untouched.
    win::SHFILEOPSTRUCT op{0,       c.func, from.c_str(), c.to != nullptr ? to.c_str() : nullptr,
                           c.flags, 7,      nullptr,      "Working..."};
    EXPECT_EQ(win::SHFileOperation(&op), c.result);
    EXPECT_EQ(op.fAnyOperationsAborted, c.aborted);
    EXPECT_EQ(op.hNameMappings, nullptr);
    EXPECT_EQ(Listing(), c.after);
    EXPECT_EQ(TrashNames(), c.trash);
}

using win::FO_COPY;
using win::FO_DELETE;
using win::FO_MOVE;
using win::FO_RENAME;
// Leaves error boxes on: a failing row with these flags has to supply an answer, as
// ReadOnlyDestinationDrive does with IDOK.
constexpr win::WORD kQuiet = win::FOF_SILENT | win::FOF_NOCONFIRMATION;                 // 0x14
// FOF_ALLOWUNDO is what sends a deletion to the Trash instead of removing the files.
constexpr win::WORD kDefault = kQuiet | win::FOF_ALLOWUNDO;                             // 0x54
// Without FOF_ALLOWUNDO the Trash stays empty, and with FOF_NOERRORUI a failing row reports
// through its result code and needs no answer.
constexpr win::WORD kForGood = kQuiet | win::FOF_NOERRORUI;                             // 0x414
// For failures on the way to the Trash that should show in the result code alone.
constexpr win::WORD kToBinNoErrors = kDefault | win::FOF_NOERRORUI;                     // 0x454
// Narrows "*.*" to files, so a matching folder stays with its contents. 0x54 with 0x80 and 0x1000
// added gives 0x10D4.
constexpr win::WORD kFilesOnly = kDefault | win::FOF_FILESONLY | win::FOF_NORECURSION;  // 0x10D4

// Patterns and plain names differ when nothing is there: "*.tmp" without a match returns 0, while
// a missing plain name returns ERROR_FILE_NOT_FOUND and leaves even the existing names of the list
// alone. Matching ignores case and takes the full extension, so "*.dbf" removes B.DBF and keeps
// x.dbfx. The confirmation text depends on the flags and the count: one item with undo asks about
// the Recycle Bin, two without it ask about deleting "these 2 items" permanently. Declining gives
// ERROR_CANCELLED and the abort mark.
INSTANTIATE_TEST_SUITE_P(
    Delete, FileOperation,
    ::testing::Values(OpCase{"OneFileForGood",
                             {"C:/d/a.txt=A", "C:/d/b.txt=B"},
                             FO_DELETE,
                             "C:/d/a.txt",
                             nullptr,
                             kForGood,
                             0,
                             {"C:/d/b.txt=B"}},
                      OpCase{"DefaultFlagsToTheTrash",
                             {"C:/d/a.txt=A"},
                             FO_DELETE,
                             "C:/D/A.TXT",
                             nullptr,
                             kDefault,
                             0,
                             {"C:/d/"},
                             {"a.txt"}},
                      OpCase{"WildcardByExtension",
                             {"C:/d/a.dbf=1", "C:/d/B.DBF=2", "C:/d/c.txt=3", "C:/d/x.dbfx=4"},
                             FO_DELETE,
                             "C:/d/*.dbf",
                             nullptr,
                             kForGood,
                             0,
                             {"C:/d/c.txt=3", "C:/d/x.dbfx=4"}},
                      OpCase{"StarDotStarTakesFoldersWhole",
                             {"C:/d/a.txt=A", "C:/d/sub/deep/f=F"},
                             FO_DELETE,
                             "C:/d/*.*",
                             nullptr,
                             kForGood,
                             0,
                             {"C:/d/"}},
                      OpCase{"FilesOnlyKeepsFolders",
                             {"C:/d/a.txt=A", "C:/d/sub/f=F"},
                             FO_DELETE,
                             "C:/d/*.*",
                             nullptr,
                             kFilesOnly,
                             0,
                             {"C:/d/sub/f=F"},
                             {"a.txt"}},
                      OpCase{"FolderWithContentToTheTrash",
                             {"C:/d/sub/f=F", "C:/d/sub/e/"},
                             FO_DELETE,
                             "C:/d/sub",
                             nullptr,
                             kDefault,
                             0,
                             {"C:/d/"},
                             {"sub"}},
                      OpCase{"ListOfNames",
                             {"C:/d/a=A", "C:/d/b=B", "C:/d/c=C"},
                             FO_DELETE,
                             "C:/d/a|C:/d/c||",
                             nullptr,
                             kForGood,
                             0,
                             {"C:/d/b=B"}},
                      OpCase{"PatternMatchingNothing",
                             {"C:/d/a.txt=A"},
                             FO_DELETE,
                             "C:/d/*.tmp",
                             nullptr,
                             kDefault,
                             0,
                             {"C:/d/a.txt=A"}},
                      OpCase{"MissingNameDoesNothingAtAll",
                             {"C:/d/a=A"},
                             FO_DELETE,
                             "C:/d/a|C:/d/gone",
                             nullptr,
                             kForGood,
                             win::ERROR_FILE_NOT_FOUND,
                             {"C:/d/a=A"}},
                      OpCase{"MissingNameShowsTheError",
                             {"C:/d/"},
                             FO_DELETE,
                             "C:/d/gone.txt",
                             nullptr,
                             kDefault,
                             win::ERROR_FILE_NOT_FOUND,
                             {"C:/d/"},
                             {},
                             {{win::IDOK, "Cannot delete gone.txt: The system cannot find the file specified."}}},
                      OpCase{"ReadOnlyDriveRefusesForGood",
                             {"D:/a=A"},
                             FO_DELETE,
                             "D:/a",
                             nullptr,
                             kForGood,
                             win::ERROR_WRITE_PROTECT,
                             {"D:/a=A"},
                             {},
                             {},
                             win::FALSE,
                             'D'},
                      OpCase{"ReadOnlyDriveRefusesTheTrash",
                             {"D:/a=A"},
                             FO_DELETE,
                             "D:/a",
                             nullptr,
                             kToBinNoErrors,
                             win::ERROR_WRITE_PROTECT,
                             {"D:/a=A"},
                             {},
                             {},
                             win::FALSE,
                             'D'},
                      OpCase{"ConfirmedDelete",
                             {"C:/d/a=A"},
                             FO_DELETE,
                             "C:/d/a",
                             nullptr,
                             win::FOF_ALLOWUNDO,
                             0,
                             {"C:/d/"},
                             {"a"},
                             {{win::IDYES, "send 'a' to the Recycle Bin?"}}},
                      OpCase{"DeleteDeclined",
                             {"C:/d/a=A", "C:/d/b=B"},
                             FO_DELETE,
                             "C:/d/*",
                             nullptr,
                             0,
                             win::ERROR_CANCELLED,
                             {"C:/d/a=A", "C:/d/b=B"},
                             {},
                             {{win::IDNO, "permanently delete these 2 items?"}},
                             win::TRUE}),
    testkit::RowName());

// On a name clash, No skips that file and goes on: b is still copied, the result is 0 and the
// abort mark is set. Cancel stops with ERROR_CANCELLED before b. With FOF_RENAMEONCOLLISION the
// copy becomes "a - Copy.txt", or "a - Copy (2).txt" if that is taken. Folders merge, so files
// found just in the destination, like h, survive. FOF_MULTIDESTFILES pairs sources with
// destinations in order, and too few destinations fail before anything is copied. A rename must
// stay in its folder and does not replace an existing name.
INSTANTIATE_TEST_SUITE_P(
    CopyMoveRename, FileOperation,
    ::testing::Values(
        OpCase{"CopyIntoFolder",
               {"C:/s/a.txt=A", "C:/t/"},
               FO_COPY,
               "C:/s/a.txt",
               "C:/t",
               kQuiet,
               0,
               {"C:/s/a.txt=A", "C:/t/a.txt=A"}},
        OpCase{"CopyKeepsTheNameAsFound",
               {"C:/s/Mixed.Sec=A", "C:/t/"},
               FO_COPY,
               "C:/S/MIXED.SEC",
               "C:/T",
               kQuiet,
               0,
               {"C:/s/Mixed.Sec=A", "C:/t/Mixed.Sec=A"}},
        OpCase{"CopyToNewName",
               {"C:/s/a.txt=A"},
               FO_COPY,
               "C:/s/a.txt",
               "C:/s/b.txt",
               kQuiet,
               0,
               {"C:/s/a.txt=A", "C:/s/b.txt=A"}},
        OpCase{"PatternIntoNewFolder",
               {"C:/s/a.dbf=1", "C:/s/b.txt=2"},
               FO_COPY,
               "C:/s/*.dbf",
               "C:/new/deep",
               kQuiet,
               0,
               {"C:/new/deep/a.dbf=1", "C:/s/a.dbf=1", "C:/s/b.txt=2"}},
        OpCase{"SeveralNamesIntoNewFolderAfterAsking",
               {"C:/s/a=1", "C:/s/b=2"},
               FO_COPY,
               "C:/s/a|C:/s/b",
               "C:/t",
               win::FOF_SILENT,
               0,
               {"C:/s/a=1", "C:/s/b=2", "C:/t/a=1", "C:/t/b=2"},
               {},
               {{win::IDYES, "The folder 'C:/t' does not exist."}}},
        OpCase{"NewFolderDeclined",
               {"C:/s/a=1"},
               FO_COPY,
               "C:/s/*",
               "C:/t",
               0,
               win::ERROR_CANCELLED,
               {"C:/s/a=1"},
               {},
               {{win::IDNO, "Do you want to create it?"}},
               win::TRUE},
        OpCase{"OneDestinationPerSource",
               {"C:/s/a=1", "C:/s/b=2"},
               FO_COPY,
               "C:/s/a|C:/s/b",
               "C:/t/x|D:/y",
               kQuiet | win::FOF_MULTIDESTFILES,
               0,
               {"C:/s/a=1", "C:/s/b=2", "C:/t/x=1", "D:/y=2"}},
        OpCase{"FewerDestinationsThanSources",
               {"C:/s/a=1", "C:/s/b=2"},
               FO_COPY,
               "C:/s/a|C:/s/b",
               "C:/t/x",
               kForGood | win::FOF_MULTIDESTFILES,
               win::DE_MANYSRC1DEST,
               {"C:/s/a=1", "C:/s/b=2"}},
        OpCase{"FolderCopiedWhole",
               {"C:/s/f=1", "C:/s/sub/g=2", "C:/s/e/", "C:/t/"},
               FO_COPY,
               "C:/s",
               "C:/t",
               kQuiet,
               0,
               {"C:/s/e/", "C:/s/f=1", "C:/s/sub/g=2", "C:/t/s/e/", "C:/t/s/f=1", "C:/t/s/sub/g=2"}},
        OpCase{"FolderMergesIntoExistingFolder",
               {"C:/s/f=new", "C:/s/g=2", "C:/t/s/f=old", "C:/t/s/h=3"},
               FO_COPY,
               "C:/s",
               "C:/t",
               kQuiet,
               0,
               {"C:/s/f=new", "C:/s/g=2", "C:/t/s/f=new", "C:/t/s/g=2", "C:/t/s/h=3"}},
        OpCase{"FolderIntoItself",
               {"C:/s/f=1"},
               FO_COPY,
               "C:/s",
               "C:/s/inner",
               kForGood,
               win::DE_DESTSUBTREE,
               {"C:/s/f=1"}},
        OpCase{"OntoItself",
               {"C:/s/a.txt=A"},
               FO_COPY,
               "C:/s/a.txt",
               "C:/s",
               kForGood,
               win::DE_SAMEFILE,
               {"C:/s/a.txt=A"}},
        OpCase{"OntoItselfRenamed",
               {"C:/s/a.txt=A", "C:/s/a - Copy.txt=B"},
               FO_COPY,
               "C:/s/a.txt",
               "C:/s",
               kQuiet | win::FOF_RENAMEONCOLLISION,
               0,
               {"C:/s/a - Copy (2).txt=A", "C:/s/a - Copy.txt=B", "C:/s/a.txt=A"}},
        OpCase{"CollisionRenamed",
               {"C:/s/a.txt=new", "C:/t/a.txt=old"},
               FO_COPY,
               "C:/s/a.txt",
               "C:/t",
               kQuiet | win::FOF_RENAMEONCOLLISION,
               0,
               {"C:/s/a.txt=new", "C:/t/a - Copy.txt=new", "C:/t/a.txt=old"}},
        OpCase{"ReplacedWithoutAsking",
               {"C:/s/a=new", "C:/t/a=old"},
               FO_COPY,
               "C:/s/a",
               "C:/t",
               kQuiet,
               0,
               {"C:/s/a=new", "C:/t/a=new"}},
        OpCase{"ReplaceAskedYes",
               {"C:/s/a=new", "C:/t/a=old"},
               FO_COPY,
               "C:/s/a",
               "C:/t",
               win::FOF_SILENT,
               0,
               {"C:/s/a=new", "C:/t/a=new"},
               {},
               {{win::IDYES, "already contains a file named 'a'"}}},
        OpCase{"ReplaceAskedNoSkipsThatFile",
               {"C:/s/a=new", "C:/s/b=2", "C:/t/a=old"},
               FO_COPY,
               "C:/s/*",
               "C:/t",
               win::FOF_SILENT,
               0,
               {"C:/s/a=new", "C:/s/b=2", "C:/t/a=old", "C:/t/b=2"},
               {},
               {{win::IDNO, "named 'a'"}},
               win::TRUE},
        OpCase{"ReplaceCancelledStops",
               {"C:/s/a=new", "C:/s/b=2", "C:/t/a=old"},
               FO_COPY,
               "C:/s/*",
               "C:/t",
               win::FOF_SILENT,
               win::ERROR_CANCELLED,
               {"C:/s/a=new", "C:/s/b=2", "C:/t/a=old"},
               {},
               {{win::IDCANCEL, "named 'a'"}},
               win::TRUE},
        OpCase{"ReadOnlyDestinationDrive",
               {"C:/s/a=1", "D:/"},
               FO_COPY,
               "C:/s/a",
               "D:/",
               kQuiet,
               win::ERROR_WRITE_PROTECT,
               {"C:/s/a=1"},
               {},
               {{win::IDOK, "Cannot copy a: The media is write protected."}},
               win::FALSE,
               'D'},
        OpCase{"MoveFile", {"C:/s/a=1", "C:/t/"}, FO_MOVE, "C:/s/a", "C:/t", kQuiet, 0, {"C:/s/", "C:/t/a=1"}},
        OpCase{"MoveFolderToAnotherDrive",
               {"C:/s/f=1", "C:/s/sub/g=2", "C:/s/e/"},
               FO_MOVE,
               "C:/s",
               "D:/",
               kQuiet,
               0,
               {"D:/s/e/", "D:/s/f=1", "D:/s/sub/g=2"}},
        OpCase{"MoveFolderMerges",
               {"C:/s/f=new", "C:/t/s/f=old", "C:/t/s/h=3"},
               FO_MOVE,
               "C:/s",
               "C:/t",
               kQuiet,
               0,
               {"C:/t/s/f=new", "C:/t/s/h=3"}},
        OpCase{"MovePatternToAnotherDrive",
               {"C:/s/a.sec=1", "C:/s/b.txt=2"},
               FO_MOVE,
               "C:/s/*.sec",
               "D:/jobs",
               kQuiet,
               0,
               {"C:/s/b.txt=2", "D:/jobs/a.sec=1"}},
        OpCase{"Rename", {"C:/s/a=1"}, FO_RENAME, "C:/s/a", "C:/s/b", kQuiet, 0, {"C:/s/b=1"}},
        OpCase{"RenameToBareName", {"C:/s/a=1"}, FO_RENAME, "C:/s/a", "b", kQuiet, 0, {"C:/s/b=1"}},
        OpCase{"RenameIntoAnotherFolder",
               {"C:/s/a=1", "C:/t/"},
               FO_RENAME,
               "C:/s/a",
               "C:/t/a",
               kForGood,
               win::DE_DIFFDIR,
               {"C:/s/a=1", "C:/t/"}},
        OpCase{"RenameOntoExistingName",
               {"C:/s/a=1", "C:/s/b=2"},
               FO_RENAME,
               "C:/s/a",
               "C:/s/b",
               kForGood,
               win::ERROR_ALREADY_EXISTS,
               {"C:/s/a=1", "C:/s/b=2"}}),
    testkit::RowName());

// kQuiet does not turn error boxes off, and no answer is queued here, so these refusals are
// expected to show in the return value alone.
TEST_F(Shell, MalformedRequestsAreRefusedWithoutABox) {
    std::string list = NameList("C:/a");
    // 9 is none of the four FO_ operations, while the name list itself is well formed.
    win::SHFILEOPSTRUCT unknown{0, 9, list.c_str(), nullptr, kQuiet, 0, nullptr, nullptr};
    // The literal holds two NULs, its own and the closing one, which makes a properly ended list
    // without names.
    win::SHFILEOPSTRUCT empty{0, FO_DELETE, "\0", nullptr, kQuiet, 0, nullptr, nullptr};
    EXPECT_EQ(win::SHFileOperation(&unknown), win::ERROR_INVALID_PARAMETER);
    EXPECT_EQ(win::SHFileOperation(&empty), win::ERROR_INVALID_PARAMETER);
    EXPECT_EQ(win::SHFileOperation(nullptr), win::ERROR_INVALID_PARAMETER);
}

// Covers both ways a file is reached: "a" matches the pattern itself, while "b" lies in a folder
// that is removed whole. The read-only mark must stop neither.
TEST_F(Shell, DeletesReadOnlyFilesForGood) {
    Make({"C:/d/a=1", "C:/d/sub/b=2"});
    // The attribute calls are asserted, because with writable files the deletion would succeed
    // without touching the case in question.
    ASSERT_EQ(win::SetFileAttributes("C:\\d\\a", win::FILE_ATTRIBUTE_READONLY), win::TRUE);
    ASSERT_EQ(win::SetFileAttributes("C:\\d\\sub\\b", win::FILE_ATTRIBUTE_READONLY), win::TRUE);
    // The pattern selects what is inside C:\d, so the folder itself remains and is listed as
    // empty.
    std::string from = NameList("C:/d/*.*");
    win::SHFILEOPSTRUCT op{0, FO_DELETE, from.c_str(), nullptr, kForGood, 0, nullptr, nullptr};
    EXPECT_EQ(win::SHFileOperation(&op), 0);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"C:/d/"}));
}

TEST_F(Shell, CopyKeepsTheLastWriteTime) {
    Make({"C:/s/a=1"});
    // 400 days back cannot be mistaken for the time of the copy itself. Cutting to whole seconds
    // keeps the comparison exact even where fractions of a second are not carried over.
    auto old =
        std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    fs::last_write_time(sandbox_.HostOf("C:\\s\\a"), old);
    // The destination does not exist and there is one source, so "D:/a" is the new file's name and
    // not a folder to copy into. Going to another drive also makes it a copy between two drive
    // folders.
    std::string from = NameList("C:/s/a"), to = NameList("D:/a");
    win::SHFILEOPSTRUCT op{0, FO_COPY, from.c_str(), to.c_str(), kQuiet, 0, nullptr, nullptr};
    ASSERT_EQ(win::SHFileOperation(&op), 0);
    EXPECT_EQ(fs::last_write_time(sandbox_.HostOf("D:\\a")), old);
}

// ---- The Trash -------------------------------------------------------------------------

int DeleteToTrash(const std::string& winPath) {
    // Takes a path already written with "\" and in the one-byte Windows encoding, and ends the
    // list itself. Returning the result lets the callers assert that the deletion worked before
    // they look at the Trash.
    std::string from = winPath + '\0' + '\0';
    win::SHFILEOPSTRUCT op{0, FO_DELETE, from.c_str(), nullptr, kDefault, 0, nullptr, nullptr};
    return win::SHFileOperation(&op);
}

TEST_F(Shell, TrashInfoNamesTheHostPathAndTheTime) {
    // The same letter is written in two encodings: the bytes C3 A9 are its UTF-8 form on the host,
    // and E9 below is its single byte in the Windows path. The deletion must translate between
    // them to find the file.
    Make({"C:/d/my file\xC3\xA9.txt=1"});
    ASSERT_EQ(DeleteToTrash("C:\\d\\my file\xE9.txt"), 0);
    std::string info = testkit::Sandbox::ReadHost(TrashFolder() / "info" / "my file\xC3\xA9.txt.trashinfo");
    // A space becomes %20 and the accented letter %C3%A9, one escape per UTF-8 byte, while "/"
    // stays. The sandbox folder is inserted unescaped, so its own path must not contain characters
    // that need escaping.
    std::string head =
        "[Trash Info]\nPath=" + sandbox_.DriveFolder('C').string() + "/d/my%20file%C3%A9.txt\nDeletionDate=";
    // Stops the test on a mismatch, since cutting off the head below would throw if the text were
    // shorter than it.
    ASSERT_EQ(info.substr(0, head.size()), head);
    // The local time as "2024-05-01T13:45:10".
    std::string date = info.substr(head.size());
    std::string shape = date;
    // Turns every digit into 9, so the layout can be compared without knowing the clock:
    // "2024-05-01T13:45:10" becomes "9999-99-99T99:99:99". The cast is needed because isdigit is
    // undefined for negative char values.
    for (char& ch : shape) ch = std::isdigit(static_cast<unsigned char>(ch)) ? '9' : ch;
    EXPECT_EQ(shape, "9999-99-99T99:99:99\n") << date;
    EXPECT_EQ(testkit::Sandbox::ReadHost(TrashFolder() / "files" / "my file\xC3\xA9.txt"), "1");
}

// A repeated name gets a number starting at 2, added after the extension, and the record in "info"
// carries the same number. If the two names differed, an entry could no longer be matched to its
// origin.
TEST_F(Shell, TrashKeepsEarlierEntriesOfTheSameName) {
    for (const char* content : {"first", "second", "third"}) {
        // The previous round moved the file away, so the same path can be made again with new
        // text. The text tells the entries apart: "third" must be found under a.txt.3.
        Make({std::string("C:/d/a.txt=") + content});
        ASSERT_EQ(DeleteToTrash("C:\\d\\a.txt"), 0);
    }
    EXPECT_EQ(TrashNames(), (std::vector<std::string>{"a.txt", "a.txt.2", "a.txt.3"}));
    EXPECT_EQ(testkit::Sandbox::ReadHost(TrashFolder() / "files" / "a.txt.3"), "third");
    EXPECT_TRUE(fs::exists(TrashFolder() / "info" / "a.txt.2.trashinfo"));
}

// The outcome must be the same as for a plain move: the source is gone, the tree is complete in
// the Trash and its record exists. The nested file "g" shows that the copy goes below the first
// level.
TEST_F(Shell, TrashTakesACopyWhenTheRenameCannotCross) {
    Make({"C:/d/sub/f=1", "C:/d/sub/deep/g=2"});
    // Makes the move into the Trash fail, which forces the path that copies and then deletes.
    // Arming it after Make confines the failure to the deletion.
    win::fault::Arm("trash.rename");
    ASSERT_EQ(DeleteToTrash("C:\\d\\sub"), 0);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"C:/d/"}));
    EXPECT_EQ(testkit::Sandbox::ReadHost(TrashFolder() / "files" / "sub" / "deep" / "g"), "2");
    EXPECT_TRUE(fs::exists(TrashFolder() / "info" / "sub.trashinfo"));
}

// ---- ShellExecute and FindExecutable ---------------------------------------------------

// What echo_args wrote: its working folder and its arguments.
struct ShellEcho {
    // A host path, compared with what the sandbox gives for the Windows folder.
    std::string cwd;
    // In the order they were reported, without the program's own name being expected among them.
    std::vector<std::string> args;
};

// A program folder of its own holding echo_args and, as QMEditor, another copy of it; the
// opener is a third copy outside it.
class Launch : public Shell {
protected:
    // The base setup runs first because it adds drive D. The three copies are the same program, so
    // a report does not say which one ran. The form of the argument does: the editor is given a
    // Windows path and the opener a host path.
    void SetUp() override {
        Shell::SetUp();
        fs::path program = sandbox_.Root() / "program";
        opener_ = sandbox_.Root() / "bin" / "opener";
        for (const fs::path& as : {program / "echo_args", program / "QMEditor", opener_}) {
            // Copying a file does not create its folder. On the second pass the program folder
            // already exists, which is not an error here.
            fs::create_directories(as.parent_path());
            fs::copy_file(testkit::TestProgramFolder() / "echo_args", as);
        }
        // Just the path is set. The file appears when a started copy reports, so its absence can
        // be used as a check.
        echoFile_ = sandbox_.Root() / "echo.txt";
        env_.Set("QM_PROGRAM_DIR", program.string());
        env_.Set("QM_ECHO_OUT", echoFile_.string());
        env_.Set("QM_OPENER", opener_.string());
        // Has to follow the three variables, so that the platform starts afresh with the sandbox's
        // program folder and opener and not with earlier values.
        win::ResetPlatformState();
        Make({"C:/d/x.sec=", "C:/d/Y.SEC=", "C:/d/a.pdf=", "C:/d/sub/"});
    }

    // Waits for the started program's report (the program runs on its own).
    ShellEcho AwaitEcho() {
        ShellEcho echo;
        // 3000 rounds of 10 ms give the program about 30 seconds before the test is failed.
        for (int i = 0; i < 3000; ++i) {
            std::string text = testkit::Sandbox::ReadHost(echoFile_);
            // The file may be read while it is still being written. A record starting with "line "
            // and a final newline are taken as the sign that the report is complete, so that
            // record must not be written before the others. back() is reached just when the search
            // succeeded, hence not on an empty text.
            if (text.find("\nline ") != std::string::npos && text.back() == '\n') {
                std::istringstream in(text);
                for (std::string l; std::getline(in, l);) {
                    // Searching backwards from position 0 can match nowhere but at the start,
                    // which makes this a prefix test. Four characters are cut off, the tag and its
                    // space, so an empty argument is kept as an empty string.
                    if (l.rfind("cwd ", 0) == 0) echo.cwd = l.substr(4);
                    if (l.rfind("arg ", 0) == 0) echo.args.push_back(l.substr(4));
                }
                return echo;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Records the failure without leaving the function, which has to return a value. The
        // caller then gets an empty report.
        ADD_FAILURE() << "the program never reported";
        return echo;
    }

    // "{P}" stands for the program folder, "{C}" for drive C's host folder.
    std::string Expand(const char* text) {
        // Null is read as empty text, as a std::string cannot be built from a null pointer.
        std::string s = text != nullptr ? text : "";
        // Replaces a mark until none is left, so a value that contained its own mark would never
        // finish. "{P}" yields the folder as the platform reports it, to be continued with "\",
        // while "{C}" yields a host path continued with "/".
        for (auto [mark, value] : {std::pair<std::string, std::string>{"{P}", win::ProgramFolder()},
                                   {"{C}", sandbox_.DriveFolder('C').string()}})
            for (auto at = s.find(mark); at != std::string::npos; at = s.find(mark)) s.replace(at, mark.size(), value);
        return s;
    }

    ScopedEnv env_;
    // A host path. Tests that expect it from FindExecutable must convert it to a Windows path
    // first.
    fs::path opener_;
    // Written by the started program and polled by AwaitEcho.
    fs::path echoFile_;
};

// One call of ShellExecute and what the started program must have received. A null or empty verb
// stands for the default action, which the rows expect to behave like "open".
struct ExecCase {
    const char* label;
    const char* verb;
    const char* file;  // "{P}": the program folder
    const char* parameters;
    const char* directory;
    // 42 where a program starts, otherwise one of the SE_ERR_ codes. Values up to 32 mean failure.
    win::HINSTANCE result;
    std::vector<std::string> args;  // what the started program got; "{C}": C's host folder
    const char* cwd = nullptr;      // its working folder below C:, when one was given
};
void PrintTo(const ExecCase& c, std::ostream* os) { *os << c.label; }

class Execute : public Launch, public ::testing::WithParamInterface<ExecCase> {};

// Checks the return value first, then what the program reports about itself, since a good return
// value does not show that the right arguments arrived.
TEST_P(Execute, StartsWhatOpenStarts) {
    const ExecCase& c = GetParam();
    std::string file = Expand(c.file);
    EXPECT_EQ(win::ShellExecute(0, c.verb, file.c_str(), c.parameters, c.directory, 1), c.result);
    // A refused call starts nothing, so waiting for a report would use up the whole time limit and
    // then fail.
    if (c.result <= 32) return;
    ShellEcho echo = AwaitEcho();
    std::vector<std::string> args;
    // The host folder of drive C is known at run time only, so the expected arguments are
    // completed here.
    for (const std::string& a : c.args) args.push_back(Expand(a.c_str()));
    EXPECT_EQ(echo.args, args);
    // Rows that name no folder leave the working folder unchecked.
    if (c.cwd != nullptr) {
        EXPECT_EQ(echo.cwd, sandbox_.HostOf(c.cwd).string());
    }
}

// Parameters reach a program as one argument, spaces included, and are dropped for a document. A
// section file keeps the spelling it was called with apart from the drive letter: "c:\D\y.sec"
// arrives as "C:\D\y.sec". The opener gets the host path with the real spelling, so finding in
// "c:\D" passes "{C}/d". Opening a missing file gives SE_ERR_FNF if its folder exists and
// SE_ERR_PNF if not, but "find" on a missing folder gives SE_ERR_FNF.
INSTANTIATE_TEST_SUITE_P(
    Table, Execute,
    ::testing::Values(
        ExecCase{"ProgramGetsTheParametersAsOneArgument",
                 "open",
                 "{P}\\echo_args.exe",
                 "C:\\d\\x.sec /fu/t/n/u3/e/nu",
                 "C:\\d",
                 42,
                 {"C:\\d\\x.sec /fu/t/n/u3/e/nu"},
                 "C:\\d"},
        ExecCase{"ProgramWithoutParameters", nullptr, "{P}\\ECHO_ARGS.EXE", nullptr, nullptr, 42, {}},
        ExecCase{"SectionOpensInTheEditor", "open", "C:\\d\\x.sec", "ignored", nullptr, 42, {"C:\\d\\x.sec"}},
        ExecCase{"ExtensionWithoutCase", "", "c:\\D\\y.sec", nullptr, nullptr, 42, {"C:\\D\\y.sec"}},
        ExecCase{"RelativeNameInTheFolderGiven", "Open", "x.sec", nullptr, "C:\\d", 42, {"C:\\d\\x.sec"}, "C:\\d"},
        ExecCase{"OtherFileToTheOpener", "open", "C:\\d\\a.pdf", nullptr, nullptr, 42, {"{C}/d/a.pdf"}},
        ExecCase{"FolderToTheOpener", nullptr, "C:\\d\\sub", nullptr, nullptr, 42, {"{C}/d/sub"}},
        ExecCase{"WebAddress",
                 "open",
                 "https://example.com/a?b=1&c=2",
                 nullptr,
                 nullptr,
                 42,
                 {"https://example.com/a?b=1&c=2"}},
        ExecCase{
            "MailAddress", nullptr, "mailto:support@example.com", nullptr, nullptr, 42, {"mailto:support@example.com"}},
        ExecCase{"MissingFile", "open", "C:\\d\\gone.sec", nullptr, nullptr, win::SE_ERR_FNF, {}},
        ExecCase{"MissingFolder", "open", "C:\\gone\\a.pdf", nullptr, nullptr, win::SE_ERR_PNF, {}},
        ExecCase{"MissingProgram", "open", "{P}\\gone.exe", nullptr, nullptr, win::SE_ERR_FNF, {}},
        ExecCase{"PrintOfAPdfWithoutAQueueIsRefused",
                 "print",
                 "C:\\d\\a.pdf",
                 nullptr,
                 nullptr,
                 win::SE_ERR_ACCESSDENIED,
                 {}},
        ExecCase{
            "PrintOfAnotherTypeHasNoAssociation", "print", "C:\\d\\x.sec", nullptr, nullptr, win::SE_ERR_NOASSOC, {}},
        ExecCase{"FindOpensTheFolder", "find", "c:\\D", nullptr, nullptr, 42, {"{C}/d"}},
        ExecCase{"FindOnAFileHasNoAssociation", "find", "C:\\d\\a.pdf", nullptr, nullptr, win::SE_ERR_NOASSOC, {}},
        ExecCase{"FindOnAMissingFolder", "find", "C:\\gone", nullptr, nullptr, win::SE_ERR_FNF, {}}),
    testkit::RowName());

// One call of FindExecutable. Failing rows expect an empty program name besides the error code.
struct FindCase {
    const char* label;
    const char* file;
    const char* directory;
    win::HINSTANCE result;
    const char* program;  // "{P}": the program folder; "opener": the opener's Windows path
};
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.label; }

class FindProgram : public Launch, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindProgram, NamesTheProgramOpenWouldStart) {
    const FindCase& c = GetParam();
    // Filled beforehand so that the rows expecting "" show the buffer being cleared on failure and
    // not merely left alone.
    char result[win::MAX_PATH] = "junk";
    std::string file = Expand(c.file);
    EXPECT_EQ(win::FindExecutable(file.c_str(), c.directory, result), c.result);
    // The opener lies in the sandbox, whose place is not known when the table is written, so the
    // word "opener" is swapped for its Windows path here.
    std::string expected = std::string(c.program) == "opener" ? win::WindowsPath(opener_) : Expand(c.program);
    EXPECT_EQ(std::string(result), expected);
}

// Programs are named with ".exe" although the host files QMEditor and echo_args have no extension,
// so the lookup has to bridge the two. The relative name "Y.SEC" is found through the folder
// passed along with it.
INSTANTIATE_TEST_SUITE_P(Table, FindProgram,
                         ::testing::Values(FindCase{"Section", "C:\\d\\x.sec", nullptr, 42, "{P}\\QMEditor.exe"},
                                           FindCase{"RelativeName", "Y.SEC", "C:\\d", 42, "{P}\\QMEditor.exe"},
                                           FindCase{"OtherFile", "C:\\d\\a.pdf", nullptr, 42, "opener"},
                                           FindCase{"Program", "{P}\\echo_args.exe", nullptr, 42, "{P}\\echo_args.exe"},
                                           FindCase{"MissingFile", "C:\\d\\gone.rtf", nullptr, win::SE_ERR_FNF, ""},
                                           FindCase{"MissingFolder", "C:\\gone\\a.rtf", nullptr, win::SE_ERR_PNF, ""}),
                         testkit::RowName());

TEST_F(Launch, WithoutAnOpenerOtherFilesHaveNoAssociation) {
    // Both ways to an opener are closed: the variable is emptied, and PATH is pointed at a sandbox
    // folder that the test does not create, so that an opener installed on the host cannot be
    // picked up.
    env_.Set("QM_OPENER", "");
    env_.Set("PATH", (sandbox_.Root() / "empty").string());
    char result[win::MAX_PATH];
    EXPECT_EQ(win::FindExecutable("C:\\d\\a.pdf", nullptr, result), win::SE_ERR_NOASSOC);
    EXPECT_EQ(win::ShellExecute(0, "open", "C:\\d\\a.pdf", nullptr, nullptr, 1), win::SE_ERR_NOASSOC);
    EXPECT_EQ(win::ShellExecute(0, "open", "http://example.com", nullptr, nullptr, 1), win::SE_ERR_NOASSOC);
    // Section files do not depend on the opener, since their editor comes from the program folder.
    EXPECT_EQ(win::FindExecutable("C:\\d\\x.sec", nullptr, result), 42u);
}

// ShellExecute would hand a section file to the editor. Here the argument must be the host path,
// which shows that the opener was started instead.
TEST_F(Launch, OtherApplicationOpensEveryTypeWithTheOpener) {
    EXPECT_EQ(win::OpenWithOtherApplication("C:\\d\\x.sec"), 42u);
    ShellEcho echo = AwaitEcho();
    EXPECT_EQ(echo.args, std::vector<std::string>{(sandbox_.DriveFolder('C') / "d" / "x.sec").string()});
}

TEST_F(Launch, OtherApplicationRefusesProgramsAndDesktopEntries) {
    Make({"C:/d/run.exe=", "C:/d/app.desktop=", "C:/d/script="});
    // The script has no extension, so its execute permission is the one thing that marks it as a
    // program. The other two files are recognised by name, without that permission being set.
    fs::permissions(sandbox_.HostOf("C:\\d\\script"), fs::perms::owner_exec, fs::perm_options::add);
    for (const char* file : {"C:\\d\\run.exe", "C:\\d\\app.desktop", "C:\\d\\script"}) {
        EXPECT_EQ(win::OpenWithOtherApplication(file), win::SE_ERR_ACCESSDENIED) << file;
    }
    // A missing file is reported as missing and not as refused.
    EXPECT_EQ(win::OpenWithOtherApplication("C:\\d\\gone.txt"), win::SE_ERR_FNF);
    // The fixture does not create the report file, so its absence means that no copy of the
    // program has reported.
    EXPECT_FALSE(fs::exists(echoFile_));
}

// ---- SHAddToRecentDocs -----------------------------------------------------------------

class RecentDocs : public Shell {
protected:
    std::string List() const { return testkit::Sandbox::ReadHost(ListFile()); }
    // Lies in the same data folder as the Trash.
    fs::path ListFile() const { return sandbox_.Root() / "data" / "recently-used.xbel"; }
    static int Count(const std::string& text, const std::string& part) {
        int n = 0;
        // Moves on by one character after a hit, so overlapping hits count too: "aa" occurs twice
        // in "aaa".
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    std::string Href(const char* rel) const {
        // The caller passes the part below drive C already escaped, with %20 for a space. The
        // closing quote is included so that a longer name with the same beginning does not match.
        return "<bookmark href=\"file://" + sandbox_.DriveFolder('C').string() + rel + "\"";
    }
};

TEST_F(RecentDocs, AddsEachFileOnceAndKeepsOtherEntries) {
    Make({"C:/Jobs/a b.pdf=", "C:/Jobs/c.sec="});
    // An entry from elsewhere is in the list beforehand and must survive the rewriting.
    testkit::Sandbox::WriteHost(ListFile(),
                                "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\">\n"
                                "  <bookmark href=\"file:///other\">\n  </bookmark>\n</xbel>\n");
    // Written in another case than the file on disk. The stored address must use the spelling on
    // disk, "/Jobs/a%20b.pdf", or the third call would not recognise the same file.
    win::SHAddToRecentDocs(win::SHARD_PATHA, "C:\\jobs\\A B.PDF");
    win::SHAddToRecentDocs(win::SHARD_PATHA, "C:\\Jobs\\c.sec");
    // Adds the first file again: the list must hold three bookmarks, the foreign one and two
    // files, and this one must move behind c.sec.
    win::SHAddToRecentDocs(win::SHARD_PATHA, "C:\\Jobs\\a b.pdf");
    std::string list = List();
    EXPECT_EQ(Count(list, "<bookmark href="), 3) << list;
    EXPECT_EQ(Count(list, Href("/Jobs/a%20b.pdf")), 1) << list;
    EXPECT_EQ(Count(list, "<mime:mime-type type=\"application/pdf\"/>"), 1) << list;
    EXPECT_EQ(Count(list, "file:///other"), 1);
    // The entry added last comes last, before the list's end.
    EXPECT_LT(list.find(Href("/Jobs/c.sec")), list.find(Href("/Jobs/a%20b.pdf")));
    // 8 is the length of the closing tag with its newline. New entries have to go in front of it
    // for the list to remain well-formed XML.
    EXPECT_EQ(list.substr(list.size() - 8), "</xbel>\n");
}

TEST_F(RecentDocs, StartsANewListAndIgnoresWhatItCannotAdd) {
    Make({"C:/Jobs/c.sec="});
    // Three requests that must be ignored: a file that does not exist, a null path, and an item
    // passed with the SHARD_PIDL kind. The last names an existing file, so the kind alone is the
    // reason.
    win::SHAddToRecentDocs(win::SHARD_PATHA, "C:\\Jobs\\gone.sec");
    win::SHAddToRecentDocs(win::SHARD_PATHA, nullptr);
    win::SHAddToRecentDocs(win::SHARD_PIDL, "C:\\Jobs\\c.sec");
    // Ignored requests must not leave an empty list behind either.
    EXPECT_FALSE(fs::exists(ListFile()));
    win::SHAddToRecentDocs(win::SHARD_PATHA, "C:\\Jobs\\c.sec");
    std::string list = List();
    // A prefix test that stops before the end of the opening tag, which leaves room for further
    // attributes there.
    EXPECT_EQ(list.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\"", 0), 0u);
    EXPECT_EQ(Count(list, Href("/Jobs/c.sec")), 1) << list;
    EXPECT_EQ(Count(list, "<bookmark:application name=\"Quillmark\""), 1) << list;
}

// ---- The built-in module -----------------------------------------------------------------

TEST(ShellModule, Shell32ExportsTheShellFunctions) {
    // Everything below depends on this handle, so the test stops if the module cannot be loaded.
    win::HMODULE shell32 = win::LoadLibrary("shell32.dll");
    ASSERT_NE(shell32, 0u);
    // Three of the names carry the "A" of the one-byte text variants, while the functions in the
    // code have no suffix. The casts bring the different signatures to one type so that the
    // addresses can be compared.
    const std::pair<const char*, win::FARPROC> exports[] = {
        {"SHFileOperationA", reinterpret_cast<win::FARPROC>(&win::SHFileOperation)},
        {"ShellExecuteA", reinterpret_cast<win::FARPROC>(&win::ShellExecute)},
        {"FindExecutableA", reinterpret_cast<win::FARPROC>(&win::FindExecutable)},
        {"SHAddToRecentDocs", reinterpret_cast<win::FARPROC>(&win::SHAddToRecentDocs)},
    };
    // Equal addresses mean that a caller looking a function up by name runs the same code as one
    // calling it directly.
    for (const auto& [name, proc] : exports) EXPECT_EQ(win::GetProcAddress(shell32, name), proc) << name;
}

}  // namespace
