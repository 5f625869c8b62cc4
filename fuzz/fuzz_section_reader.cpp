// Section files of any bytes opened as the editor opens them (head, body, pairing,
// repair, entity decoding), written to memory in both forms, and that output opened and
// written again: the second writing must give the same bytes. Each input starts from a
// folder holding only its file: the include files a writing leaves are read by the second
// opening of that input alone.
#include <cstdint>
#include <string>

#include "fuzz/editor_world.h"

namespace {

constexpr const char* kFolder = "C:\\Fuzz";

// Opens the file and writes it to memory with a fresh head.
bool OpenAndWrite(const std::string& path, std::string& out) {
    editor::CQMEditorDoc doc;
    if (doc.OpenFile(path.c_str()) != 1) return false;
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
    qmfuzz::HoldOnly(qmfuzz::DriveC() / "Fuzz",
                     {{"f.sec", std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1)}});
    std::string first;
    if (!OpenAndWrite(path, first)) return 0;
    qmfuzz::WriteHost(qmfuzz::DriveC() / "Fuzz" / "f.sec", first);
    std::string second;
    if (!OpenAndWrite(path, second)) qmfuzz::Finding("written file does not open", first);
    if (second != first) qmfuzz::Finding("second writing differs", first + "\n----\n" + second);
    return 0;
}
