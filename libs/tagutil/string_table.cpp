#include "libs/tagutil/string_table.h"

#include "libs/common/string_resources.h"

namespace tagutil {

namespace {

// One table for the whole library, in ascending order of id (checked below).
constexpr qmcommon::StringResource kStrings[] = {
    // File and folder functions.
    {56, "** ERROR: Opening temporary file"},
    // Section renumbering and submittal format marks.
    {57, "** ERROR: Reading Pull Table File"},
    // Supplemental reference list.
    {260, "** ERROR: No Master Reference List Exists in Master: %s."},
    {267, "** WARNING: No Supplemental Template exists.  A blank Reference List will be created."},
    // The head of an XML list: the root element (first value) with the schema of that name
    // (second value) on the system's web host, then the separator (third value).
    {270,
     "<?xml version=\"1.0\" encoding=\"windows-1252\"?>"
     "<%s xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
     " xsi:noNamespaceSchemaLocation=\"http://www.quillmark.com/qmdownloads/xml/quillmark%s.xsd\">%s"},
    {271,
     "<REF><ORG>SPONSORING ORGANIZATION NAME (SON)</ORG>%s<RID>SON X XXX</RID><RTL>(Date) and Title of Technical "
     "Reference here</RTL>%s<RID>SON Z ZZZ</RID><RTL>(Date) and Title of Technical Reference here</RTL>%s</REF>"},
    {272,
     "<REF><ORG>YET ANOTHER SPONSORING ORGANIZATION NAME (YASON)</ORG>%s<RID>YASON Y YYY</RID><RTL>(Date) and Title of "
     "Technical Reference here</RTL>%s</REF>%s"},
    {340, "** ERROR: Opening New Template File"},
    {370, "** ERROR: Opening Reference List File"},
    {372, "** ERROR: Opening Master Reference List"},
};

static_assert(qmcommon::IdsAscending(kStrings), "string table ids must be unique and in ascending order");

}  // namespace

int32_t LoadLibString(int32_t id, char* buffer, int32_t size) {
    return qmcommon::LoadString(kStrings, id, buffer, size);
}

}  // namespace tagutil
