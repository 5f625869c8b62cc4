// The settings store: values under HKEY_CURRENT_USER "Software\Quillmark\FrontEnd" through
// the utility library, with the store's own trace lines read back from the trace file.
#include <gtest/gtest.h>

#include "explorer/base/DebugTrace.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/tests/trace_fixture.h"
#include "platform/fault.h"
#include "platform/registry.h"
#include "platform/vb_error.h"
#include "testkit/row_name.h"

namespace {

using tracetest::Lines;

// The exact text that stands before the first trace line. Traced() searches for all of it, so a
// change to the banner's wording or width must be made here too.
const std::string kSettingsStoreBanner = "\r\n" + std::string(58, '=') +
                                         "\r\n=====================  TRACE LINES  ======================\r\n" +
                                         std::string(58, '=') + "\r\n\r\n";
// GetKeyValue takes the root as a signed 32-bit number, hence the cast of the predefined key.
const std::int32_t kCurrentUser = static_cast<std::int32_t>(win::HKEY_CURRENT_USER);
const std::string kSettingsKey = "Software\\Quillmark\\FrontEnd\\Settings";

// Tests that need stored values save them before StartTrace, so that the trace holds only the
// calls under test. They then compare Traced() with the expected lines and use Stored() to look at
// the registry without going through QMGetSetting.
class SettingsStore : public tracetest::TraceTest {
protected:
    // Traces the store's level only, so the lines of the wrappers and helpers stay out.
    void StartTrace() {
        // The settings must be in place before InitTrace is called, since they choose what is
        // captured: all the trace types, but of the levels only 04.
        WriteSettings(tracetest::kAllTypes +
                      "[ACTIVATION]\nTURN_TRACE_ON=1\n[WHAT_TRACE_LEVELS_TO_CAPTURE]\n"
                      "CAPTURE_LEVEL_04=1\n");
        ASSERT_TRUE(DebugTrace::InitTrace(false));
    }
    // The trace lines after the banner.
    std::string Traced() {
        // Tracing stops before the file is read, so whatever a test calls after Traced() leaves no
        // lines behind.
        DebugTrace::SuspendTrace();
        const std::string body = Body();
        const std::size_t at = body.find(kSettingsStoreBanner);
        // A missing banner gives a text of its own, so the comparison fails visibly instead of
        // matching an empty trace.
        return at == std::string::npos ? "<no banner>" : body.substr(at + kSettingsStoreBanner.size());
    }
    // Gives "<missing>" when GetKeyValue reports failure, which keeps an absent value apart from
    // one stored as empty text. "<unread>" would show only if the call reported success without
    // setting the value.
    static std::string Stored(const std::string& name) {
        std::string value = "<unread>";
        return Tools::GetKeyValue(kCurrentUser, kSettingsKey, name, value) ? value : "<missing>";
    }
};

// "GET-" marks a value that was not found, against "GET " for one that was. An empty default has
// its own wording in the trace.
TEST_F(SettingsStore, MissingKeyWithEmptyDefaultTracesEmptyString) {
    StartTrace();
    EXPECT_EQ(Tools::QMGetSetting("Quillmark", "Settings", "LastSearch", ""), "");
    EXPECT_EQ(Traced(), Lines({"", "BEG: Tools:Function QMGetSetting",
                               "     REG GET-:  Settings         - LastSearch       - "
                               "(Return EMPTY String)",
                               "END: Tools:Function QMGetSetting"}));
}

// The number 0 is a default like any other and not an empty one: it comes back as the text "0" and
// is traced as such.
TEST_F(SettingsStore, MissingKeyWithDefaultTracesTheDefault) {
    StartTrace();
    EXPECT_EQ(Tools::QMGetSetting("Quillmark", "Settings", "Wizards", 0), "0");
    EXPECT_EQ(Traced(), Lines({"", "BEG: Tools:Function QMGetSetting",
                               "     REG GET-:  Settings         - Wizards          - "
                               "(Return DEFAULT String): 0",
                               "END: Tools:Function QMGetSetting"}));
}

// The blanks around " needle " are removed on reading, in the result and in the trace line alike.
TEST_F(SettingsStore, StoredValueComesBackTrimmed) {
    Tools::QMSaveSetting("Quillmark", "Settings", "LastSearch", " needle ");
    StartTrace();
    EXPECT_EQ(Tools::QMGetSetting("Quillmark", "Settings", "LastSearch", "x"), "needle");
    EXPECT_EQ(Traced(), Lines({"", "BEG: Tools:Function QMGetSetting",
                               "     REG GET :  Settings         - LastSearch       - needle",
                               "END: Tools:Function QMGetSetting"}));
    // Only stored values are trimmed; a default is handed back exactly as given, blanks included.
    EXPECT_EQ(Tools::QMGetSetting("Quillmark", "Settings", "Missing", " b "), " b ");
}

TEST_F(SettingsStore, SaveTracesAndStoresText) {
    StartTrace();
    Tools::QMSaveSetting("Quillmark", "Settings", "Allow Drag", true);
    EXPECT_EQ(Traced(),
              Lines({"", "BEG: Tools:Sub QMSaveSetting", "     Reg SET+:  Settings         - Allow Drag       - True",
                     "END: Tools:Sub QMSaveSetting"}));
    // These saves come after Traced() and are checked through the registry alone: each type has a
    // fixed text form, such as "True" for a bool and "0.5" for a double.
    Tools::QMSaveSetting("Quillmark", "Settings", "MainWidth", 6500);
    Tools::QMSaveSetting("Quillmark", "Settings", "Last-Used Project", "");
    Tools::QMSaveSetting("Quillmark", "Settings", "Ratio", 0.5);
    EXPECT_EQ(Stored("Allow Drag"), "True");
    EXPECT_EQ(Stored("MainWidth"), "6500");
    EXPECT_EQ(Stored("Last-Used Project"), "");
    EXPECT_EQ(Stored("Ratio"), "0.5");
    // Three rules in one call: the first argument does not choose the place, section and key are
    // found whatever their case, and a stored empty text counts as present, so "dflt" is not used.
    EXPECT_EQ(Tools::QMGetSetting("Other Title", "settings", "last-used project", "dflt"), "");
}

// The error leaves QMSaveSetting before its data line and its END line are traced, so the BEG line
// stands alone, and nothing is stored.
TEST_F(SettingsStore, FailedWriteRaisesAndTracesNoData) {
    StartTrace();
    win::fault::Arm("registry.write");
    try {
        Tools::QMSaveSetting("Quillmark", "Settings", "Splitter", 2000);
        // Reached only when the save returns normally, which would otherwise let the test pass
        // without checking the error.
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& error) {
        EXPECT_EQ(error.Number(), static_cast<std::int32_t>(0x8004000A));
        EXPECT_EQ(error.Source(), "Tools.QMSaveSetting");
        EXPECT_EQ(error.Description(), "Could not save Registry Setting");
    }
    // The fault is disarmed before the checks that follow, so they run on a working registry.
    win::fault::Clear();
    EXPECT_EQ(Traced(), Lines({"", "BEG: Tools:Sub QMSaveSetting"}));
    EXPECT_EQ(Stored("Splitter"), "<missing>");
}

// The two readers differ here: GetKeyValue returns all 600 characters, while QMGetSetting treats
// the same value as missing and answers with the default. A caller cannot tell from QMGetSetting
// alone that the text was written.
TEST_F(SettingsStore, LongValueIsWrittenButReadsAsMissing) {
    const std::string value(600, 'v');
    Tools::QMSaveSetting("Quillmark", "Settings", "Long", value);
    EXPECT_EQ(Stored("Long"), value);
    EXPECT_EQ(Tools::QMGetSetting("Quillmark", "Settings", "Long", "dflt"), "dflt");
}

// An empty key means the whole section, so a caller whose key may be empty would lose every value
// in it.
TEST_F(SettingsStore, EmptyKeyDeletesTheSection) {
    Tools::QMSaveSetting("Quillmark", "Mail", "Enabled", "1");
    Tools::QMSaveSetting("Quillmark", "Mail", "LastMail", "a@b");
    StartTrace();
    Tools::QMDeleteSetting("Quillmark", "Mail", "");
    // The section is already gone here: deleting a key that does not exist raises no error and is
    // traced like any other deletion.
    Tools::QMDeleteSetting("Quillmark", "Mail", "Nothing");
    EXPECT_EQ(Traced(),
              Lines({"", "BEG: Tools:Sub QMDeleteSetting", "     Reg DELETE SECTION:  Section: Mail           ",
                     "END: Tools:Sub QMDeleteSetting", "", "BEG: Tools:Sub QMDeleteSetting",
                     "     Reg DELETE KEY:  Section: Mail             - Key: Nothing        ",
                     "END: Tools:Sub QMDeleteSetting"}));
    EXPECT_EQ(Tools::QMGetSetting("Quillmark", "Mail", "Enabled", "0"), "0");
    // A section that does not exist gives no table at all, so callers must test the result before
    // using it.
    EXPECT_EQ(Tools::QMGetAllSettings("Quillmark", "Mail"), std::nullopt);
}

TEST_F(SettingsStore, DeleteKeyRemovesOnlyThatKey) {
    Tools::QMSaveSetting("Quillmark", "Mail", "Enabled", "1");
    Tools::QMSaveSetting("Quillmark", "Mail", "LastMail", "a@b");
    // The key was saved as "Enabled"; the lower-case spelling still finds it.
    Tools::QMDeleteSetting("Quillmark", "Mail", "enabled");
    EXPECT_EQ(Tools::QMGetSetting("Quillmark", "Mail", "Enabled", "gone"), "gone");
    EXPECT_EQ(Tools::QMGetSetting("Quillmark", "Mail", "LastMail", ""), "a@b");
}

// A value that is not text keeps its row, but both its name and its data stay empty. The table
// thus has as many rows as the section has values, and callers must expect blank ones.
TEST_F(SettingsStore, GetAllSettingsLeavesNonTextRowsEmpty) {
    Tools::QMSaveSetting("Quillmark", "Masters", "MASTER1", "C:\\Masters\\Master1 ");
    win::HKEY key = 0;
    // The number is written through the registry calls directly, because the saves in these tests
    // store numbers as text.
    ASSERT_EQ(win::RegCreateKey(win::HKEY_CURRENT_USER, "Software\\Quillmark\\FrontEnd\\Masters", &key), 0);
    const win::DWORD number = 7;
    ASSERT_EQ(win::RegSetValueEx(key, "Count", 0, win::REG_DWORD, reinterpret_cast<const win::BYTE*>(&number), 4), 0);
    win::RegCloseKey(key);
    StartTrace();
    const auto table = Tools::QMGetAllSettings("Quillmark", "Masters");
    ASSERT_TRUE(table.has_value());
    ASSERT_EQ(table->size(), 2u);
    std::string text = (*table)[0][0] + "=" + (*table)[0][1] + "|" + (*table)[1][0] + "=" + (*table)[1][1];
    // Rows come in the order the values were created.
    EXPECT_EQ(text, "MASTER1=C:\\Masters\\Master1|=");
    // Only the text value gets Key and Data lines; the number leaves no line, and the trailing
    // blank of the stored path is gone.
    EXPECT_EQ(Traced(),
              Lines({"", "BEG: Tools:Function QMGetAllSettings", "     REG GET ALL:  App:      FrontEnd",
                     "     REG GET ALL:  Section:  Masters", "     ", "     REG GET ALL:  Key:  MASTER1",
                     "     REG GET ALL:  Data: C:\\Masters\\Master1", "END: Tools:Function QMGetAllSettings"}));
}

TEST_F(SettingsStore, GetKeyValueReadsAnyValue) {
    win::HKEY key = 0;
    ASSERT_EQ(win::RegCreateKey(win::HKEY_LOCAL_MACHINE, "Software\\Vendor", &key), 0);
    // An empty name addresses the key's default value. The size 8 is the seven letters of
    // "Default" and their NUL.
    ASSERT_EQ(win::RegSetValueEx(key, "", 0, win::REG_SZ, reinterpret_cast<const win::BYTE*>("Default"), 8), 0);
    // 258 is 0x102 and needs two bytes, so a reader that took only the lowest byte would give 2.
    const win::DWORD number = 258;
    ASSERT_EQ(win::RegSetValueEx(key, "Size", 0, win::REG_DWORD, reinterpret_cast<const win::BYTE*>(&number), 4), 0);
    win::RegCloseKey(key);
    const auto root = static_cast<std::int32_t>(win::HKEY_LOCAL_MACHINE);
    std::string value;
    EXPECT_TRUE(Tools::GetKeyValue(root, "Software\\Vendor", "", value));
    EXPECT_EQ(value, "Default");
    EXPECT_TRUE(Tools::GetKeyValue(root, "Software\\Vendor", "Size", value));
    EXPECT_EQ(value, "258");
    // The old text shows that a failed read empties the caller's variable, both for a missing
    // value and for a missing key. It cannot serve to pass in a default.
    value = "old";
    EXPECT_FALSE(Tools::GetKeyValue(root, "Software\\Vendor", "None", value));
    EXPECT_EQ(value, "");
    value = "old";
    EXPECT_FALSE(Tools::GetKeyValue(root, "Software\\Nowhere", "", value));
    EXPECT_EQ(value, "");
}

struct SettingsStorePadRow {
    const char* name;
    std::string text;
    std::int16_t width;
    std::string padded;
};

class SpacePadRight : public ::testing::TestWithParam<SettingsStorePadRow> {};

TEST_P(SpacePadRight, Pads) { EXPECT_EQ(Tools::SpacePadRight(GetParam().text, GetParam().width), GetParam().padded); }

// The width is a minimum: "Settings" gets 7 blanks to reach 15, while a text of 20 characters
// comes back whole and is not cut.
INSTANTIATE_TEST_SUITE_P(
    Rows, SpacePadRight,
    ::testing::Values(SettingsStorePadRow{"Shorter", "Settings", 15, "Settings       "},
                      SettingsStorePadRow{"Longer", std::string(20, 'x'), 15, std::string(20, 'x')},
                      SettingsStorePadRow{"Equal", "abc", 3, "abc"}, SettingsStorePadRow{"Empty", "", 2, "  "}),
    testkit::RowName());

}  // namespace
