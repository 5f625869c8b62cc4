#pragma once
// The shell: file operations on lists of names (SHFileOperation) with the recycle bin as
// the freedesktop Trash; the "open" verb and the program behind a file (ShellExecute,
// FindExecutable); the recent-documents list (SHAddToRecentDocs) as the desktop's
// $XDG_DATA_HOME/recently-used.xbel. "open" of the editor's own file types starts the
// program folder's QMEditor; other files and addresses go to the desktop's opener,
// xdg-open, or the host program named by $QM_OPENER (tests point it at a helper).
#include "platform/win_types.h"

namespace win {

// Operations of SHFileOperation.
constexpr UINT FO_MOVE = 1;
constexpr UINT FO_COPY = 2;
constexpr UINT FO_DELETE = 3;
constexpr UINT FO_RENAME = 4;

// Flags of SHFileOperation, with their Windows values.
constexpr WORD FOF_MULTIDESTFILES = 0x0001;
constexpr WORD FOF_CONFIRMMOUSE = 0x0002;
constexpr WORD FOF_SILENT = 0x0004;
constexpr WORD FOF_RENAMEONCOLLISION = 0x0008;
constexpr WORD FOF_NOCONFIRMATION = 0x0010;
constexpr WORD FOF_WANTMAPPINGHANDLE = 0x0020;
constexpr WORD FOF_ALLOWUNDO = 0x0040;
constexpr WORD FOF_FILESONLY = 0x0080;
constexpr WORD FOF_SIMPLEPROGRESS = 0x0100;
constexpr WORD FOF_NOCONFIRMMKDIR = 0x0200;
constexpr WORD FOF_NOERRORUI = 0x0400;
constexpr WORD FOF_NOCOPYSECURITYATTRIBS = 0x0800;
constexpr WORD FOF_NORECURSION = 0x1000;

// Results of SHFileOperation besides the Windows error codes (ERROR_FILE_NOT_FOUND,
// ERROR_ACCESS_DENIED, ERROR_WRITE_PROTECT, ERROR_DISK_FULL, ...): the shell's own codes
// for requests that cannot be carried out as asked, and ERROR_CANCELLED when the user
// said No or Cancel to a question.
constexpr int DE_SAMEFILE = 0x71;       // source and destination are the same file
constexpr int DE_MANYSRC1DEST = 0x72;   // more sources than destinations
constexpr int DE_DIFFDIR = 0x73;        // a rename into another folder
constexpr int DE_DESTSUBTREE = 0x76;    // a folder copied or moved into itself
constexpr int DE_FLDDESTISFILE = 0x7E;  // a folder onto an existing file
constexpr int DE_FILEDESTISFLD = 0x80;  // a file onto an existing folder
constexpr int ERROR_CANCELLED = 1223;

// The file-operation record, with the Windows field order and names. On 32-bit Windows
// it is 30 bytes packed; here it holds 64-bit pointers and has no packed form, so the
// explorer's Tools.SHFileOP fills this record directly.
struct SHFILEOPSTRUCT {
    HWND hwnd;
    UINT wFunc;
    const char* pFrom;  // names, each ended by a NUL, the list by one more
    const char* pTo;    // the same form; null or empty for the current folder
    WORD fFlags;
    BOOL fAnyOperationsAborted;
    void* hNameMappings;
    const char* lpszProgressTitle;
};

// SHFileOperation: moves, copies, deletes or renames the files and folders of pFrom.
// A name may end in a wildcard pattern ("*.*", "*.dbf"), which takes the matching files
// and folders of its folder (files only with FOF_FILESONLY); a pattern matching nothing
// does nothing. Folders are handled whole, recursively. The destination is one folder
// (created, after asking unless FOF_NOCONFIRMMKDIR or FOF_NOCONFIRMATION, when several
// names go there), one new name for a single source, or with FOF_MULTIDESTFILES one
// destination per source. A folder copied onto an existing folder merges into it. An
// existing file is replaced after asking (Yes, No skips it, Cancel stops) unless
// FOF_NOCONFIRMATION; FOF_RENAMEONCOLLISION gives the new one the name "X - Copy.ext"
// ("X - Copy (2).ext", ...) instead. A delete asks first unless FOF_NOCONFIRMATION; with
// FOF_ALLOWUNDO it moves the names to the recycle bin, else deletes them for good
// (read-only files included). Every source is found before anything is done; the first
// failure stops the operation, shows an error box unless FOF_NOERRORUI, and is the
// result; what was done before it stays done. 0 on success. Questions and error boxes go
// through the UI seam. fAnyOperationsAborted is set when a question was answered No or
// Cancel. There is no progress window (FOF_SILENT and the title change nothing), no name
// mapping (hNameMappings stays null), and FOF_NORECURSION has no effect: a pattern never
// looks into subfolders and a folder named is handled whole.
int SHFileOperation(SHFILEOPSTRUCT* op);

// Results of ShellExecute and FindExecutable at or below 32.
constexpr HINSTANCE SE_ERR_FNF = 2;
constexpr HINSTANCE SE_ERR_PNF = 3;
constexpr HINSTANCE SE_ERR_ACCESSDENIED = 5;
constexpr HINSTANCE SE_ERR_OOM = 8;
constexpr HINSTANCE SE_ERR_NOASSOC = 31;

// ShellExecute: carries out a verb on a file, returning a value above 32 (42, as Windows
// answers) once the program has been started; the call does not wait for it. The verb
// "open" (or null or empty) starts a program "X.exe" with the parameters as its one
// argument, opens a file of the editor's own types (.sec .prn .tpl .rpt .toc .scp .ref)
// in the program folder's QMEditor.exe, and hands any other file or folder, or an
// http:, https: or mailto: address, to the opener. A relative file is taken in the
// folder given; the folder is the program's working folder. "find" on a folder opens it
// with the opener, the desktop's file manager holding the search (SE_ERR_NOASSOC for a
// file). "print" of a .pdf sends it to the current printer's CUPS queue
// (SE_ERR_ACCESSDENIED when there is none or it refuses); other types, and other verbs,
// answer SE_ERR_NOASSOC: the layer keeps no associations for them. A missing
// file gives SE_ERR_FNF (SE_ERR_PNF when its folder is missing), no opener
// SE_ERR_NOASSOC. The owner window and the show command have no effect.
HINSTANCE ShellExecute(HWND owner, const char* verb, const char* file, const char* parameters, const char* directory,
                       int showCommand);

// FindExecutable: the program that "open" of the file would start, into `result`
// (MAX_PATH bytes): the file itself for "X.exe", QMEditor.exe of the program folder for
// the editor's types, the opener's Windows path for other files. Above 32 on success;
// SE_ERR_FNF or SE_ERR_PNF for a missing file, SE_ERR_NOASSOC without an opener, the
// result then empty.
HINSTANCE FindExecutable(const char* file, const char* directory, char* result);

// "open" with another application than the editor (Windows: ShellExecute on a file
// whose association is not the editor, or Notepad with the file): the file goes to the
// opener as its one argument whatever its type. A program (".exe", a host file marked
// executable) or a desktop entry (".desktop") is refused with SE_ERR_ACCESSDENIED, so
// nothing the file holds is run. Answers as ShellExecute does.
HINSTANCE OpenWithOtherApplication(const char* file);

// The kinds of argument of SHAddToRecentDocs.
constexpr UINT SHARD_PIDL = 1;
constexpr UINT SHARD_PATHA = 2;

// SHAddToRecentDocs: adds an existing file named by path (SHARD_PATHA) to the desktop's
// recently-used list, or brings its entry to date. The list belongs to every program of
// the desktop, so a null argument, which clears the list on Windows, leaves it alone;
// item lists (SHARD_PIDL) do not exist here and are ignored.
void SHAddToRecentDocs(UINT flags, const void* path);

}  // namespace win
