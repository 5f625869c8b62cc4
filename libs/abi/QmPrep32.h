#pragma once
// The exports of libQmPrep32.so, the print-preparation library, that other deliverables
// bind by name: plain C functions over 8-bit NUL-terminated texts in caller buffers.
#include <cstdint>

#include "libs/abi/qmapi.h"
#include "libs/abi/records.h"

// The library entry: keeps the instance handle as the module handle when a process or a
// thread attaches; always 1.
QM_EXPORT int32_t QMAPI DllMain(uint32_t hInstance, uint32_t reason, void* reserved);

// Writes PULL.TBL of the section files of `srcDir` into `dstDir`: one line per valid
// section name with, for a master (`isMaster`), its title; `lOpt` 0x8000000 writes no table
// and 0x4000000 lets a master's names vote on the MasterFormat 2004 mark (mf2004.hdr);
// `updAbrDlg` shows the step in the open progress window.
QM_EXPORT void QMAPI GenPullTable(const char* srcDir, const char* dstDir, int32_t updAbrDlg, int32_t isMaster,
                                  int32_t lOpt);

// Tags and entities of tagged text. The tag table is loaded from section.ini on first use
// (written with the built-in defaults when it lists no tags).
// The tag number (1-based) of the known tag that begins the text ("<NAME" or "</NAME"),
// else 0; IsNonEmptyToken also gives 0 for an empty tag.
QM_EXPORT int32_t QMAPI IsToken(const char* token);
QM_EXPORT int32_t QMAPI IsNonEmptyToken(const char* token);
// Every known tag as "<NAME>" in table order: the count, or the negated count written
// when the buffer is too small; 0 for a null buffer or iLen below 2.
QM_EXPORT int32_t QMAPI GetAllTokens(char* lpBuf, int32_t iLen);
QM_EXPORT int32_t QMAPI ProcCopySection(const char* pathFrom, const char* pathTo);
QM_EXPORT int32_t QMAPI TrimWS(char* text);
QM_EXPORT int32_t QMAPI StripThisTag(char* buffer, int32_t state, const char* tagTail);
QM_EXPORT int32_t QMAPI StripTags(char* buffer);
QM_EXPORT int32_t QMAPI StripTagsAndNormalize(char* buffer, int32_t size, int32_t xml);
QM_EXPORT int32_t QMAPI RemoveTagLeaveText(char* buffer, const char* tag);
QM_EXPORT void QMAPI ConvertXMLEntities(char* buffer, int32_t start);
// 1 done; 0 for a null or empty text, iSize below 1, or when a replacement would not fit.
QM_EXPORT int32_t QMAPI CreateXMLEntities(char* lpBuf, int32_t iSize, int32_t bHex14ToBRK, int32_t bLeaveTags);
// 1 when the text holds an ASCII letter or digit, else 0.
QM_EXPORT int32_t QMAPI HasTextOrDigits(const char* text);
QM_EXPORT char* QMAPI GetWord(char* text, char* out, const char* openTag, const char* closeTag, const char* stopTag,
                              int32_t maxLen, int32_t flatten, int32_t joinLines);
// 1 when the tag's text in the first 3000 bytes of the file was found and is not empty.
QM_EXPORT int32_t QMAPI ProcGetFileHdrText(const char* lpcPath, const char* lpcTag, char* lpBuf, int32_t lBufSiz);

// Batch rewrites of the sections named in Seclist (NUL-ended names without extension) in
// mstPath, each with its status log in errPath: the number of sections that succeeded, -1
// when the log cannot be created.
QM_EXPORT int32_t QMAPI ConvertToAutoNumbering(uint32_t hWnd, const char* errPath, const char* mstPath,
                                               const char* Seclist, int32_t numToDo);
QM_EXPORT int32_t QMAPI ProcRenumSec(uint32_t hWnd, const char* errPath, const char* mstPath, const char* Seclist,
                                     int32_t numToDo);

