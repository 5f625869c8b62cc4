#pragma once
// The exports of libQmTagLib.so, the utility library: plain C functions over 8-bit
// NUL-terminated texts in caller buffers and records by pointer. Callers bind them by
// name and take their function types from these declarations (decltype).
#include <cstdint>
#include <cstdio>

#include "libs/abi/qmapi.h"
#include "libs/abi/records.h"

// Library frame and platform checks.
// DllMain stores the instance handle as the library's module handle for process and thread
// attach (reasons 1 and 2); TRUE for every reason.
QM_EXPORT int32_t QMAPI DllMain(uint32_t hInstance, uint32_t reason, void* reserved);
// 2 (the NT family); the version numbers go to the pointers that are given.
QM_EXPORT int32_t QMAPI GetWindowsPlatform(int32_t* majorVer, int32_t* minorVer);
// 1 when "shlwapi.dll" lacks "SHDeleteKeyA", else 0.
QM_EXPORT int32_t QMAPI CheckWinPrimitive();

// Registry settings key.
// Keys below HKEY_CURRENT_USER "Software\Quillmark\<app>\<Folder>"; results 1 done, 0 not.
QM_EXPORT int32_t QMAPI QMRegFolder(const char* app, const char* Folder, char* fullBuf, int32_t* bufLen);
QM_EXPORT int32_t QMAPI QueryRegistryKeyInfo(const char* app, const char* Folder, int32_t* numVals, int32_t* maxValLen,
                                             int32_t* maxDatLen);
// A zero-filled global-heap text "name|text|..." of the key's string values; the caller frees
// it with GlobalFree. NULL for no values or a failure.
QM_EXPORT char* QMAPI QMGetUserSettings(const char* app, const char* Folder);
QM_EXPORT int32_t QMAPI ReadRegistryString(const char* app, const char* Folder, const char* Name, char* data,
                                           int32_t dataSize);
QM_EXPORT int32_t QMAPI WriteRegistryString(const char* app, const char* Folder, const char* Name, const char* data);
QM_EXPORT int32_t QMAPI ReadRegistryValue(const char* app, const char* Folder, const char* Name, void* data,
                                          uint32_t* dataSize, uint32_t* dataType);
QM_EXPORT int32_t QMAPI WriteRegistryValue(const char* app, const char* Folder, const char* Name, const void* data,
                                           uint32_t dataType, uint32_t dataLen);
QM_EXPORT int32_t QMAPI DeleteRegistryFolder(const char* app, const char* Folder);
QM_EXPORT int32_t QMAPI DeleteRegistryValue(const char* app, const char* Folder, const char* Value);
// The same on any open root key; Folder is the key path below it.
QM_EXPORT int32_t QMAPI ReadReg(uint32_t hRoot, const char* Folder, const char* Name, void* data, uint32_t* dataLen,
                                uint32_t* dataType);
QM_EXPORT int32_t QMAPI WriteReg(uint32_t hRoot, const char* Folder, const char* Name, const void* data,
                                 uint32_t dataType, uint32_t dataLen);
QM_EXPORT int32_t QMAPI DeleteRegValue(uint32_t hRoot, const char* Folder, const char* Name);
QM_EXPORT int32_t QMAPI DeleteRegKey(uint32_t hRoot, const char* Folder);

// INI folder and settings files.
QM_EXPORT int32_t QMAPI GetIniPath(const char* fileName, char* buf, int32_t size);
QM_EXPORT int32_t QMAPI GetSupRefPath(char* buf, int32_t size);
QM_EXPORT int32_t QMAPI GetORXLPath(char* buf, int32_t size);
QM_EXPORT int32_t QMAPI GetOurProfileString(const char* section, const char* key, const char* def, char* buf,
                                            int32_t size, const char* fileName);
QM_EXPORT int32_t QMAPI GetOurProfileInt(const char* section, const char* key, int32_t def, const char* fileName);
QM_EXPORT int32_t QMAPI WriteOurProfileString(const char* section, const char* key, const char* value,
                                              const char* fileName);
// cdecl on Windows (the caller removes the arguments).
QM_EXPORT int32_t SetMasterIni(const char* entryName);

