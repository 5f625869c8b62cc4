/*
 * Brings the printer list and default printer in WIN.INI into line with the host's print system.
 * UpdatePrinterProfile gets the queues from the set source or else from CUPS, merges them with the
 * [devices] entries and makes sure the PDF printer is listed. It writes the list first, if it
 * changed, and then a default chosen from it; DefaultPrinterName only reads that stored choice.
 * The source is shared and guarded by a mutex.
 */
#include "platform/printers.h"

#include <cups/cups.h>

#include <cstdlib>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/cp1252.h"
#include "platform/profile.h"

namespace win {

namespace {

constexpr const char* kDevices = "devices";
constexpr const char* kWindows = "windows";
constexpr const char* kProfile = "WIN.INI";
constexpr DWORD kListSize = 65536;

std::mutex& SourceLock() {
    static std::mutex lock;
    return lock;
}

PrinterSource& Source() {
    static PrinterSource source;
    return source;
}

std::optional<HostPrinters> InstalledPrinters() {
    PrinterSource source;
    {
        // The source is copied under the lock and called after it is released, so a slow source
        // does not block SetPrinterSource and may even call it.
        std::lock_guard<std::mutex> guard(SourceLock());
        source = Source();
    }
    return source ? source() : CupsPrinters();
}

// A printer entry of [devices]: the key and its value "driver,port".
using Entry = std::pair<std::string, std::string>;

std::string ProfileValue(const char* section, const std::string& key) {
    std::string buffer(kListSize, '\0');
    DWORD n = GetProfileString(section, key.c_str(), "", buffer.data(), kListSize);
    return buffer.substr(0, n);
}

std::vector<Entry> ProfileDevices() {
    std::string buffer(kListSize, '\0');
    // A null key asks for the section's key names, each ending in a zero: "A\0B\0" is read at
    // offsets 0 and 2. Each value is then fetched by its own call.
    DWORD n = GetProfileString(kDevices, nullptr, "", buffer.data(), kListSize);
    std::vector<Entry> entries;
    for (std::size_t at = 0; at < n;) {
        std::string key(buffer.c_str() + at);
        if (key.empty()) break;
        at += key.size() + 1;
        entries.emplace_back(key, ProfileValue(kDevices, key));
    }
    return entries;
}

// A queue name that an INI key can hold: no "=", no leading "[" or ";", no line breaks.
bool UsableKey(std::string_view name) {
    return !name.empty() && name.find_first_of("=\r\n") == std::string_view::npos && name.front() != '[' &&
           name.front() != ';';
}

bool Listed(const std::vector<Entry>& entries, std::string_view name) {
    for (const Entry& e : entries)
        if (EqualNoCase(e.first, name)) return true;
    return false;
}

std::string DeviceValue(const char* port) { return std::string(kPrinterDriver) + "," + port; }

std::vector<Entry> QueueEntries(const HostPrinters& queues) {
    std::vector<Entry> entries;
    // Of queues whose names differ only in case, the first is kept, as later ones are already
    // listed.
    for (const HostPrinter& q : queues)
        if (UsableKey(q.name) && !Listed(entries, q.name)) entries.emplace_back(q.name, DeviceValue(kCupsPrinterPort));
    return entries;
}

// The print system's queues, then every listed printer that is not one of its queues (a
// printer the user added with a port of its own, the PDF printer), in their listed order.
std::vector<Entry> MergedEntries(const HostPrinters& queues, const std::vector<Entry>& listed) {
    std::vector<Entry> entries = QueueEntries(queues);
    const std::string queuePort = DeviceValue(kCupsPrinterPort);
    // An entry with the CUPS port came from the print system, so one that matches no current queue
    // belongs to a queue that is gone and is dropped. Entries with other ports stay unless a queue
    // has the same name.
    for (const Entry& e : listed)
        if (!EqualNoCase(e.second, queuePort) && !Listed(entries, e.first)) entries.push_back(e);
    return entries;
}

bool WriteDevices(const std::vector<Entry>& entries) {
    std::string lines;
    // The section is passed as "key=value" texts, each ending in a zero, with one more zero
    // closing the list.
    for (const auto& [key, value] : entries) lines += key + "=" + value + '\0';
    lines += '\0';
    return WritePrivateProfileSection(kDevices, lines.c_str(), kProfile) != FALSE;
}

// The default printer: the print system's, else the profile's while listed, else the PDF
// printer. `device` is the present [windows] device ("name,driver,port").
std::string ChosenDefault(const std::optional<HostPrinters>& queues, const std::vector<Entry>& entries,
                          const std::string& device) {
    // A default queue whose name cannot be an INI key is not in the list and is passed over.
    // Without an answer from the print system the profile's choice is tried directly.
    if (queues)
        for (const HostPrinter& q : *queues)
            if (q.isDefault && Listed(entries, q.name)) return q.name;
    // "Office,driver,port" gives "Office"; without a comma find returns npos and the whole text is
    // taken.
    std::string current = device.substr(0, device.find(','));
    return Listed(entries, current) ? current : std::string(kPdfPrinterName);
}

bool WriteDefault(const std::string& name, const std::vector<Entry>& entries, const std::string& device) {
    for (const auto& [key, value] : entries) {
        if (!EqualNoCase(key, name)) continue;
        std::string chosen = key + "," + value;
        // An unchanged device is not written again and counts as success; a name that is not in
        // the list gives false.
        if (chosen == device) return true;
        return WriteProfileString(kWindows, "device", chosen.c_str()) != FALSE;
    }
    return false;
}

}  // namespace

PrinterSource SetPrinterSource(PrinterSource source) {
    std::lock_guard<std::mutex> guard(SourceLock());
    // The previous source is handed back so that the caller can restore it.
    return std::exchange(Source(), std::move(source));
}

std::optional<HostPrinters> CupsPrinters() {
    const char* setting = std::getenv("QM_CUPS");
    if (setting != nullptr && EqualNoCase(setting, "off")) return std::nullopt;
    cups_dest_t* dests = nullptr;
    int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    // A count of 0 can mean no printers or a failed request; the last status tells them apart. The
    // difference matters: an empty list removes the old queue entries, while nullopt leaves the
    // listed printers alone.
    if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) return std::nullopt;
    HostPrinters printers;
    // Instances are further option sets saved for the same queue, so only the plain destination is
    // taken. The names are converted to strings before the array is freed.
    for (int i = 0; i < count; ++i)
        if (dests[i].instance == nullptr) printers.push_back({Utf8ToCp1252(dests[i].name), dests[i].is_default != 0});
    cupsFreeDests(count, dests);
    return printers;
}

bool UpdatePrinterProfile() {
    std::optional<HostPrinters> queues = InstalledPrinters();
    const std::vector<Entry> listed = ProfileDevices();
    std::vector<Entry> entries = queues ? MergedEntries(*queues, listed) : listed;
    if (!Listed(entries, kPdfPrinterName)) entries.emplace_back(kPdfPrinterName, DeviceValue(kPdfPrinterPort));
    // The comparison covers order as well as content, so a changed order is also written. If the
    // write fails, the default is left as it was.
    if (entries != listed && !WriteDevices(entries)) return false;
    const std::string device = ProfileValue(kWindows, "device");
    return WriteDefault(ChosenDefault(queues, entries, device), entries, device);
}

std::string DefaultPrinterName() {
    const std::string device = ProfileValue(kWindows, "device");
    return device.substr(0, device.find(','));
}

}  // namespace win
