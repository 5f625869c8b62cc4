// Tagged text of any bytes: its tag map, the revisions executed on it (by the map and by
// depth), a replacement with and without revision marks, the outline of a section file of
// those bytes and a division specifier read from them. The tag utilities come from the
// print-preparation stand-in built beside the target.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "explorer/base/Lib_TagScan.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/sections/FileIO_Revisions.h"
#include "explorer/sections/FileIO_Search.h"
#include "explorer/sections/SectionOutline.h"
#include "explorer/sections/SectionProperties.h"
#include "fuzz/scratch.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("QM_PROGRAM_DIR", QM_FUZZ_PREP_DIR, 1);
    qmfuzz::Root();
    Startup::BuildFileTexts(Startup::Globals(), Startup::kDefaultSchemaHost);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string revised = text;
    Lib::XRevisions(revised);
    std::string mapped = text;
    Lib::CreateTagMap("", mapped);
    std::string output;
    FileIO::RemoveDeletedElements(text, output);
    for (bool marks : {false, true}) {
        Lib::ReplaceInText(text, "old", "new", true, false, marks, false);
        Lib::ReplaceInText(text, "a", "", false, true, marks, true);
    }
    qmfuzz::WriteHost(qmfuzz::DriveC() / "f.sec", text);
    std::vector<FileIO::OutlineNode> nodes;
    FileIO::ReadSectionOutline("C:\\f.sec", nodes);
    FileIO::DivisionSpecifier(text.substr(0, 2), text);
    return 0;
}
