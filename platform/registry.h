#pragma once
// The registry: keys and values of HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, kept in the
// SQLite database $XDG_CONFIG_HOME/Quillmark/registry.db. HKEY_CLASSES_ROOT is
// HKEY_CURRENT_USER\Software\Classes. Key and value names compare after the case fold and
// keep the case they were created with. Values enumerate in the order they were created
// (an overwritten value keeps its place); subkeys enumerate in name order, as the NT
// registry keeps them. Several processes may write at once: every change is one
// transaction. The functions return a Windows error code (ERROR_SUCCESS on success).
#include <string>
#include <utility>
#include <vector>

#include "platform/last_error.h"
#include "platform/win_types.h"

namespace win {

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

constexpr DWORD KEY_QUERY_VALUE = 0x0001;
constexpr DWORD KEY_SET_VALUE = 0x0002;
constexpr DWORD KEY_CREATE_SUB_KEY = 0x0004;
constexpr DWORD KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr DWORD KEY_NOTIFY = 0x0010;
constexpr DWORD KEY_CREATE_LINK = 0x0020;
constexpr DWORD KEY_READ = 0x00020019;
constexpr DWORD KEY_WRITE = 0x00020006;
constexpr DWORD KEY_EXECUTE = KEY_READ;
constexpr DWORD KEY_ALL_ACCESS = 0x000F003F;
constexpr DWORD MAXIMUM_ALLOWED = 0x02000000;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_OPTION_VOLATILE = 1;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// RegOpenKeyEx: opens a key below an open key (an empty or null path opens the key itself
// anew) with the access asked for; ERROR_FILE_NOT_FOUND when it does not exist.
LONG RegOpenKeyEx(HKEY key, const char* subKey, DWORD options, DWORD samDesired, HKEY* result);

// RegOpenKey: RegOpenKeyEx with full access; an empty or null path hands back the key given.
LONG RegOpenKey(HKEY key, const char* subKey, HKEY* result);

// RegCreateKeyEx: opens the key, creating it and any missing keys above it first;
// `disposition` (may be null) tells REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY. Class,
// options and security are accepted and ignored: every key is non-volatile.
LONG RegCreateKeyEx(HKEY key, const char* subKey, DWORD reserved, char* keyClass, DWORD options, DWORD samDesired,
                    const void* security, HKEY* result, DWORD* disposition);

// RegCreateKey: RegCreateKeyEx with full access; an empty or null path hands back the key given.
LONG RegCreateKey(HKEY key, const char* subKey, HKEY* result);

// RegCloseKey: closes an open key; closing a predefined root succeeds and does nothing.
LONG RegCloseKey(HKEY key);

// RegQueryValueEx: a value's type and bytes (a null or empty name is the key's default
// value). With `data` null only the size is given; a buffer too small gives ERROR_MORE_DATA
// and the size needed in `*cbData`, the buffer left as it was.
LONG RegQueryValueEx(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* cbData);

// RegSetValueEx: stores exactly `cbData` bytes of `data` with the type given, creating the
// value at the end of the key's value list or overwriting it in its place.
LONG RegSetValueEx(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data, DWORD cbData);

// RegEnumValue: the value at `index` in creation order. `*cchName` is the name buffer's size
// in characters and receives the name's length without terminator; ERROR_MORE_DATA when the
// name or the data does not fit (the data size needed goes to `*cbData`), ERROR_NO_MORE_ITEMS
// past the last value.
LONG RegEnumValue(HKEY key, DWORD index, char* name, DWORD* cchName, DWORD* reserved, DWORD* type, BYTE* data,
                  DWORD* cbData);

// RegEnumKeyEx: the subkey at `index` in name order, with the buffer rules of RegEnumValue.
// Keys carry no class and no write time here: the class comes back empty, the time zero.
LONG RegEnumKeyEx(HKEY key, DWORD index, char* name, DWORD* cchName, DWORD* reserved, char* keyClass, DWORD* cchClass,
                  FILETIME* lastWriteTime);

// RegEnumKey: RegEnumKeyEx with the buffer size given by value.
LONG RegEnumKey(HKEY key, DWORD index, char* name, DWORD cchName);

// RegQueryInfoKey: counts and longest lengths of a key's subkeys and values (name lengths in
// characters without terminator, data in bytes). Every output may be null; class, security
// descriptor size and write time come back empty or zero.
LONG RegQueryInfoKey(HKEY key, char* keyClass, DWORD* cchClass, DWORD* reserved, DWORD* subKeys, DWORD* maxSubKeyLen,
                     DWORD* maxClassLen, DWORD* values, DWORD* maxValueNameLen, DWORD* maxValueLen,
                     DWORD* securityDescriptor, FILETIME* lastWriteTime);

// RegDeleteValue: removes one value (null or empty name: the default value).
LONG RegDeleteValue(HKEY key, const char* name);

// RegDeleteKey: removes a key that has no subkeys, as NT does (ERROR_ACCESS_DENIED when it
// has some); an empty path removes the open key itself.
LONG RegDeleteKey(HKEY key, const char* subKey);

// SHDeleteKey: removes a key with all keys and values below it.
LONG SHDeleteKey(HKEY key, const char* subKey);

// RegDeleteTree and RegSetValueEx under one transacted key (RegCreateKeyTransacted): the
// key a path names is replaced by one holding exactly these REG_SZ values, in this order;
// a failure leaves the old key whole.
LONG RegReplaceKey(HKEY key, const char* subKey, const std::vector<std::pair<std::string, std::string>>& textValues);

// Our own, for callers that keep what they read: a count that moves on with every change
// committed to the registry since it was last taken, by this process or by another one
// writing the same database, and when another database comes in use. While it stays the
// same, every value reads as it did.
unsigned long long RegChangeCount();

}  // namespace win
