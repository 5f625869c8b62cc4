// Test helper: stores the values 0 .. count-1 of one writer (registry_writer.h) into one
// key of HKEY_CURRENT_USER, one RegSetValueEx each.
//   registry_writer <writer id> <count>
#include "platform/tests/registry_writer.h"

#include <cstdio>
#include <cstdlib>

#include "platform/registry.h"

// Opens or creates the shared key, then stores what ItemOf yields for each n, stopping at the
// first failure. Names carry the writer id, so writers with different ids can fill the same key
// without overwriting each other. The exit code is 2 for a wrong argument count, 1 for a registry
// error and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: registry_writer <writer id> <count>\n");
        return 2;
    }
    int writer = std::atoi(argv[1]);
    int count = std::atoi(argv[2]);
    win::HKEY key = 0;
    win::LONG rc = win::RegCreateKeyEx(win::HKEY_CURRENT_USER, registry_writer::kKeyPath, 0, nullptr,
                                       win::REG_OPTION_NON_VOLATILE, win::KEY_WRITE, nullptr, &key, nullptr);
    if (rc != win::ERROR_SUCCESS) {
        std::fprintf(stderr, "cannot create the key: error %d\n", rc);
        return 1;
    }
    for (int n = 0; n < count; ++n) {
        registry_writer::Item item = registry_writer::ItemOf(writer, n);
        // The size comes from the item, terminator included: writer 2 with n = 0 stores "value
        // W2_0" as 11 bytes, while n = 5 stores none.
        rc = win::RegSetValueEx(key, item.name.c_str(), 0, item.type,
                                reinterpret_cast<const win::BYTE*>(item.bytes.data()),
                                static_cast<win::DWORD>(item.bytes.size()));
        if (rc != win::ERROR_SUCCESS) {
            std::fprintf(stderr, "write of %s failed: error %d\n", item.name.c_str(), rc);
            return 1;
        }
    }
    win::RegCloseKey(key);
    return 0;
}
