/*
 * Fetches the font family callback from the library by name and calls it once with a TrueType
 * face, expecting 0, the result that ends a font enumeration.
 */
#include <gtest/gtest.h>

#include "libs/abi/QmPrint32.h"
#include "platform/gdi/fonts.h"
#include "platform/win_types.h"
#include "testkit/library.h"
#include "testkit/sandbox.h"

namespace {

TEST(PrintFontNames, TheFontFamilyCallbackBindsByNameAndStopsWhenNothingIsWanted) {
    testkit::Sandbox sandbox;
    testkit::Library lib("QmPrint32");
    ASSERT_TRUE(lib.Loaded());
    win::LOGFONTA lf{};
    win::TEXTMETRICA tm{};
    tm.tmPitchAndFamily = 4;
    EXPECT_EQ(0, QM_BIND(lib, EnumFontFamProc)(&lf, &tm, win::TRUETYPE_FONTTYPE, 0));
}

}  // namespace
