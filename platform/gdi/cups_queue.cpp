#include "platform/gdi/cups_queue.h"

#include <cups/cups.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/cp1252.h"
#include "platform/gdi/print_job.h"
#include "platform/paths.h"

namespace win::gdi {

namespace {

bool CupsOff() {
    const char* setting = std::getenv("QM_CUPS");
    return setting != nullptr && EqualNoCase(setting, "off");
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

class CupsJob : public DocumentSink {
public:
    CupsJob(std::string queue, int copies) : queue_(Cp1252ToUtf8(queue)), copies_(copies < 1 ? 1 : copies) {
        start = [this](const std::string& name) { return Start(name); };
        write = [](std::string_view bytes) {
            return cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) == HTTP_STATUS_CONTINUE;
        };
        finish = [this] { return std::exchange(job_, 0) > 0 && cupsFinishDocument(CUPS_HTTP_DEFAULT, queue_.c_str()) == IPP_STATUS_OK; };
        cancel = [this] { Cancel(); };
    }

private:
    bool Start(const std::string& name) {
        if (CupsOff()) return false;
        const std::string title = Cp1252ToUtf8(name);
        cups_option_t* options = nullptr;
        const int count = cupsAddOption("copies", std::to_string(copies_).c_str(), 0, &options);
        job_ = cupsCreateJob(CUPS_HTTP_DEFAULT, queue_.c_str(), title.c_str(), count, options);
        cupsFreeOptions(count, options);
        if (job_ <= 0) return job_ = 0, false;
        if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue_.c_str(), job_, title.c_str(), CUPS_FORMAT_PDF, 1) ==
            HTTP_STATUS_CONTINUE)
            return true;
        Cancel();
        return false;
    }

    // The document request is ended first, so the cancel goes on a quiet connection.
    void Cancel() {
        const int job = std::exchange(job_, 0);
        if (job <= 0) return;
        cupsFinishDocument(CUPS_HTTP_DEFAULT, queue_.c_str());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue_.c_str(), job, 0);
    }

    std::string queue_;
    int copies_;
    int job_ = 0;
};

}  // namespace

std::optional<DEVMODEA> CupsQueueSettings(const std::string& queue) {
    if (CupsOff()) return std::nullopt;
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, Cp1252ToUtf8(queue).c_str(), nullptr);
    if (dest == nullptr) return std::nullopt;
    const DEVMODEA settings = SettingsOf(queue, *dest);
    cupsFreeDests(1, dest);
    return settings;
}

bool PrintCupsFile(const std::string& queue, const std::string& winPath) {
    if (CupsOff()) return false;
    const std::string host = HostPath(winPath).string();
    const std::string title = Cp1252ToUtf8(winPath.substr(winPath.find_last_of('\\') + 1));
    return cupsPrintFile(Cp1252ToUtf8(queue).c_str(), host.c_str(), title.c_str(), 0, nullptr) > 0;
}

std::shared_ptr<DocumentSink> MakeCupsSink(const std::string& queue, int copies) {
    return std::make_shared<CupsJob>(queue, copies);
}

}  // namespace win::gdi
