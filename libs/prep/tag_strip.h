#pragma once
// Removal of tags, revision spans and white space from tagged text, in place in the
// caller's buffer.
#include <cstdint>
#include <mutex>

namespace qmprep {

// Removes each span from an opening tag ending in `tail` (the tag name and ">", such as
// "DEL>") through its closing tag, with the text between; a closing tag without an
// opening tag goes alone, an opening tag without a closing tag cuts the text at its "<".
// The state after the text: 1 a removal still open, 0 closed, `state` when the tail never
// occurs.
int32_t StripThisTag(char* text, int32_t state, const char* tail);

// Removes the deletion spans, then every known tag (keeping the text between tags);
// unknown tags and stray brackets stay.
void StripTags(char* text);

// Removes every opening and closing tag whose name begins with `name`, keeping its text.
void RemoveTagLeaveText(char* text, const char* name);

// StripTags, then the entities: the SGML form decodes all of them (result 1), the XML form
// decodes all but "&amp;", "&lt;" and "&gt;" and encodes again (the result of
// CreateXMLEntities). `xml` -1 takes the library's XML-form flag (read from USEXMLFORMAT
// on the first such call). 0 for a null text or a size below 1.
int32_t StripTagsAndNormalize(char* text, int32_t size, int32_t xml);

// The settings StripTagsAndNormalize keeps once read: CONVERTHEX14FORXML (-1 until read)
// and whether it has read USEXMLFORMAT.
struct NormalizeCache {
    int32_t convertBreaks = -1;
    bool xmlFormRead = false;
    std::mutex mutex;  // loader threads normalize beside the user-interface thread
};
NormalizeCache& NormalizeSettings();

// 1 when the text holds an ASCII letter or digit, else 0.
int32_t HasTextOrDigits(const char* text);

// Removes line-break markers, line feeds, blanks and tabs from both ends of the text.
void TrimWS(char* text);

}  // namespace qmprep
