/*
 * Declares one callable object per library function, each built from a signature of labelled
 * argument kinds, the function's pointer type and three strings: display name, library file and
 * exported name. The record aliases tie a record type to its dump function, which is how the text
 * built in the source file reaches the wrappers. The objects are inline variables, so all sources
 * that include the header share the same ones. The compiler checks the kinds but not the strings,
 * so a misspelt library or export name still compiles. A row may end with an options initializer,
 * and options it leaves out keep their defaults.
 */
#pragma once
// The explorer's traced wrappers of the system's libraries (QmPrint32, QmPrep32, QmTagLib,
// QmGrid, QmHtmHlp) and of the outside library QMExtend, with the dumps of the records that
// cross to them. Each wrapper binds its function by library file and exported name on its
// first call, and calls it through the type its export header declares: a row whose
// argument kinds do not fit that type does not compile.
#include <string>

#include "explorer/base/boundary/DeclareTable.h"
#include "libs/abi/QMExtend.h"
#include "libs/abi/QmGrid.h"
#include "libs/abi/QmHtmHlp.h"
#include "libs/abi/QmPrep32.h"
#include "libs/abi/QmPrint32.h"
#include "libs/abi/QmTagLib.h"
#include "libs/abi/records.h"

namespace ExternalPrograms_Quillmark {

using namespace DeclareTable;

// Handed to Wrapper as a type, so the prefix is part of each wrapper's type and is known at
// compile time.
struct Module {
    static constexpr const char* prefix = "ExternalPrograms_Quillmark : ";
};

// Sig lists the kinds and labels, and Fn is the plain pointer type they are checked against. Rows
// obtain Fn with decltype, which does not evaluate its operand, so naming a function there does
// not by itself call it or require linking to it. The leading :: picks the global declaration from
// the export header.
template <class Sig, class Fn>
using Wrap = DeclareTable::Wrapper<Module, Sig, Fn>;

// Record dumps: every member an entry, texts at their full widths as stored.
std::string DumpFormatRecord(const PrintFormat& Format);
// Shows Port before Handle. The other members stand in the same places as in the Handle-first
// dump, so the two differ in that one swap.
std::string DumpPrinterInfo(const PrinterInfo& info);
// Gives three texts, then five cycles of six entries each, then pSpecifier: 3 + 30 + 1 = 34
// entries. Within a cycle the entries follow the order of the names, not that of storage.
std::string DumpJobInfo(const JobHdrInfo& jobNfo);
// The printer record with Handle before Port, as GetDefaultPrinter_ZZ and GetPrinterDC_ZZ
// trace it.
std::string DumpPrinterInfoHandleFirst(const PrinterInfo& info);
// The text filled with blanks up to the width; a longer text stays whole.
std::string PadToWidth(const std::string& text, std::size_t width);

using FormatRecord = Record<PrintFormat, &DumpFormatRecord>;
using InfoRecord = Record<PrinterInfo, &DumpPrinterInfo>;
using InfoRecordHandleFirst = Record<PrinterInfo, &DumpPrinterInfoHandleFirst>;
using JobRecord = Record<JobHdrInfo, &DumpJobInfo>;

// QmPrint32
inline Wrap<void(Back<FormatRecord>, Number<"bSkipHdrFtr">, Number<"iPage">, Text<"lpSection">),
            decltype(&::FillInHeaderFooter)>
    FillInHeaderFooter_ZZ{"FillInHeaderFooter_ZZ (QmPrint32)", "QmPrint32", "FillInHeaderFooter"};
// The result is void, so a caller has no return value to test and can look only at the record it
// passed.
inline Wrap<void(Handle<"hWnd">, Back<InfoRecordHandleFirst>), decltype(&::QMGetDefaultPrinter)> GetDefaultPrinter_ZZ{
    "GetDefaultPrinter_ZZ (QmPrint32)", "QmPrint32", "QMGetDefaultPrinter"};
// Takes the printer record alone, without a window, and uses the same Handle-first dump as
// GetDefaultPrinter_ZZ, so the traces of both can be compared entry by entry.
inline Wrap<Long(Back<InfoRecordHandleFirst>), decltype(&::GetPrinterDC)> GetPrinterDC_ZZ{"GetPrinterDC_ZZ (QmPrint32)",
                                                                                          "QmPrint32", "GetPrinterDC"};
// The printer record comes before the format record here and in PrintJob_ZZ, while
// DefaultHeader_ZZ and ReadPrntCnfg_ZZ take them the other way round. Check the order when moving
// arguments from one call to another.
inline Wrap<Long(Handle<"hWnd">, Back<InfoRecord>, Back<FormatRecord>, Text<"wrkDir">), decltype(&::PrintDiskFile)>
    PrintDiskFile_ZZ{"PrintDiskFile_ZZ (QmPrint32)", "QmPrint32", "PrintDiskFile"};
// Seclist and Tpllist are neighbours of the same kind, so exchanging their labels would pass the
// compile-time check and merely name the values wrongly.
inline Wrap<void(Handle<"hWnd">, Back<InfoRecord>, Back<FormatRecord>, Text<"Seclist">, Text<"Tpllist">,
                 Number<"IsJob">, Text<"wrkDir">),
            decltype(&::PrintJob)>
    PrintJob_ZZ{"PrintJob_ZZ (QmPrint32)", "QmPrint32", "PrintJob"};
// Same arguments as SetQMPrinter_ZZ, but with a void result, so the two are not interchangeable
// where a caller tests the return value.
inline Wrap<void(Handle<"hWnd">, Back<InfoRecord>), decltype(&::SetDevice)> SetDevice_ZZ{"SetDevice_ZZ (QmPrint32)",
                                                                                         "QmPrint32", "SetDevice"};
inline Wrap<Long(Handle<"hWnd">, Back<InfoRecord>), decltype(&::SetQMPrinter)> SetQMPrinter_ZZ{
    "SetQMPrinter_ZZ (QmPrint32)", "QmPrint32", "SetQMPrinter"};

// QmPrep32
inline Wrap<Long(Text<"mstPath">), decltype(&::BuildMRL)> BuildMRL_ZZ{"BuildMRL_ZZ (QmPrep32)", "QmPrep32", "BuildMRL"};
// The row hands over no size for the buffer, unlike CreateXMLEntities_ZZ below, which has iSize
// right after it.
inline Wrap<void(Buffer<"lpBuf">, Number<"iStart">), decltype(&::ConvertXMLEntities)> ConvertXMLEntities_ZZ{
    "ConvertXMLEntities_ZZ (QmPrep32)", "QmPrep32", "ConvertXMLEntities"};
// Sets argLevel and leaves entryLevel at its default, so the two levels differ from the pair used
// by the token tests further down. QMGetFile_ZZ, which also passes a text buffer, uses the same
// setting.
inline Wrap<Long(Buffer<"lpBuf">, Number<"iSize">, Number<"bHex14ToBRK">, Number<"bLeaveTags">),
            decltype(&::CreateXMLEntities)>
    CreateXMLEntities_ZZ{"CreateXMLEntities_ZZ (QmPrep32)", "QmPrep32", "CreateXMLEntities", {.argLevel = 11}};
inline Wrap<void(Text<"SrcDir">, Text<"DstDir">, Number<"updAbrDlg">, Number<"isMaster">, Number<"lOpt">),
            decltype(&::GenPullTable)>
    GenPullTable_ZZ{"GenPullTable_ZZ (QmPrep32)", "QmPrep32", "GenPullTable"};
// The buffer is followed by its iLen, and the row has no options, so unlike CreateXMLEntities_ZZ
// it keeps the default argLevel.
inline Wrap<Long(Buffer<"lpBuf">, Number<"iLen">), decltype(&::GetAllTokens)> GetAllTokens_ZZ{
    "GetAllTokens_ZZ (QmPrep32)", "QmPrep32", "GetAllTokens"};
// GetDivision returns the address of the buffer it received.
inline Wrap<Long(Number<"num">, Buffer<"Buffer">, Number<"iSiz">, Number<"lOpt">, Number<"iStyle">),
            decltype(&::GetDivision)>
    GetDivision_ZZ{"GetDivision_ZZ (QmPrep32)", "QmPrep32", "GetDivision", {.afterStart = "After Call ==> "}};
// Both levels are set together. Designated initializers must follow the order in which the options
// type declares its members, so entryLevel has to stay in front of argLevel.
inline Wrap<Long(Text<"token">), decltype(&::IsNonEmptyToken)> IsNonEmptyToken_ZZ{
    "IsNonEmptyToken_ZZ (QmPrep32)", "QmPrep32.dll", "IsNonEmptyToken", {.entryLevel = 12, .argLevel = 12}};
// Uses the same levels as IsNonEmptyToken_ZZ; change both rows together if the two tests are to
// stay alike in the trace.
inline Wrap<Long(Text<"token">), decltype(&::IsToken)> IsToken_ZZ{
    "IsToken_ZZ (QmPrep32)", "QmPrep32.dll", "IsToken", {.entryLevel = 12, .argLevel = 12}};
// Takes the format record but no printer record, and wrkDir stands before the two lists, whereas
// PrintJob_ZZ has it last.
inline Wrap<Long(Handle<"hWnd">, Back<FormatRecord>, Text<"wrkDir">, Text<"Seclist">, Text<"Tpllist">),
            decltype(&::ProcessJob)>
    ProcessJob_ZZ{"ProcessJob_ZZ (QmPrep32)", "QmPrep32", "ProcessJob"};
// The argument list is identical to that of ProcRenumSec_ZZ, so the export name string is what
// tells the two calls apart. A row copied from the other with the old string would compile and
// call the wrong function.
inline Wrap<Long(Handle<"hWnd">, Text<"errPath">, Text<"mstPath">, Text<"Seclist">, Number<"numToDo">),
            decltype(&::ConvertToAutoNumbering)>
    ConvertToAutoNumbering_ZZ{"ConvertToAutoNumbering_ZZ (QmPrep32)", "QmPrep32", "ConvertToAutoNumbering"};
inline Wrap<Long(Handle<"hWnd">, Text<"errPath">, Text<"mstPath">, Text<"Seclist">, Number<"numToDo">),
            decltype(&::ProcRenumSec)>
    ProcRenumSec_ZZ{"ProcRenumSec_ZZ (QmPrep32)", "QmPrep32", "ProcRenumSec"};
// Source first, destination second. Both are of the kind Text, so the compiler does not notice an
// exchange.
inline Wrap<Long(Text<"pathFrom">, Text<"pathTo">), decltype(&::ProcCopySection)> ProcCopySection_ZZ{
    "ProcCopySection_ZZ (QmPrep32)", "QmPrep32", "ProcCopySection"};
// The result text comes through lpBuf and its size follows as lBufSiz; the two have to be changed
// together.
inline Wrap<Long(Text<"lpcPath">, Text<"lpcTag">, Buffer<"lpBuf">, Number<"lBufSiz">), decltype(&::ProcGetFileHdrText)>
    ProcGetFileHdrText_ZZ{"ProcGetFileHdrText_ZZ (QmPrep32)", "QmPrep32", "ProcGetFileHdrText"};
// Flag and IsJob are both plain numbers, and the closing refLstPth is a text like the three paths
// and lists before them, so position alone separates them.
inline Wrap<Long(Handle<"hWnd">, Text<"projpath">, Text<"wrkDir">, Text<"Hitlist">, Number<"IsJob">, Number<"Flag">,
                 Text<"refLstPth">),
            decltype(&::RefRecJob)>
    RefRecJob_ZZ{"RefRecJob_ZZ (QmPrep32)", "QmPrep32", "RefRecJob"};
// Eight numbers follow the three leading arguments. They share one kind, so a value put one place
// too early or too late still compiles; count the positions against the export header when editing
// a call.
inline Wrap<Long(Handle<"hWnd">, Text<"path">, Text<"Master">, Number<"tocFlg">, Number<"scpFlg">, Number<"pullFlg">,
                 Number<"mstrRef">, Number<"revRef">, Number<"lOpt">, Number<"isMaster">, Number<"setSubType">),
            decltype(&::ReleaseProc)>
    ReleaseProc_ZZ{"ReleaseProc_ZZ (QmPrep32)", "QmPrep32", "ReleaseProc"};
inline Wrap<Long(Buffer<"Buffer">, Number<"iSize">, Number<"iUseXML">), decltype(&::StripTagsAndNormalize)>
    StripTagsAndNormalize_ZZ{"StripTagsAndNormalize_ZZ (QmPrep32)", "QmPrep32", "StripTagsAndNormalize"};

// QMExtend
inline Wrap<Long(Text<"lpszURL">, Text<"lpszLocFil">), decltype(&::DownloadURLToFile)> DownloadURLToFile_ZZ{
    "DownloadURLToFile_ZZ (qmextend)", "qmextend.dll", "DownloadURLToFile"};
// An empty argument list is a valid signature; the call still goes through a wrapper like the
// rest.
inline Wrap<Long(), decltype(&::QMGetTickCount32)> QMGetTickCount32_ZZ{"QMGetTickCount32_ZZ (qmextend)", "qmextend",
                                                                       "QMGetTickCount32"};
inline Wrap<Long(Text<"lpszFileName">), decltype(&::ZeroFile)> ZeroFile_ZZ{"ZeroFile_ZZ (qmextend)", "qmextend",
                                                                           "ZeroFile"};

// QmTagLib: section names
inline Wrap<Long(Text<"secStr">), decltype(&::IsValidSectionName)> IsValidSectionName_ZZ{
    "IsValidSectionName_ZZ (QmTagLib)", "QmTagLib", "IsValidSectionName"};
// Shares its signature with IsValidSectionName_ZZ, so a caller can switch between the two rules
// without touching its arguments.
inline Wrap<Long(Text<"secStr">), decltype(&::IsValid2004SectionName)> IsValid2004SectionName_ZZ{
    "IsValid2004SectionName_ZZ (QmTagLib)", "QmTagLib", "IsValid2004SectionName"};
inline Wrap<Long(Text<"SEC">), decltype(&::IsSubSec)> IsSubSec_ZZ{"IsSubSec_ZZ (QmTagLib)", "QmTagLib", "IsSubSec"};
inline Wrap<Long(Text<"SEC">), decltype(&::IsAddSec)> IsAddSec_ZZ{"IsAddSec_ZZ (QmTagLib)", "QmTagLib", "IsAddSec"};
// The first argument keeps its place because the exported function's type includes it, whatever
// its label says. secNam is a Buffer rather than a Text, so it needs writable storage and a
// literal will not do.
inline Wrap<Long(Text<"notUsed">, Text<"SectionsDir">, Buffer<"secNam">), decltype(&::HasSubSec)> HasSubSec_ZZ{
    "HasSubSec_ZZ (QmTagLib)", "QmTagLib", "HasSubSec"};
// Mirrors HasSubSec_ZZ argument for argument, including the writable secNam.
inline Wrap<Long(Text<"notUsed">, Text<"SectionsDir">, Buffer<"secNam">), decltype(&::HasAddSec)> HasAddSec_ZZ{
    "HasAddSec_ZZ (QmTagLib)", "QmTagLib", "HasAddSec"};
inline Wrap<Long(Text<"path">), decltype(&::SecNewSubmittal)> SecNewSubmittal_ZZ{"SecNewSubmittal_ZZ (QmTagLib)",
                                                                                 "QmTagLib", "SecNewSubmittal"};
// The result kind is Integer, where the other rows use Long or void. Choose the kind afresh when
// copying this row for another function.
inline Wrap<Integer(Text<"projname">, Text<"secPath">, Buffer<"secUsed">), decltype(&::ChekSubFmtAnySec)>
    ChekSubFmtAnySec_ZZ{"ChekSubFmtAnySec_ZZ (QmTagLib)", "QmTagLib", "ChekSubFmtAnySec"};
// Three plain numbers close the list, a length and two switches by their labels, and the compiler
// cannot tell them apart.
inline Wrap<Long(Text<"fmt">, Text<"dirPath">, Text<"oldNum">, Text<"newNum">, Number<"bufLen">, Number<"bChgHdr">,
                 Number<"bChgScn">),
            decltype(&::RenameInSec)>
    RenameInSec_ZZ{"RenameInSec_ZZ (QmTagLib)", "QmTagLib", "RenameInSec"};

// QmTagLib: files and folders
inline Wrap<Long(Text<"newdrivePath">, Text<"oldPath">), decltype(&::Check4Space)> Check4Space_ZZ{
    "Check4Space_ZZ (QmTagLib)", "QmTagLib", "Check4Space"};
// The old text comes before the new one, as in RenameInSec_ZZ, with a path in front of both.
inline Wrap<Long(Text<"lpcPath">, Text<"lpcOld">, Text<"lpcNew">, Number<"iOptLen">), decltype(&::FileSwapFirst)>
    FileSwapFirst_ZZ{"FileSwapFirst_ZZ (QmTagLib)", "QmTagLib", "FileSwapFirst"};
inline Wrap<Long(Text<"dirPath">), decltype(&::HasSubDir)> HasSubDir_ZZ{"HasSubDir_ZZ (QmTagLib)", "QmTagLib",
                                                                        "HasSubDir"};
inline Wrap<Long(Text<"path">), decltype(&::MakeReadWrite)> MakeReadWrite_ZZ{"MakeReadWrite_ZZ (QmTagLib)", "QmTagLib",
                                                                             "MakeReadWrite"};
inline Wrap<Long(Text<"dirPath">, Number<"chkSubDirs">), decltype(&::QMDirSize)> QMDirSize_ZZ{"QMDirSize_ZZ (QmTagLib)",
                                                                                              "QmTagLib", "QMDirSize"};
inline Wrap<Long(Text<"filePath">), decltype(&::QMFileLength)> QMFileLength_ZZ{"QMFileLength_ZZ (QmTagLib)", "QmTagLib",
                                                                               "QMFileLength"};
inline Wrap<Long(Text<"filePath">), decltype(&::QMFileSize)> QMFileSize_ZZ{"QMFileSize_ZZ (QmTagLib)", "QmTagLib",
                                                                           "QMFileSize"};
// The file's text comes back through sBuf, with lBufLen beside it. As in CreateXMLEntities_ZZ,
// argLevel is set while the entry level stays at its default.
inline Wrap<Long(Text<"filePath">, Buffer<"sBuf">, Number<"lBufLen">, Number<"bRemoveCR">), decltype(&::QMGetFile)>
    QMGetFile_ZZ{"QMGetFile_ZZ (QmTagLib)", "QmTagLib", "QMGetFile", {.argLevel = 11}};
// The times run created, accessed, modified, the order that the Windows function GetFileTime also
// uses. Each is a FileTime wrapped in Back, so the caller supplies three variables.
inline Wrap<Long(Text<"filePath">, Back<FileTime<"dCreated">>, Back<FileTime<"dAccessed">>,
                 Back<FileTime<"dModified">>),
            decltype(&::QMGetFileTime)>
    QMGetFileTime_ZZ{"QMGetFileTime_ZZ (QmTagLib)", "QmTagLib", "QMGetFileTime"};
inline Wrap<Long(Text<"path">), decltype(&::QMGetFreeSpaceAsLong)> QMGetFreeSpaceAsLong_ZZ{
    "QMGetFreeSpaceAsLong_ZZ (QmTagLib)", "QmTagLib", "QMGetFreeSpaceAsLong"};
// By its labels, the file to be changed comes first and the one lending its date second. Both are
// texts, so a reversed call compiles.
inline Wrap<Long(Text<"filChange">, Text<"filUseDate">), decltype(&::QMSetSameFileTime)> QMSetSameFileTime_ZZ{
    "QMSetSameFileTime_ZZ (QmTagLib)", "QmTagLib", "QMSetSameFileTime"};
// Only drive and dir come back to the caller; fName and ext are texts whose copies the
// function may write, shown in the after-call line only.
inline Wrap<Long(Text<"path">, Buffer<"drive">, Buffer<"dir">, Text<"fName">, Text<"ext">), decltype(&::SplitPath)>
    SplitPath_ZZ{"SplitPath_ZZ (QmTagLib)", "QmTagLib", "SplitPath"};

// QmTagLib: print configuration and reference lists
inline Wrap<void(Short<"PType">, Text<"projname">, Text<"projpath">, Back<FormatRecord>, Back<InfoRecord>,
                 Back<JobRecord>, Number<"opts">),
            decltype(&::DefaultHeader)>
    DefaultHeader_ZZ{"DefaultHeader_ZZ (QmTagLib)", "QmTagLib", "DefaultHeader"};
// PType and optFlag are Short, not Number, to fit the exported type. The three records follow in
// the order format, printer, job, as in DefaultHeader_ZZ, and each is dumped through its own
// alias.
inline Wrap<void(Short<"PType">, Short<"optFlag">, Text<"pname">, Text<"pPath">, Text<"wPath">, Back<FormatRecord>,
                 Back<InfoRecord>, Back<JobRecord>, Text<"savFil">, Text<"JobStatus">),
            decltype(&::ReadPrntCnfg)>
    ReadPrntCnfg_ZZ{"ReadPrntCnfg_ZZ (QmTagLib)", "QmTagLib", "ReadPrntCnfg"};
// The format record goes in a Back here too, just as in ReadPrntCnfg_ZZ, so a caller needs a
// modifiable record even for saving.
inline Wrap<void(Text<"projname">, Text<"wrkpath">, Back<FormatRecord>, Text<"savFil">), decltype(&::SavePrntCnfg)>
    SavePrntCnfg_ZZ{"SavePrntCnfg_ZZ (QmTagLib)", "QmTagLib", "SavePrntCnfg"};
inline Wrap<Long(Back<InfoRecord>), decltype(&::PDFWriterIsCurPrinter)> PDFWriterIsCurPrinter_ZZ{
    "PDFWriterIsCurPrinter_ZZ (QmTagLib)", "QmTagLib", "PDFWriterIsCurPrinter"};
// Differs from GenSuppNoMstr_ZZ in the last text: refPath here, supTpl there.
inline Wrap<Long(Handle<"hWnd">, Text<"supPath">, Text<"refPath">), decltype(&::GenSuppFromMstr)> GenSuppFromMstr_ZZ{
    "GenSuppFromMstr_ZZ (QmTagLib)", "QmTagLib", "GenSuppFromMstr"};
inline Wrap<Long(Handle<"hWnd">, Text<"supPath">, Text<"supTpl">), decltype(&::GenSuppNoMstr)> GenSuppNoMstr_ZZ{
    "GenSuppNoMstr_ZZ (QmTagLib)", "QmTagLib", "GenSuppNoMstr"};

// QmTagLib: registry
inline Wrap<Long(Text<"app">, Text<"Folder">, Buffer<"fullBuf">, Back<Number<"bufLen">>), decltype(&::QMRegFolder)>
    QMRegFolder_ZZ{"QMRegFolder_ZZ (QmTagLib)", "QmTagLib", "QMRegFolder"};
inline Wrap<Long(Text<"app">, Text<"Folder">, Back<Number<"numVals">>, Back<Number<"maxValLen">>,
                 Back<Number<"maxDatLen">>),
            decltype(&::QueryRegistryKeyInfo)>
    QueryRegistryKeyInfo_ZZ{
        "QueryRegistryKeyInfo_ZZ (QmTagLib)", "QmTagLib", "QueryRegistryKeyInfo", {.bracketedResult = true}};
// dataSize is a plain Number, so the caller gets no updated length in it. QMRegFolder_ZZ is
// different: its bufLen is wrapped in Back.
inline Wrap<Long(Text<"app">, Text<"Folder">, Text<"Name">, Buffer<"data">, Number<"dataSize">),
            decltype(&::ReadRegistryString)>
    ReadRegistryString_ZZ{"ReadRegistryString_ZZ (QmTagLib)", "QmTagLib", "ReadRegistryString"};
// data is a Text here but a Buffer in ReadRegistryString_ZZ, and no length goes with it, whereas
// WriteReg_ZZ takes both dataType and dataLen.
inline Wrap<Long(Text<"app">, Text<"Folder">, Text<"Name">, Text<"data">), decltype(&::WriteRegistryString)>
    WriteRegistryString_ZZ{"WriteRegistryString_ZZ (QmTagLib)", "QmTagLib", "WriteRegistryString"};
inline Wrap<Long(Text<"app">, Text<"Folder">), decltype(&::DeleteRegistryFolder)> DeleteRegistryFolder_ZZ{
    "DeleteRegistryFolder_ZZ (QmTagLib)", "QmTagLib", "DeleteRegistryFolder"};
// Needs one argument more than DeleteRegistryFolder_ZZ: Value narrows the deletion from the folder
// to a single entry in it.
inline Wrap<Long(Text<"app">, Text<"Folder">, Text<"Value">), decltype(&::DeleteRegistryValue)> DeleteRegistryValue_ZZ{
    "DeleteRegistryValue_ZZ (QmTagLib)", "QmTagLib", "DeleteRegistryValue"};
// hRoot is a number: HKEY_CURRENT_USER renders as -2147483647.
inline Wrap<Long(Number<"hRoot">, Text<"Folder">, Text<"Name">, Text<"data">, Number<"dataType">, Number<"dataLen">),
            decltype(&::WriteReg)>
    WriteReg_ZZ{"WriteReg_ZZ (QmTagLib)", "QmTagLib", "WriteReg"};

// QmTagLib: system
inline Wrap<Long(Back<Number<"majorVer">>, Back<Number<"minorVer">>), decltype(&::GetWindowsPlatform)>
    GetWindowsPlatform_ZZ{"GetWindowsPlatform_ZZ (QmTagLib)", "QmTagLib", "GetWindowsPlatform"};
inline Wrap<Long(), decltype(&::CheckWinPrimitive)> CheckWinPrimitive_ZZ{"CheckWinPrimitive_ZZ (QmTagLib)", "QmTagLib",
                                                                         "CheckWinPrimitive"};
inline Wrap<Long(Text<"appname">), decltype(&::IsAppRunning)> IsAppRunning_ZZ{"IsAppRunning_ZZ (QmTagLib)", "QmTagLib",
                                                                              "IsAppRunning"};
// Returns only after the started program has ended.
inline Wrap<Long(Text<"lpCommand">, Text<"lpPath">, Short<"sShow">), decltype(&::LaunchAndWait)> LaunchAndWait_ZZ{
    "LaunchAndWait_ZZ (QmTagLib)", "QmTagLib", "LaunchAndWait"};
// The text and its iLen are separate arguments, so a caller that changes the string must work out
// the length again.
inline Wrap<Long(Handle<"hWnd">, Text<"lpcString">, Number<"iLen">), decltype(&::GetLogicalTextWidth)>
    GetLogicalTextWidth_ZZ{"GetLogicalTextWidth_ZZ (QmTagLib)", "QmTagLib", "GetLogicalTextWidth"};

// QmGrid and QmHtmHlp
inline Wrap<Long(Handle<"hWnd">, Text<"lpcFileOnly">, Text<"lpcPath">, Text<"lpcFolder">),
            decltype(&::SaveTablesToXMLSpreadSheet)>
    SaveTablesToXMLSpreadSheet_ZZ{"SaveTablesToXMLSpreadSheet_ZZ (qmgrid)", "QmGrid", "SaveTablesToXMLSpreadSheet"};
// hwndCaller is a number, not a handle: a window of 0 renders as 0.
inline Wrap<Long(Number<"hwndCaller">, Text<"pszFile">, Number<"uCommand">, Number<"dwData">, Number<"bUseIECOM">),
            decltype(&::QmCallRoboHelp)>
    QmCallRoboHelp_ZZ{"QmCallRoboHelp_ZZ (qmHtmlHelp)", "QmHtmHlp", "QmCallRoboHelp"};

}  // namespace ExternalPrograms_Quillmark
