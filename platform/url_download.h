#pragma once
// The URL download service (URLDownloadToFile) on libcurl. Only https addresses are
// fetched, with the server's certificate and name checked (QM_CA_FILE names the trusted
// certificates, a PEM file, in place of the system's); redirects stay on https. The bytes
// stream into the atomic writer's temporary file beside the target, which becomes the
// target only when the transfer is whole: a failure, Cancel or a killed process leaves no
// target, and an earlier file of that name stays as it was.
#include <cstdint>
#include <functional>
#include <string>

namespace win {

// Reports the bytes received and the bytes announced (0 when unknown); false stops the
// transfer as cancelled.
using DownloadProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

enum class DownloadResult { Done, Refused, Failed, Cancelled, NotWritten };

// Whether the address is one the service fetches: it begins "https://" (case ignored).
bool IsSecureAddress(const std::string& url);

// Downloads the address into the file at that Windows path.
DownloadResult URLDownloadToFile(const std::string& url, const std::string& winPath,
                                 const DownloadProgress& progress = {});

}  // namespace win
