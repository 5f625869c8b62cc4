#include "platform/gdi/cups_queue.h"

#include <cups/cups.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/gdi/print_job.h"

namespace win::gdi {

namespace {

// How long a connection to the printer may take before the job fails.
constexpr int kConnectMs = 5000;
// How long a job waits for a busy printer to take it, and how often it asks again.
constexpr int kBusyWaitMs = 60000;
constexpr int kBusyRetryMs = 100;

bool CupsOff() {
    const char* setting = std::getenv("QM_CUPS");
    return setting != nullptr && EqualNoCase(setting, "off");
}

struct DestFree {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using Dest = std::unique_ptr<cups_dest_t, DestFree>;

struct InfoFree {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
using Info = std::unique_ptr<cups_dinfo_t, InfoFree>;

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
using Http = std::unique_ptr<http_t, HttpClose>;

Http Connect(cups_dest_t* dest) {
    char resource[1024] = {};
    return Http(
        cupsConnectDest(dest, CUPS_DEST_FLAGS_NONE, kConnectMs, nullptr, resource, sizeof resource, nullptr, nullptr));
}

// The options CUPS keeps for a queue come with its destination; an IPP printer gives its
// defaults when asked.
constexpr const char* kDefaults[] = {"media", "orientation-requested", "copies", "print-color-mode"};

bool TakeDefaults(cups_dest_t* dest) {
    const Http http = Connect(dest);
    const Info info(http ? cupsCopyDestInfo(http.get(), dest) : nullptr);
    if (!info) return false;
    for (const char* name : kDefaults) {
        ipp_attribute_t* value = cupsFindDestDefault(http.get(), dest, info.get(), name);
        char text[256] = {};
        if (value != nullptr && ippAttributeString(value, text, sizeof text) > 0)
            dest->num_options = cupsAddOption(name, text, dest->num_options, &dest->options);
    }
    return true;
}

Dest FindDest(const CupsPrinter& printer) {
    if (CupsOff()) return nullptr;
    const std::string name = Cp1252ToUtf8(printer.name);
    if (printer.uri.empty()) return Dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr));
    Dest dest(cupsGetDestWithURI(name.c_str(), printer.uri.c_str()));
    if (!dest) return nullptr;
    dest->num_options = cupsAddOption("printer-uri-supported", printer.uri.c_str(), dest->num_options, &dest->options);
    return TakeDefaults(dest.get()) ? std::move(dest) : nullptr;
}

struct MediaName {
    const char* prefix;
    std::int16_t paper;
};
constexpr MediaName kMedia[] = {{"na_letter", DMPAPER_LETTER}, {"na_legal", DMPAPER_LEGAL}, {"iso_a4", DMPAPER_A4},
                                {"Letter", DMPAPER_LETTER},    {"Legal", DMPAPER_LEGAL},    {"A4", DMPAPER_A4}};

std::int16_t PaperOf(const char* media) {
    for (const MediaName& m : kMedia)
        if (media != nullptr && std::strncmp(media, m.prefix, std::strlen(m.prefix)) == 0) return m.paper;
    return DMPAPER_LETTER;
}

DEVMODEA SettingsOf(const std::string& queue, const cups_dest_t& dest) {
    DEVMODEA dm{};
    std::strncpy(dm.dmDeviceName, queue.c_str(), CCHDEVICENAME - 1);
    dm.dmSpecVersion = dm.dmDriverVersion = 0x0401;
    dm.dmSize = sizeof(DEVMODEA);
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_COLOR;
    const auto option = [&](const char* name) { return cupsGetOption(name, dest.num_options, dest.options); };
    dm.dmPaperSize = PaperOf(option("media"));
    const char* orientation = option("orientation-requested");
    dm.dmOrientation = orientation != nullptr && std::atoi(orientation) == 4 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    const char* copies = option("copies");
    dm.dmCopies = std::int16_t(copies != nullptr && std::atoi(copies) > 0 ? std::atoi(copies) : 1);
    const char* colour = option("print-color-mode");
    dm.dmColor = colour != nullptr && std::strcmp(colour, "monochrome") == 0 ? DMCOLOR_MONOCHROME : DMCOLOR_COLOR;
    return dm;
}

// One PDF job on its own connection to the printer (or to the CUPS server of a queue).
class CupsJob : public DocumentSink {
public:
    CupsJob(CupsPrinter printer, int copies) : printer_(std::move(printer)), copies_(copies < 1 ? 1 : copies) {
        start = [this](const std::string& name) { return Start(name); };
        write = [this](std::string_view bytes) {
            return http_ && cupsWriteRequestData(http_.get(), bytes.data(), bytes.size()) == HTTP_STATUS_CONTINUE;
        };
        finish = [this] { return Finish(); };
        cancel = [this] { Cancel(); };
    }

private:
    bool Start(const std::string& name) {
        dest_ = FindDest(printer_);
        if (dest_) http_ = Connect(dest_.get());
        if (http_) info_.reset(cupsCopyDestInfo(http_.get(), dest_.get()));
        if (!info_) return false;
        const std::string title = Cp1252ToUtf8(name);
        cups_option_t* options = nullptr;
        const int count = cupsAddOption("copies", std::to_string(copies_).c_str(), 0, &options);
        const ipp_status_t created = CreateJob(title, count, options);
        cupsFreeOptions(count, options);
        if (created != IPP_STATUS_OK || job_ <= 0) return job_ = 0, false;
        if (cupsStartDestDocument(http_.get(), dest_.get(), info_.get(), job_, title.c_str(), CUPS_FORMAT_PDF, 0,
                                  nullptr, 1) == HTTP_STATUS_CONTINUE)
            return true;
        Cancel();
        return false;
    }

