/*
 * Keeps the library's message and web page texts in one compile-time table and hands them out by
 * id. The web texts fit together in the order 700, 705, 701: the first leaves the head open, the
 * style sheet link belongs inside it, and 701 closes it and opens a body and a div.
 */
#include "libs/prep/prep_strings.h"

#include "libs/common/string_resources.h"

namespace qmprep {
namespace {

// One table for the whole library, in ascending order of id (checked below).
constexpr qmcommon::StringResource kStrings[] = {
    {kStringWebHead,
     "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
     "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
     "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
     "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en-US\" lang=\"en-US\">\n\n<head>\n"
     "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\" />\n"
     "<meta http-equiv=\"Pragma\" content=\"no-cache\" />\n"
     "<meta http-equiv=\"Cache-Control\" content=\"no-cache\" />\n"},
    {kStringWebBody, "</head>\n<body bgcolor=\"#FFFFFF\">\n\n<div class=\"altColor\">\n"},
    {kStringWebStyleSheet, "<link rel=\"stylesheet\" type=\"text/css\" href=\"css/rvdm.css\" />\n"},
    {kStringTooManyCharacters, "Too many characters"},
};

// A new string goes where its id belongs, 710 between 705 and 720 for example; otherwise the build
// stops here.
static_assert(qmcommon::IdsAscending(kStrings), "string table ids must be unique and in ascending order");

}  // namespace

int32_t LoadPrepString(int32_t id, char* buffer, int32_t size) {
    return qmcommon::LoadString(kStrings, id, buffer, size);
}

}  // namespace qmprep
