// The exports of the tag layer: each runs its routine as the only export running.
#include "libs/abi/QmPrep32.h"
#include "libs/prep/export_run.h"
#include "libs/prep/tag_fields.h"
#include "libs/prep/tag_strip.h"
#include "libs/prep/tag_table.h"
#include "libs/prep/xml_entities.h"

QM_EXPORT int32_t QMAPI IsToken(const char* token) {
    return qmprep::RunExport(0, [&] { return qmprep::TagNumber(token); });
}

QM_EXPORT int32_t QMAPI IsNonEmptyToken(const char* token) {
    return qmprep::RunExport(0, [&] { return qmprep::NonEmptyTagNumber(token); });
}

QM_EXPORT int32_t QMAPI GetAllTokens(char* lpBuf, int32_t iLen) {
    return qmprep::RunExport(0, [&] { return qmprep::ListTags(lpBuf, iLen); });
}

QM_EXPORT int32_t QMAPI StripThisTag(char* buffer, int32_t state, const char* tagTail) {
    // Hands over the caller's state as the first value, where the neighbouring exports give a
    // constant.
    return qmprep::RunExport(state, [&] { return qmprep::StripThisTag(buffer, state, tagTail); });
}

QM_EXPORT int32_t QMAPI StripTags(char* buffer) {
    return qmprep::RunExport(0, [&] {
        qmprep::StripTags(buffer);
        // A fixed 0: the caller cannot learn from it whether the buffer changed.
        return 0;
    });
}

QM_EXPORT int32_t QMAPI RemoveTagLeaveText(char* buffer, const char* tag) {
    return qmprep::RunExport(0, [&] {
        qmprep::RemoveTagLeaveText(buffer, tag);
        return 0;
    });
}

QM_EXPORT int32_t QMAPI StripTagsAndNormalize(char* buffer, int32_t size, int32_t xml) {
    // The xml value goes on as an integer, not reduced to true or false; ReadTaggedField, for one,
    // passes -1.
    return qmprep::RunExport(0, [&] { return qmprep::StripTagsAndNormalize(buffer, size, xml); });
}

QM_EXPORT void QMAPI ConvertXMLEntities(char* buffer, int32_t start) {
    qmprep::RunExport([&] { qmprep::ConvertXMLEntities(buffer, start); });
}

QM_EXPORT int32_t QMAPI CreateXMLEntities(char* lpBuf, int32_t iSize, int32_t bHex14ToBRK, int32_t bLeaveTags) {
    // The two switches arrive as integers, and any nonzero value turns them on.
    return qmprep::RunExport(
        0, [&] { return qmprep::CreateXMLEntities(lpBuf, iSize, bHex14ToBRK != 0, bLeaveTags != 0); });
}

QM_EXPORT int32_t QMAPI HasTextOrDigits(const char* text) {
    return qmprep::RunExport(0, [&] { return qmprep::HasTextOrDigits(text); });
}

QM_EXPORT int32_t QMAPI TrimWS(char* text) {
    return qmprep::RunExport(0, [&] {
        qmprep::TrimWS(text);
        return 0;
    });
}

QM_EXPORT char* QMAPI GetWord(char* text, char* out, const char* openTag, const char* closeTag, const char* stopTag,
                              int32_t maxLen, int32_t flatten, int32_t joinLines) {
    // The cast gives the first value the type char*, matching what GetWord returns; a bare nullptr
    // would have a type of its own. The result points into the caller's text, just after the
    // closing tag, so it lasts no longer than that text. The out buffer needs maxLen + 1 bytes.
    return qmprep::RunExport(static_cast<char*>(nullptr), [&] {
        return qmprep::GetWord(text, out, openTag, closeTag, stopTag, maxLen, flatten != 0, joinLines != 0);
    });
}

QM_EXPORT int32_t QMAPI ProcCopySection(const char* pathFrom, const char* pathTo) {
    // CopySection gives 0 for success and -1 for failure, so 0 must not be read as "nothing done"
    // here.
    return qmprep::RunExport(-1, [&] { return qmprep::CopySection(pathFrom, pathTo); });
}

QM_EXPORT int32_t QMAPI ProcGetFileHdrText(const char* lpcPath, const char* lpcTag, char* lpBuf, int32_t lBufSiz) {
    // Only the first three characters of the tag name are used, and the buffer size includes the
    // terminator. The result is 1 only when some text remains after tags and outer blanks are
    // removed.
    return qmprep::RunExport(0, [&] { return qmprep::ReadFileHeadField(lpcPath, lpcTag, lpBuf, lBufSiz); });
}
