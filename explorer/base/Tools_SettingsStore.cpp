/*
 * Keeps the settings in the registry by two routes. Single values are read, written and deleted
 * through the Quillmark library, while whole sections and batches ask that library only for the
 * section's key path and then work on the registry through the platform calls. A save, replacement
 * or batch that fails raises an error, but a failed read gives the default or no table.
 * GetKeyValue stands apart: it takes a root and a path from its caller and does not use the
 * library.
 */
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/Tools_SettingsBatch.h"

#include <sstream>

#include "explorer/base/Lib.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "platform/registry_batch.h"
#include "platform/vb_error.h"

namespace Tools {

namespace QM = ExternalPrograms_Quillmark;
namespace W = ExternalPrograms_Windows;

namespace {

constexpr std::int16_t kLevel = 4;
constexpr const char* kApp = "FrontEnd";
constexpr std::int32_t kReadChars = 512;
constexpr std::int32_t kFolderChars = 100;
constexpr std::int32_t kKeyValueChars = 1024;
// Shorter section and key names line up as columns in the trace; a longer one is shown whole and
// pushes the rest of its line to the right.
constexpr std::int16_t kPadWidth = 15;

void Data(const std::string& text) { DebugTrace::TraceMsg(kLevel, text, DebugTrace::DATA); }

std::string Padded(const std::string& text) { return SpacePadRight(text, kPadWidth); }

std::string Cleaned(const std::string& buffer) { return Print::MyTrim(buffer, 0, 0, 0); }

}  // namespace

SettingValue::SettingValue(double number) {
    std::ostringstream out;
    // With 15 significant digits 0.1 is stored as "0.1"; 17 digits would give
    // "0.10000000000000001". The stream's default format also drops trailing zeros, so 2.0 is
    // stored as "2".
    out.precision(15);
    out << number;
    text_ = out.str();
}

void QMSaveSetting(const std::string&, const std::string& section, const std::string& key, const SettingValue& value) {
    DebugTrace::TraceScope scope(kLevel, "Tools:Sub QMSaveSetting");
    const std::string& text = value.Text();
    if (QM::WriteRegistryString_ZZ(kApp, section, key, text) == 0)
        vb::Err().Raise(vb::vbObjectError + 10, "Tools.QMSaveSetting", "Could not save Registry Setting");
    Data("Reg SET+:  " + Padded(section) + "  - " + Padded(key) + "  - " + text);
}

std::string QMGetSetting(const std::string&, const std::string& section, const std::string& key,
                         const SettingValue& defaultValue) {
    DebugTrace::TraceScope scope(kLevel, "Tools:Function QMGetSetting");
    std::string buffer(kReadChars, '\0');
    const std::string head = Padded(section) + "  - " + Padded(key) + "  - ";
    // The library's answer alone decides between the stored value and the default. An answer other
    // than 0 with a blank buffer returns an empty text, not the default.
    if (QM::ReadRegistryString_ZZ(kApp, section, key, buffer, kReadChars) != 0) {
        std::string result = Cleaned(buffer);
        Data("REG GET :  " + head + result);
        return result;
    }
    const std::string& result = defaultValue.Text();
    if (result.empty()) Data("REG GET-:  " + head + "(Return EMPTY String)");
    else Data("REG GET-:  " + head + "(Return DEFAULT String): " + result);
    return result;
}

void QMDeleteSetting(const std::string&, const std::string& section, const std::string& key) {
    DebugTrace::TraceScope scope(kLevel, "Tools:Sub QMDeleteSetting");
    // The empty key widens the deletion to the whole section, so a caller that computes its key
    // must rule out an empty one when it means a single value.
    if (!key.empty()) {
        QM::DeleteRegistryValue_ZZ(kApp, section, key);
        Data("Reg DELETE KEY:  Section: " + Padded(section) + "  - Key: " + Padded(key));
    } else {
        QM::DeleteRegistryFolder_ZZ(kApp, section);
        Data("Reg DELETE SECTION:  Section: " + Padded(section));
    }
}

namespace {

// The key path of the section below HKEY_CURRENT_USER; empty when the library says no.
std::string SectionKeyPath(const std::string& section) {
    std::string buffer(kFolderChars, '\0');
    std::int32_t length = kFolderChars;
    std::int32_t answer = QM::QMRegFolder_ZZ(kApp, section, buffer, length);
    // The library reports the length it needs through this variable. If it sets 140, the first
    // answer is dropped, the buffer grows to 140 characters and the call is made again; up to 100
    // the first answer stands.
    if (length > kFolderChars) {
        buffer.assign(length, '\0');
        answer = QM::QMRegFolder_ZZ(kApp, section, buffer, length);
    }
    return answer == 1 ? Cleaned(buffer) : std::string();
}

std::optional<SettingsTable> ReadSection(const std::string& section) {
    const std::string keyPath = SectionKeyPath(section);
    if (keyPath.empty()) return std::nullopt;
    std::int32_t count = 0, longestName = 0, longestData = 0;
    // The three figures size everything below: count gives the rows, the two lengths the buffers.
    // A section without values gives no table, just as a failed query does.
    if (QM::QueryRegistryKeyInfo_ZZ(kApp, section, count, longestName, longestData) == 0 || count < 1)
        return std::nullopt;
    // One character more than the longest name and the longest data leaves room for the
    // terminator.
    std::string name(longestName + 1, '\0');
    std::string data(longestData + 1, '\0');
    SettingsTable table(count);
    win::HKEY key = 0;
    if (W::RegOpenKeyEx_ZZ(win::HKEY_CURRENT_USER, keyPath, 0, win::KEY_READ, key) != 0) return std::nullopt;
    for (std::int32_t index = 0; index < count; ++index) {
        // RegEnumValue replaces both lengths by the sizes of the value it returned, so they are
        // set back to the full buffer sizes on every pass. Otherwise a short value would make the
        // next longer one fail for lack of room.
        std::int32_t nameLength = longestName + 1;
        std::int32_t dataLength = longestData + 1;
        std::int32_t type = 0;
        // A value that fails to read or is not REG_SZ is passed over without closing the gap: its
        // row stays as two empty texts, and row numbers keep matching the registry's indexes.
        if (W::RegEnumValue_ZZ(key, index, name, nameLength, 0, type, data, dataLength) == 0 &&
            type == static_cast<std::int32_t>(win::REG_SZ)) {
            table[index] = {Cleaned(name), Cleaned(data)};
            Data("");
            Data("REG GET ALL:  Key:  " + table[index][0]);
            Data("REG GET ALL:  Data: " + table[index][1]);
        }
    }
    W::RegCloseKey_ZZ(key);
    return table;
}

}  // namespace

void QMReplaceSection(const std::string& section, const SettingsTable& rows) {
    DebugTrace::TraceScope scope(kLevel, "Tools:Sub QMReplaceSection");
    const std::string keyPath = SectionKeyPath(section);
    std::vector<std::pair<std::string, std::string>> values;
    for (const auto& row : rows) values.emplace_back(row[0], row[1]);
    // Without a key path the replacement is not attempted, so the error leaves the section as it
    // was.
    if (keyPath.empty() || win::RegReplaceKey(win::HKEY_CURRENT_USER, keyPath.c_str(), values) != win::ERROR_SUCCESS)
        vb::Err().Raise(vb::vbObjectError + 10, "Tools.QMReplaceSection", "Could not save Registry Setting");
    for (const auto& row : rows) Data("Reg SET+:  " + Padded(section) + "  - " + Padded(row[0]) + "  - " + row[1]);
}

void QMWriteSettings(const std::vector<SettingChange>& changes) {
    DebugTrace::TraceScope scope(kLevel, "Tools:Sub QMWriteSettings");
    std::vector<win::RegBatchStep> steps;
    for (const SettingChange& change : changes) {
        // Every path is looked up before anything is written. If the third of five changes has no
        // path, the error is raised while the first two are still unmade.
        const std::string keyPath = SectionKeyPath(change.section);
        if (keyPath.empty())
            vb::Err().Raise(vb::vbObjectError + 10, "Tools.QMWriteSettings", "Could not save Registry Setting");
        steps.push_back(
            {keyPath, change.key, change.value ? std::optional<std::string>(change.value->Text()) : std::nullopt});
    }
    if (win::RegWriteBatch(win::HKEY_CURRENT_USER, steps) != win::ERROR_SUCCESS)
        vb::Err().Raise(vb::vbObjectError + 10, "Tools.QMWriteSettings", "Could not save Registry Setting");
    // The changes are traced only after the batch has succeeded, so a failed batch leaves no SET
    // or DELETE lines for changes that were not made.
    for (const SettingChange& change : changes) {
        if (change.value)
            Data("Reg SET+:  " + Padded(change.section) + "  - " + Padded(change.key) + "  - " + change.value->Text());
        else Data("Reg DELETE SECTION:  Section: " + Padded(change.section));
    }
}

std::optional<SettingsTable> QMGetAllSettings(const std::string&, const std::string& section) {
    DebugTrace::TraceScope scope(kLevel, "Tools:Function QMGetAllSettings");
    Data(std::string("REG GET ALL:  App:      ") + kApp);
    Data("REG GET ALL:  Section:  " + section);
    // Only a vb::Error is turned into the result without a table; other exceptions pass on to the
    // caller. The error is copied into vb::Err() before Lib::MyErr is called.
    try {
        return ReadSection(section);
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while attempting to read Quillmark " + section + " registry settings");
        return std::nullopt;
    }
}

std::string SpacePadRight(const std::string& text, std::int16_t width) {
    // This runs while the store's own trace lines are being put together, and it traces itself at
    // level 9 instead of their level 4.
    DebugTrace::TraceScope scope(9, "Tools:Function SpacePadRight");
    // The size is made signed for the comparison, so a negative width returns the text unchanged.
    // Past this test the difference below is positive: "Font" at width 15 gets 11 blanks.
    if (static_cast<std::int32_t>(text.size()) >= width) return text;
    return text + std::string(width - text.size(), ' ');
}

namespace {

// The text of a queried value: size counts a closing NUL when there is one.
std::string QueriedText(const std::string& buffer, std::int32_t size) {
    // Registry text may be stored with or without its terminator: "Font" is kept as 4 characters
    // whether the size says 5 or 4. A size of 0 has to leave first, since the next line looks at
    // the byte before the end.
    if (size <= 0) return {};
    const std::size_t kept = buffer[size - 1] == '\0' ? size - 1 : size;
    return buffer.substr(0, kept);
}

}  // namespace

bool GetKeyValue(std::int32_t root, const std::string& keyPath, const std::string& valueName, std::string& value) {
    DebugTrace::TraceScope scope(kLevel, "Tools:Function GetKeyValue");
    win::HKEY key = 0;
    std::string buffer(kKeyValueChars, '\0');
    std::int32_t size = kKeyValueChars;
    std::int32_t type = 0;
    // The query runs only when the key was opened, since && stops at the first failure.
    bool read = W::RegOpenKeyEx_ZZ(root, keyPath, 0, win::KEY_READ, key) == 0 &&
                W::RegQueryValueEx_ZZ(key, valueName, 0, type, buffer, size) == 0;
    if (!read) {
        value.clear();
    } else if (type == static_cast<std::int32_t>(win::REG_SZ)) {
        value = QueriedText(buffer, size);
    } else if (type == static_cast<std::int32_t>(win::REG_DWORD) && size >= 4) {
        std::uint32_t number = 0;
        // A REG_DWORD lies with its lowest byte first, so the loop starts at byte 3: the bytes 2C
        // 01 00 00 give 0x12C, shown as "300". The cast to unsigned char keeps a byte of 0x80 or
        // more from being extended with sign bits.
        for (int byte = 3; byte >= 0; --byte) number = number << 8 | static_cast<unsigned char>(buffer[byte]);
        value = std::to_string(number);
    }
    W::RegCloseKey_ZZ(key);
    return read;
}

}  // namespace Tools
