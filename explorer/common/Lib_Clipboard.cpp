#include "explorer/common/Lib_Clipboard.h"

#include "explorer/base/Lib.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "platform/vb_error.h"

namespace Lib {
namespace {

namespace W = ExternalPrograms_Windows;

constexpr W::Long kNameBuffer = 255;
constexpr W::Long kFileCount = -1;  // the index 0xFFFFFFFF asks for the number of files

// The name of the dropped file at that index. A name that fills the buffer is asked for
// again at its full length, so that a long name is never cut into another file's name.
std::string DroppedName(W::Long drop, W::Long index) {
    std::string buffer(static_cast<std::size_t>(kNameBuffer), '\0');
    W::Long length = W::DragQueryFile_ZZ(drop, index, buffer, kNameBuffer);
    if (length >= kNameBuffer - 1) {
        const W::Long full = W::DragQueryFile_ZZ(drop, index, nullptr, 0);
        buffer.assign(static_cast<std::size_t>(full) + 1, '\0');
        length = W::DragQueryFile_ZZ(drop, index, buffer, full + 1);
    }
    return buffer.substr(0, static_cast<std::size_t>(length));
}

bool AddClipboardFiles(win::HWND window, std::vector<std::string>& names) {
    bool found = false;
    if (W::OpenClipboard_ZZ(window) == 0) return false;
    for (W::Long format = W::EnumClipboardFormats_ZZ(0); format != 0; format = W::EnumClipboardFormats_ZZ(format)) {
        if (format != static_cast<W::Long>(win::CF_HDROP)) continue;
        const W::Long drop = W::GetClipboardData_ZZ(format);
        if (drop == 0) continue;
        const W::Long count = W::DragQueryFile_ZZ(drop, kFileCount, nullptr, 0);
        for (W::Long i = 0; i < count; ++i) names.push_back(DroppedName(drop, i));
        found = true;
    }
    return found;
}

}  // namespace

bool GetClipboardFiles(win::HWND window, std::vector<std::string>* names) {
    DebugTrace::TraceScope trace(3, "Lib:GetClipboardFiles");
    bool result = false;
    try {
        if (names != nullptr) result = AddClipboardFiles(window, *names);
        W::CloseClipboard_ZZ();
    } catch (const vb::Error& e) {
        vb::Err().SetFrom(e);
        win::CloseClipboard();
        MyErr(" while obtaining clipboard files");
        result = false;
    }
    return result;
}

}  // namespace Lib
