/*
 * Finds, stores and clears a password through libsecret's synchronous calls, which block the
 * calling thread until they are done. All three functions use the same schema and the same two
 * attributes, converted the same way, so that an item stored by one is matched by the others.
 */
#include "platform/keyring.h"

#include <libsecret/secret.h>

#include "platform/cp1252.h"

namespace win::keyring {

namespace {

// The kind of item: one mail account's password.
const SecretSchema kMailSchema = {
    .name = "Quillmark.MailPassword",
    .flags = SECRET_SCHEMA_NONE,
    .attributes = {{"server", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"user", SECRET_SCHEMA_ATTRIBUTE_STRING}},
};

// The error of a call, dropped: a missing keyring is an answer, not a failure to report.
struct Failure {
    // Has to start null: GLib fills an error pointer only on failure and expects it empty before
    // the call.
    GError* error = nullptr;
    ~Failure() {
        if (error != nullptr) g_error_free(error);
    }
};

}  // namespace

std::optional<std::string> LookupMailPassword(const std::string& server, const std::string& user) {
    Failure failure;
    gchar* found =
        secret_password_lookup_sync(&kMailSchema, nullptr, &failure.error, "server", Cp1252ToUtf8(server).c_str(),
                                    "user", Cp1252ToUtf8(user).c_str(), nullptr);
    // Null means either that no password matches or that the call failed; callers cannot tell
    // which.
    if (found == nullptr) return std::nullopt;
    std::string password = Utf8ToCp1252(found);
    // The string belongs to libsecret's allocator and must go back through its own free function,
    // after the copy is made.
    secret_password_free(found);
    return password;
}

bool StoreMailPassword(const std::string& server, const std::string& user, const std::string& password) {
    Failure failure;
    // The label is for people looking through their keyring; lookups match on the attributes.
    const std::string label = "Quillmark e-mail password of " + user + " on " + server;
    return secret_password_store_sync(&kMailSchema, SECRET_COLLECTION_DEFAULT, Cp1252ToUtf8(label).c_str(),
                                      Cp1252ToUtf8(password).c_str(), nullptr, &failure.error, "server",
                                      Cp1252ToUtf8(server).c_str(), "user", Cp1252ToUtf8(user).c_str(),
                                      nullptr) == TRUE;
}

void ForgetMailPassword(const std::string& server, const std::string& user) {
    Failure failure;
    secret_password_clear_sync(&kMailSchema, nullptr, &failure.error, "server", Cp1252ToUtf8(server).c_str(), "user",
                               Cp1252ToUtf8(user).c_str(), nullptr);
}

}  // namespace win::keyring
