// vCard files of any bytes: the reader ends, every entry has an address and a name without
// a line break, and every fault names a line of the input.
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/scratch.h"
#include "platform/vcard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const win::vcard::Book book = win::vcard::ParseCards(text, "cards.vcf");
    for (const win::vcard::Entry& entry : book.entries) {
        if (entry.address.empty() || entry.name.empty()) qmfuzz::Finding("an entry without a name or address", text);
        if ((entry.name + entry.address).find_first_of("\r\n") != std::string::npos)
            qmfuzz::Finding("a line break in an entry", text);
    }
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') +
                                                std::count(text.begin(), text.end(), '\r') + 1);
    for (const win::vcard::Fault& fault : book.faults)
        if (fault.line == 0 || fault.line > lines) qmfuzz::Finding("a fault on no line of the input", text);
    return 0;
}
