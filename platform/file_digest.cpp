/*
 * Computes a file's SHA-256 as lower-case hex, feeding it to OpenSSL in chunks so that memory use
 * does not grow with the file; a step that fails gives nothing, and the two wrappers release the
 * stream and the context on every return.
 */
#include "platform/file_digest.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

#include "platform/paths.h"

namespace win {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

struct DigestContext {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    ~DigestContext() { EVP_MD_CTX_free(context); }
};

struct File {
    std::FILE* stream;
    ~File() {
        // fclose must not be given a null stream.
        if (stream != nullptr) std::fclose(stream);
    }
};

std::string Hex(const unsigned char* bytes, unsigned int size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        // The high half goes first: 0xAF gives "af".
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0xF];
    }
    return out;
}

}  // namespace

std::optional<std::string> FileSha256(std::string_view winPath) {
    const File file{std::fopen(HostPath(winPath).c_str(), "rb")};
    DigestContext digest;
    if (file.stream == nullptr || digest.context == nullptr ||
        EVP_DigestInit_ex(digest.context, EVP_sha256(), nullptr) != 1)
        return std::nullopt;
    auto buffer = std::make_unique<unsigned char[]>(kChunk);
    for (std::size_t n; (n = std::fread(buffer.get(), 1, kChunk, file.stream)) > 0;)
        if (EVP_DigestUpdate(digest.context, buffer.get(), n) != 1) return std::nullopt;
    // fread gives 0 at the end and on an error alike; without this check a file read halfway would
    // pass for a whole one.
    if (std::ferror(file.stream) != 0) return std::nullopt;
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(digest.context, out, &size) != 1) return std::nullopt;
    return Hex(out, size);
}

}  // namespace win
