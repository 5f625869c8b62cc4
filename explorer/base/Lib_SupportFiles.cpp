#include "explorer/base/Lib_SupportFiles.h"

#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Sw_UserFiles.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/TraceScope.h"
#include "platform/cp1252.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace Lib {

namespace {

// Deleted for good: silent, without confirmation or error boxes.
constexpr std::int32_t kDeleteQuietly = 0x414;

// Copies the companion into the new folder and, when that worked, deletes the old one. A
// list that never had a companion has nothing to move, so no copy is tried and no box shown.
void MoveCompanion(const std::string& oldFolder, const std::string& newFolder, const std::string& name) {
    const std::string oldFile = oldFolder + "\\" + name;
    if (ExistsFile(oldFile) && Tools::XFerFiles(oldFile, newFolder, 2, 0, "") == 0)
        Tools::DeleteFiles(oldFile, kDeleteQuietly, "");
}

}  // namespace

bool MoveORXLFile(std::string oldPath, std::string newPath) {
    DebugTrace::TraceScope trace(3, "Lib:MoveORXLFile");
    oldPath = NoTrailingBackslash(oldPath);
    newPath = NoTrailingBackslash(newPath);
    try {
        if (oldPath == newPath || !ExistsFile(oldPath)) return false;
        if (Tools::XFerFiles(oldPath, newPath, 2, 0, "") != 0 || !ExistsFile(newPath)) {
            ui::ShowMessage("Error in moving Quillmark ORXL file from " + oldPath + " to " + newPath,
                            "Error Moving Initialization Files", win::MB_OK | win::MB_ICONEXCLAMATION);
            return false;
        }
        Tools::WriteSetting(Sw::kOrxlPath, newPath);
        Tools::DeleteFiles(oldPath, kDeleteQuietly, "");
        const std::string oldFolder = win::FoldCase(GetFolderFromPath(oldPath));
        const std::string newFolder = win::FoldCase(GetFolderFromPath(newPath));
        for (const char* name : {"locORXLDate.txt", "orxlOld.ref"}) MoveCompanion(oldFolder, newFolder, name);
        return true;
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        MyErr(" while moving Quillmark ORXL file from " + oldPath + " to " + newPath);
        return false;
    }
}

}  // namespace Lib
