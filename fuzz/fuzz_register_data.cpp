// Register data of any bytes placed into each edition's form on a recording surface, as
// the page count measures it: the count ends, with no more pages than the data can fill.
#include <cstdint>
#include <string>

#include "fuzz/scratch.h"
#include "libs/print/register_forms.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/recording_surface.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 8192) return 0;
    qmfuzz::Root();
    static constexpr uint32_t kOptions[] = {0x100000, 0x200000, 0x400000};
    PrintFormat format{};
    format.Option = kOptions[data[0] % 3];
    format.Format = (data[0] & 0x4) ? 0x100 : 0;
    format.Type = (data[0] & 0x8) ? -1 : 1;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string drawn;
    const win::HDC dc = win::CreateSurfaceDC(win::gdi::MakeRecordingSurface(drawn));
    const qmprint::RegisterJob job{dc, 0, &format, false};
    const qmprint::RegisterForm form =
        qmprint::LoadRegisterForm(qmprint::ChooseRegisterEdition(format.Option, format.Format).form);
    const int pages = qmprint::CountRegisterPages(job, form, text, 0);
    if (pages < 1 || std::size_t(pages) > text.size() / 2 + 1) qmfuzz::Finding("page count beyond the data", text);
    win::DeleteDC(dc);
    return 0;
}