// Section-name rules.
// 1 older numeric, 2 older lettered section number (a name with a blank gets the code of
// IsValid2004SectionName), 0 not a section number; a ".sec" extension is allowed.
QM_EXPORT int32_t QMAPI IsValidSectionName(const char* secStr);
// 3 2004 numeric, 4 2004 lettered section number ("01 33 00", with ".NN" or ".NN NN"
// suffixes and a ".sec" extension allowed), 0 not one.
QM_EXPORT int32_t QMAPI IsValid2004SectionName(const char* secStr);
// 1 when the number is one of the submittal section's ("01300", "01330", "01 33 00").
QM_EXPORT int32_t QMAPI IsSubSec(const char* SEC);
// 1 when the number is one of the references section's ("01090", "01420", "01 42 00").
QM_EXPORT int32_t QMAPI IsAddSec(const char* SEC);
// 1 when the folder holds the submittal (references) section file; secNam (at least 9
// bytes, or null) then receives its number. notUsed is ignored.
QM_EXPORT int32_t QMAPI HasSubSec(const char* notUsed, const char* SectionsDir, char* secNam);
QM_EXPORT int32_t QMAPI HasAddSec(const char* notUsed, const char* SectionsDir, char* secNam);

// Section renumbering and submittal format marks.
// Rewrites the section's number oldNum as newNum inside the file named by fmt (a path
// format with two %s, given dirPath and oldNum): in the header lines with bChgHdr, and up
// to the end of the section-number element with bChgScn; bufLen is the number of bytes
// worked on when the numbers have the same length. 0 done (or both flags 0), -1 when the
// file cannot be read or the rewrite fails (the file then stays as it was).
QM_EXPORT int32_t QMAPI RenameInSec(const char* fmt, const char* dirPath, const char* oldNum, const char* newNum,
                                    int32_t bufLen, int32_t bChgHdr, int32_t bChgScn);
// 1 when the section file carries the new submittal format mark before any old-format
// mark or "<PRT>"; 0 otherwise or when it cannot be opened.
QM_EXPORT int32_t QMAPI SecNewSubmittal(const char* path);
// The submittal format of a project's sections folder, asked of its submittal section,
// else of the first existing section of its pull table: 1 new, 0 old, -1 none to ask.
// secUsed (at least 15 bytes, or null) receives the name of the section asked.
QM_EXPORT int16_t QMAPI ChekSubFmtAnySec(const char* projname, const char* secPath, char* secUsed);

// File and folder functions.
#include "platform/win_types.h"  // win::FILETIME of QMGetFileTime
// Sizes count each file as its length rounded up to a multiple of 512 bytes.
// Total of the folder's files, with chkSubDirs nonzero of its sub-folders too; 0 unlistable.
QM_EXPORT int32_t QMAPI QMDirSize(const char* dirPath, int32_t chkSubDirs);
// The file's rounded size; -1 for a missing path or file.
QM_EXPORT int32_t QMAPI QMFileSize(const char* filePath);
// Number of sub-folders not beginning with a dot; -1 for a bad or missing path.
QM_EXPORT int32_t QMAPI HasSubDir(const char* dirPath);
// Drive (3 bytes), folder, name and extension (256 bytes each; any may be null); 1 when a
// part is not empty.
QM_EXPORT int32_t QMAPI SplitPath(const char* path, char* drive, char* dir, char* fName, char* ext);
// 1 when the folder exists or was made with its missing parents (or its drive is unknown).
QM_EXPORT int32_t QMAPI QMMakePath(const char* path);
// The job's default master from "wjob.drv" in the folder, into the buffer (>= 10 bytes).
QM_EXPORT char* QMAPI QMJobDefaultMaster(char* buffer, const char* folder);
// 1 when the file began with lpcOld and its first bytes were overwritten with lpcNew.
QM_EXPORT int32_t QMAPI FileSwapFirst(const char* lpcPath, const char* lpcOld, const char* lpcNew, int32_t iOptLen);
// Writes the local-heap text over the start of the file named by the format and its two
// texts (ending the file after it when truncate is nonzero) and frees the text; 0 written,
// -1 when the file could not be written (it then stays as it was). cdecl on Windows.
QM_EXPORT int32_t SaveFile(char* text, const char* pathFormat, const char* arg1, const char* arg2, int32_t truncate);
// Sets *result to the free bytes of drive 1 (A:), 2 (B:), ... or 0 (current); returns 0.
QM_EXPORT int32_t QMAPI QMGetDiskFreeSpace(int32_t drive, int32_t* result);
// Free bytes for the caller on the path's drive, at most 2147483647; -1 unknown.
QM_EXPORT int32_t QMAPI QMGetFreeSpaceAsLong(const char* path);
// The project's ViewPrefs from "wjob2.hdr" (isJob nonzero) or "wmaster.hdr"; 0 unreadable.
QM_EXPORT int32_t QMAPI GetProjectViewPrefs(const char* folder, int32_t isJob);
// 1 when the drive of newdrivePath has more free bytes than the file oldPath holds.
QM_EXPORT int32_t QMAPI Check4Space(const char* newdrivePath, const char* oldPath);
// 1 when the file's read-only attribute was removed.
QM_EXPORT int32_t QMAPI MakeReadWrite(const char* path);
// The length in bytes; -1 for a missing path or a file that cannot be opened.
QM_EXPORT int32_t QMAPI QMFileLength(const char* filePath);
// Reads at most lBufLen bytes; with bRemoveCR nonzero CR and LF are dropped (and the kept
// bytes terminated when any were). The count kept; -1 on failure.
QM_EXPORT int32_t QMAPI QMGetFile(const char* filePath, char* sBuf, int32_t lBufLen, int32_t bRemoveCR);
// CRC-32 (ISO 3309, as zlib computes it); 0 for no input.
QM_EXPORT uint32_t QMAPI GetCRC32Byte(const uint8_t* buffer, int32_t length);
// length 0: up to the terminator.
QM_EXPORT uint32_t QMAPI GetCRC32Char(const char* text, int32_t length);
QM_EXPORT uint32_t QMAPI GetCRC32File(const char* path);
// Kind 0 creation, 1 last access, 2 last write: 2 when the first file's is earlier, 1 later,
// 0 equal; -1 for a bad kind, a missing name or an unreadable stamp.
QM_EXPORT int32_t QMAPI FileLateDateCheck(const char* first, const char* second, int32_t kind);
// Gives filChange the times of filUseDate; nonzero when done.
QM_EXPORT int32_t QMAPI QMSetSameFileTime(const char* filChange, const char* filUseDate);
// Fills the requested times (any pointer may be null); nonzero when done.
QM_EXPORT int32_t QMAPI QMGetFileTime(const char* filePath, win::FILETIME* dCreated, win::FILETIME* dAccessed,
                                      win::FILETIME* dModified);

