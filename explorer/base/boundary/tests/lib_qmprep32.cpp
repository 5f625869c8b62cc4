// A stand-in for libQmPrep32.so with the exports the explorer calls.
#include <cstdio>
#include <cstring>

#include "libs/abi/QmPrep32.h"
#include "libs/abi/qmapi.h"
#include "libs/abi/records.h"

QM_EXPORT int32_t BuildMRL(const char*) { return 1; }
// Overwrites one character at the zero-based start, which must lie inside the buffer: "abc" with
// start 1 becomes "a&c".
QM_EXPORT void ConvertXMLEntities(char* buf, int32_t start) { buf[start] = '&'; }
// Counting stops at size, so a buffer without a closing zero yields size itself.
QM_EXPORT int32_t CreateXMLEntities(char* buf, int32_t size, int32_t, int32_t) {
    return static_cast<int32_t>(strnlen(buf, static_cast<std::size_t>(size)));
}
QM_EXPORT void GenPullTable(const char*, const char*, int32_t, int32_t, int32_t) {}
// The text needs a len of 4 with its closing zero; a len of 3 leaves "<A".
QM_EXPORT int32_t GetAllTokens(char* buf, int32_t len) {
    std::snprintf(buf, static_cast<std::size_t>(len), "<A>");
    return 1;
}
// The buffer's address, as the library gives it back.
QM_EXPORT char* GetDivision(int32_t num, char* buf, int32_t size, int32_t, int32_t) {
    // A null buffer is skipped and handed back as null. Number 7 gives "Division 07".
    if (buf != nullptr) std::snprintf(buf, static_cast<std::size_t>(size), "Division %02d", num);
    return buf;
}
QM_EXPORT int32_t IsNonEmptyToken(const char* token) { return token != nullptr && token[0] != '\0'; }
QM_EXPORT int32_t IsToken(const char* token) { return token != nullptr && token[0] == '<'; }
QM_EXPORT int32_t ProcessJob(uint32_t, PrintFormat* format, const char*, const char*, const char*) {
    // Sets the top bit and keeps the others, so a test can see both that the record came back and
    // that its old options survived.
    format->Option |= 0x80000000u;
    return 0;
}
// Giving back the last argument shows that the whole list crossed in order.
QM_EXPORT int32_t ConvertToAutoNumbering(uint32_t, const char*, const char*, const char*, int32_t numToDo) {
    return numToDo;
}
QM_EXPORT int32_t ProcRenumSec(uint32_t, const char*, const char*, const char*, int32_t numToDo) { return numToDo; }
QM_EXPORT int32_t ProcCopySection(const char*, const char*) { return 1; }
QM_EXPORT int32_t ProcGetFileHdrText(const char*, const char* tag, char* buf, int32_t size) {
    // The tag goes through "%s", so percent signs in it stay plain text; it is cut to size less
    // one character.
    std::snprintf(buf, static_cast<std::size_t>(size), "%s", tag);
    return 1;
}
QM_EXPORT int32_t RefRecJob(uint32_t, const char*, const char*, const char*, int32_t, int32_t, const char*) {
    return 1;
}
QM_EXPORT int32_t ReleaseProc(uint32_t, const char*, const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                              int32_t, int32_t setSubType) {
    return setSubType;
}
// Leaves the buffer alone and echoes the size.
QM_EXPORT int32_t StripTagsAndNormalize(char*, int32_t size, int32_t) { return size; }
