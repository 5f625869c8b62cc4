#pragma once
// The exports of libQmPrep32.so, the print-preparation library, that other deliverables
// bind by name: plain C functions over 8-bit NUL-terminated texts in caller buffers.
#include <cstdint>

#include "libs/abi/qmapi.h"

// The library entry: keeps the instance handle as the module handle when a process or a
// thread attaches; always 1.
QM_EXPORT int32_t QMAPI DllMain(uint32_t hInstance, uint32_t reason, void* reserved);

QM_EXPORT void QMAPI GenPullTable(const char* srcDir, const char* dstDir, int32_t updAbrDlg,
                                  int32_t isMaster, int32_t lOpt);
QM_EXPORT int32_t QMAPI ProcCopySection(const char* pathFrom, const char* pathTo);
QM_EXPORT int32_t QMAPI TrimWS(char* text);
QM_EXPORT int32_t QMAPI StripThisTag(char* buffer, int32_t state, const char* tagTail);
QM_EXPORT int32_t QMAPI StripTags(char* buffer);
QM_EXPORT int32_t QMAPI StripTagsAndNormalize(char* buffer, int32_t size, int32_t xml);
QM_EXPORT int32_t QMAPI RemoveTagLeaveText(char* buffer, const char* tag);
QM_EXPORT void QMAPI ConvertXMLEntities(char* buffer, int32_t start);
QM_EXPORT char* QMAPI GetWord(char* text, char* out, const char* openTag, const char* closeTag,
                              const char* stopTag, int32_t maxLen, int32_t flatten,
                              int32_t joinLines);
