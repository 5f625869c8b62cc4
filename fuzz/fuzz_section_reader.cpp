// Section files of any bytes opened as the editor opens them (head, body, pairing,
// repair, entity decoding), written to memory in both forms, and that output opened and
// written again: the second writing must give the same bytes. The file's bytes are opened
// as held in memory, in a folder that each input finds empty: the include files a writing
// leaves there are read by the second opening of that input alone.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/editor_world.h"

namespace {

constexpr const char* kFolder = "C:\\Fuzz";

// Opens the file's bytes and writes them to memory with a fresh head.
bool OpenAndWrite(const std::string& path, std::string_view bytes, std::string& out) {
    editor::CQMEditorDoc doc;
    if (doc.OpenBytes(path, bytes) != 1) return false;
    doc.WriteBody(out, 0, 0);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool once = [] {
        qmfuzz::EditorWorld();
        // The files written are a few input sizes: no write needs the drive totalled.
        qmfuzz::DropDriveCapacity();
        return true;
    }();
    (void)once;
    if (size == 0) return 0;
    editor::MainFrame()->options.useXmlFormat = data[0] & 1;
    editor::MainFrame()->options.convertHex14ForXml = (data[0] >> 1) & 1;
    editor::MainFrame()->options.convertBlSpaces = (data[0] >> 2) & 1;
    const std::string path = std::string(kFolder) + "\\f.sec";
    qmfuzz::HoldOnly(qmfuzz::DriveC() / "Fuzz", {});
    std::string first;
    if (!OpenAndWrite(path, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), first)) return 0;
    std::string second;
    if (!OpenAndWrite(path, first, second)) qmfuzz::Finding("written file does not open", first);
    if (second != first) qmfuzz::Finding("second writing differs", first + "\n----\n" + second);
    return 0;
}