// Print configuration files.
// Fills the record with the defaults of a job (PType 1) or master; 1 when the current
// printer is the PDF writer, else 0.
QM_EXPORT int32_t QMAPI DefaultHeader(int16_t PType, const char* projname, const char* projpath, PrintFormat* record,
                                      const PrinterInfo* info, const JobHdrInfo* jobNfo, uint32_t opts);
// 1 when the printer's device name begins with "Acrobat PDFWriter", else 0.
QM_EXPORT int32_t QMAPI PDFWriterIsCurPrinter(const PrinterInfo* info);
// Set or clear the mask's bits in the word; return the pointer.
QM_EXPORT uint32_t* QMAPI TurnOnBit(uint32_t* word, uint32_t mask);
QM_EXPORT uint32_t* QMAPI TurnOffBit(uint32_t* word, uint32_t mask);
// Writes the record to the project's print configuration file; 0 written, 1 after the
// error message.
QM_EXPORT int32_t QMAPI SavePrntCnfg(const char* projname, const char* wrkpath, PrintFormat* record,
                                     const char* savFil);
// Loads (optFlag 1) or merges option bits (optFlag 3, 4, 5) from the project's print
// configuration file, storing the defaults when the file is missing or unknown; then
// sets the project fields.
QM_EXPORT void QMAPI ReadPrntCnfg(int16_t PType, int16_t optFlag, const char* pname, const char* pPath,
                                  const char* wPath, PrintFormat* record, const PrinterInfo* info,
                                  const JobHdrInfo* jobNfo, const char* savFil, const char* JobStatus);

// Supplemental reference list.
// Writes supPath from the master reference list refPath without its titles; 1 written
// (or nothing to do), 0 when refPath does not exist, -1 when a file cannot be opened.
QM_EXPORT int32_t QMAPI GenSuppFromMstr(uint32_t hWnd, const char* supPath, const char* refPath);
// Writes supPath as a copy of the template supTpl, else as a skeleton with sample
// entries; 1 done, -1 when the skeleton cannot be written.
QM_EXPORT int32_t QMAPI GenSuppNoMstr(uint32_t hWnd, const char* supPath, const char* supTpl);

// Processes.
// Starts the command line and waits until the program has ended; nonzero when it started.
// sShow 0x8000 starts it hidden, else it is the show command.
QM_EXPORT int32_t QMAPI LaunchAndWait(const char* lpCommand, const char* lpPath, int16_t sShow);
// 1 when a program of that file name runs, 0 when none does, -1 for a missing name.
QM_EXPORT int32_t QMAPI IsAppRunning(const char* appname);
// Width in pixels of the first iLen characters (0: all) of the text in the window's font.
QM_EXPORT int32_t QMAPI GetLogicalTextWidth(uint32_t hWnd, const char* lpcString, int32_t iLen);
// "QmCallAnyHelp" of "QmHtmHlp.dll" with the four arguments; 0 when it is missing.
QM_EXPORT int32_t QMAPI QMCallHelp(int32_t arg1, int32_t arg2, int32_t arg3, int32_t arg4);
