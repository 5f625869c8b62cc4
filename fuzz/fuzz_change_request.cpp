// Change request documents of any bytes read back into the request: nothing read is longer
// than the document, and what the system information names is one of the known kinds.
#include <cstdint>
#include <string>

#include "explorer/support/ChangeRequest.h"
#include "fuzz/scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Support::ChangeRequestFields fields;
    Support::ChangeRequestReadBack readBack;
    int typeChanges = 0;
    Support::Read1620(text, fields, readBack, [&](int) { ++typeChanges; });
    for (const std::string* part :
         {&fields.title, &fields.description, &fields.recommendation, &fields.steps, &fields.os, &fields.version,
          &fields.defaultDir, &readBack.date, &readBack.reportedFrom, &readBack.sysInfo})
        if (part->size() > text.size() && *part != "Unknown") qmfuzz::Finding("a part longer than the document", text);
    if (!fields.installation.empty() && fields.installation != "Local" && fields.installation != "Network" &&
        fields.installation != "Workstation")
        qmfuzz::Finding("an installation kind of no known name", text);
    if (fields.requestType < 0 || fields.requestType > 2 || typeChanges > 2)
        qmfuzz::Finding("a request type out of range", text);
    return 0;
}
