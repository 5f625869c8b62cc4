/*
 * Checks how error numbers become texts and how the shared Err() object records a raised error. A
 * number is looked up directly and through vb::Error, and the DLL errors add file and export names
 * to their descriptions. Raise both fills Err() and throws, so the tests look at the caught
 * exception and at the state left behind. That state is reached through a global call, so it can
 * carry over from one test to the next.
 */
#include "platform/vb_error.h"

#include <gtest/gtest.h>

#include "testkit/row_name.h"

namespace {

struct DescriptionRow {
    const char* name;
    std::int32_t number;
    const char* text;
};

class StandardDescriptions : public ::testing::TestWithParam<DescriptionRow> {};

TEST_P(StandardDescriptions, GivesVbText) {
    EXPECT_EQ(vb::StandardDescription(GetParam().number), GetParam().text);
    // An Error built from a number alone must carry the same text as the direct lookup.
    EXPECT_EQ(vb::Error(GetParam().number).Description(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Numbers, StandardDescriptions,
                         ::testing::Values(DescriptionRow{"InvalidCall", 5, "Invalid procedure call or argument"},
                                           DescriptionRow{"LoadingDll", 48, "Error in loading DLL"},
                                           DescriptionRow{"FileNotFound", 53, "File not found"},
                                           DescriptionRow{"PathNotFound", 76, "Path not found"},
                                           DescriptionRow{"DllFunction", 453, "Specified DLL function not found"},
                                           DescriptionRow{"Unknown", vb::vbObjectError + 10,
                                                          "Application-defined or object-defined error"}),
                         testkit::RowName());

TEST(DllErrors, NameTheFileAndTheExport) {
    EXPECT_EQ(vb::DllFileNotFound("QmGrid.dll").Number(), 53);
    EXPECT_EQ(vb::DllFileNotFound("QmGrid.dll").Description(), "File not found: QmGrid.dll");
    vb::Error missing = vb::DllEntryPointNotFound("GridOpen", "QmGrid.dll");
    EXPECT_EQ(missing.Number(), 453);
    EXPECT_EQ(missing.Description(), "Can't find DLL entry point GridOpen in QmGrid.dll");
}

TEST(ErrObject, RaiseMakesPendingAndThrows) {
    // Starts from an empty Err(), so the values checked at the end come from this Raise.
    vb::Err().Clear();
    try {
        vb::Err().Raise(vb::vbObjectError + 10, "Tools.QMSaveSetting", "Could not save Registry Setting");
        // Reached only if Raise comes back without throwing.
        FAIL() << "Raise returned";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), vb::vbObjectError + 10);
        EXPECT_EQ(e.Source(), "Tools.QMSaveSetting");
    }
    // Catching the exception does not reset Err(): number, description and source stay until
    // something clears or replaces them.
    EXPECT_EQ(vb::Err().Number, vb::vbObjectError + 10);
    EXPECT_EQ(vb::Err().Description, "Could not save Registry Setting");
    EXPECT_EQ(vb::Err().Source, "Tools.QMSaveSetting");
}

TEST(ErrObject, RaiseWithoutDescriptionTakesStandardOne) {
    // With only a number given, the description comes from the standard table, here the text of
    // 53.
    EXPECT_THROW(vb::Err().Raise(53), vb::Error);
    EXPECT_EQ(vb::Err().Description, "File not found");
}

TEST(ErrObject, SetFromAndClear) {
    vb::Err().SetFrom(vb::Error(48));
    EXPECT_EQ(vb::Err().Number, 48);
    EXPECT_EQ(vb::Err().Description, "Error in loading DLL");
    vb::Err().Clear();
    EXPECT_EQ(vb::Err().Number, 0);
    EXPECT_EQ(vb::Err().Description, "");
    EXPECT_EQ(vb::Err().Source, "");
}

}  // namespace
