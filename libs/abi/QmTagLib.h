#pragma once
// The exports of libQmTagLib.so, the utility library: plain C functions over 8-bit
// NUL-terminated texts in caller buffers and records by pointer. Callers bind them by
// name and take their function types from these declarations (decltype).
#include <cstdint>
#include <cstdio>

#include "libs/abi/qmapi.h"
#include "libs/abi/records.h"

// Library frame and platform checks.

// Registry settings key.

// INI folder and settings files.

// Section-name rules.

// Section renumbering and submittal format marks.

// File and folder functions.

// Print configuration files.
// Fills the record with the defaults of a job (PType 1) or master; 1 when the current
// printer is the PDF writer, else 0.
QM_EXPORT int32_t QMAPI DefaultHeader(int16_t PType, const char* projname, const char* projpath,
                                      PrintFormat* record, const PrinterInfo* info,
                                      const JobHdrInfo* jobNfo, uint32_t opts);
// 1 when the printer's device name begins with "Acrobat PDFWriter", else 0.
QM_EXPORT int32_t QMAPI PDFWriterIsCurPrinter(const PrinterInfo* info);
// Set or clear the mask's bits in the word; return the pointer.
QM_EXPORT uint32_t* QMAPI TurnOnBit(uint32_t* word, uint32_t mask);
QM_EXPORT uint32_t* QMAPI TurnOffBit(uint32_t* word, uint32_t mask);
// Writes the record to the project's print configuration file; 0 written, 1 after the
// error message.
QM_EXPORT int32_t QMAPI SavePrntCnfg(const char* projname, const char* wrkpath,
                                     PrintFormat* record, const char* savFil);
// Loads (optFlag 1) or merges option bits (optFlag 3, 4, 5) from the project's print
// configuration file, storing the defaults when the file is missing or unknown; then
// sets the project fields.
QM_EXPORT void QMAPI ReadPrntCnfg(int16_t PType, int16_t optFlag, const char* pname,
                                  const char* pPath, const char* wPath, PrintFormat* record,
                                  const PrinterInfo* info, const JobHdrInfo* jobNfo,
                                  const char* savFil, const char* JobStatus);

// Supplemental reference list.
// Writes supPath from the master reference list refPath without its titles; 1 written
// (or nothing to do), 0 when refPath does not exist, -1 when a file cannot be opened.
QM_EXPORT int32_t QMAPI GenSuppFromMstr(uint32_t hWnd, const char* supPath, const char* refPath);
// Writes supPath as a copy of the template supTpl, else as a skeleton with sample
// entries; 1 done, -1 when the skeleton cannot be written.
QM_EXPORT int32_t QMAPI GenSuppNoMstr(uint32_t hWnd, const char* supPath, const char* supTpl);

// Processes.