// Job processing: clears the print folder of `Format`'s job (Type 1) or master (Type 0),
// runs the sections and templates of the two name lists (names without extension, each
// ended by a NUL, the list by one more; null for none) as its Option word asks, and leaves
// the print files, tables of contents and reports there. `wrkDir` is a master's working
// directory or null. The record is the same after the call. 1 done, 0 cancelled or no
// memory.
QM_EXPORT int32_t QMAPI ProcessJob(uint32_t hWnd, PrintFormat* Format, const char* wrkDir, const char* Seclist,
                                   const char* Tpllist);

// Division names: the division of a section name (0..57, or -1), and the title of a
// division number into `Buffer` (of `iSiz` bytes), with `iStyle` 1 prefixed and in upper
// case; `lOpt` 0x10000000 chooses the MasterFormat 2004 titles. Returns `Buffer`.
QM_EXPORT int32_t QMAPI GetDivisionNumber(const char* name);
QM_EXPORT char* QMAPI GetDivision(int32_t num, char* Buffer, int32_t iSiz, int32_t lOpt, int32_t iStyle);

// The master reference list: MASTER.REF and its index MASTER.WKY built in the master
// folder `mstPath` from its section files (0 when the folder refuses files); and the index
// of any reference list, SUPP.WKY (`supplemental` nonzero) or MASTER.WKY beside it.
QM_EXPORT int32_t QMAPI BuildMRL(const char* mstPath);
QM_EXPORT int32_t QMAPI RefIndex(const char* listPath, int32_t supplemental);

// Generating reference articles for the sections of `Hitlist` (names without extension,
// each ended by a NUL, the list by one more) of the job or master at `projpath` (`IsJob`
// nonzero for a job; `wrkDir` a master's working directory): `Flag` 0 reconciles their
// Reference articles with the reference list `refLstPth` (empty: a job's supplemental list,
// a master's MASTER.REF), 1 also removes what they do not cite, 2 makes them anew, 3
// removes every reference block. 1 when every section was handled.
QM_EXPORT int32_t QMAPI RefRecJob(uint32_t hWnd, const char* projpath, const char* wrkDir, const char* Hitlist,
                                  int32_t IsJob, int32_t Flag, const char* refLstPth);

// The submittal-format mark (`mode` 1 the new one, else the old one) put into the first
// `count` sections of the folder list last made of `folder`; with `writeHdr` the choice
// is recorded in newsubfm.hdr; `showProgress` shows the step in the open progress window.
QM_EXPORT void QMAPI MarkAsSubType(const char* folder, int32_t count, int32_t mode, int32_t writeHdr,
                                   int32_t showProgress);

// Release processing of the master in `path` named `Master`: each flag (0 or 1) runs its
// step - SHELF.DOC, SCOPE.DOC, PULL.TBL, MASTER.REF with MASTER.WKY, REVREF.LST -, `lOpt`
// as for GenPullTable and the tables of contents, `setSubType` the submittal-format mark
// (1 new, 0 old, -1 none). 1 done, 2 after a cancel, 0 when the folder refuses files.
QM_EXPORT int32_t QMAPI ReleaseProc(uint32_t hWnd, const char* path, const char* Master, int32_t tocFlg, int32_t scpFlg,
                                    int32_t pullFlg, int32_t mstrRef, int32_t revRef, int32_t lOpt, int32_t isMaster,
                                    int32_t setSubType);

// The web table of contents of the master whose pull table and section files are in
// `srcDir`, written to `outFile`: an XHTML page of its sections by division, or with
// `flags` 0x200 a comma-separated list (the other bits choose the columns, the links and
// the downloads). `titleFormat` and `headingFormat` hold one "%s" for the master name;
// `introduction` and `endText` are markup written as they stand; null takes the default.
// The number of sections visited, 0 after a cancel or when no file was written.
QM_EXPORT int32_t QMAPI ProcessWebJob(uint32_t hWnd, uint32_t flags, const char* master, const char* srcDir,
                                      const char* outFile, const char* titleFormat, const char* headingFormat,
                                      const char* introduction, const char* endText);