    // A printer without a spooler of its own takes one job at a time and answers a new one
    // "busy" while it prints the last; as a spooler would, the job waits its turn, up to a
    // bound, instead of failing.
    ipp_status_t CreateJob(const std::string& title, int count, cups_option_t* options) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyWaitMs);
        for (;;) {
            job_ = 0;
            const ipp_status_t created =
                cupsCreateDestJob(http_.get(), dest_.get(), info_.get(), &job_, title.c_str(), count, options);
            if (created != IPP_STATUS_ERROR_BUSY || std::chrono::steady_clock::now() >= until) return created;
            std::this_thread::sleep_for(std::chrono::milliseconds(kBusyRetryMs));
        }
    }

    bool Finish() {
        if (std::exchange(job_, 0) <= 0 || !http_) return false;
        return cupsFinishDestDocument(http_.get(), dest_.get(), info_.get()) == IPP_STATUS_OK;
    }

    // The job is cancelled on a new connection while its document is still open, then
    // the document request is ended (the printer refuses it, the job being cancelled), so
    // the printer never prints the part sent.
    void Cancel() {
        const int job = std::exchange(job_, 0);
        if (job <= 0) return;
        const Http http = Connect(dest_.get());
        if (http) cupsCancelDestJob(http.get(), dest_.get(), job);
        if (http_) cupsFinishDestDocument(http_.get(), dest_.get(), info_.get());
    }

    CupsPrinter printer_;
    int copies_;
    Dest dest_;
    Http http_;
    Info info_;
    int job_ = 0;
};

}  // namespace

bool IsIppUrl(const std::string& port) {
    for (const char* scheme : {"ipp://", "ipps://", "http://", "https://"})
        if (port.size() > std::strlen(scheme) && EqualNoCase(port.substr(0, std::strlen(scheme)), scheme)) return true;
    return false;
}

std::optional<DEVMODEA> CupsQueueSettings(const CupsPrinter& printer) {
    const Dest dest = FindDest(printer);
    if (!dest) return std::nullopt;
    return SettingsOf(printer.name, *dest);
}

bool PrintCupsFile(const CupsPrinter& printer, const std::string& winPath) {
    const std::optional<std::string> bytes = ReadFileBytes(winPath);
    if (!bytes) return false;
    CupsJob job(printer, 1);
    if (!job.start(winPath.substr(winPath.find_last_of('\\') + 1))) return false;
    if (job.write(*bytes) && job.finish()) return true;
    job.cancel();
    return false;
}

std::shared_ptr<DocumentSink> MakeCupsSink(const CupsPrinter& printer, int copies) {
    return std::make_shared<CupsJob>(printer, copies);
}

}  // namespace win::gdi
