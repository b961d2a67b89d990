/*
 * Tests GTtfFontFamily and GTtfFontManager with a family built from TrueType files whose style
 * variants share a base name plus a suffix placed before the first dot. The fixture copies three
 * Liberation Sans faces into a fresh temporary folder under such names and initialises a manager.
 * Each test adds families by path, selects a current one and asks for faces by a style mask,
 * checking which FreeType face comes back. Lookups fall back to the nearest face that opened, and
 * to the current family when a name is unknown.
 */
#include "gui/fonts/GFontFamily.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "gui/fonts/GTtfFont.h"
#include "support/OutsidePaths.h"

namespace {
namespace fs = std::filesystem;
const fs::path kLiberation = "/usr/share/fonts/truetype/liberation";

// A folder holding Liberation Sans under suffix-named copies: the regular,
// italic and bold-italic faces of the family "FAM.TTF", the last one named
// in capitals as Windows data often is.
class FontFamilyTest : public ::testing::Test {
protected:
    OutsidePaths outside;  // the folder lies outside the current one
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so the buffer must be writable and then holds the
        // folder's path.
        char pattern[] = "/tmp/orbfontsXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        fs::copy_file(kLiberation / "LiberationSans-Regular.ttf", folder / "FAM.TTF");
        fs::copy_file(kLiberation / "LiberationSans-Italic.ttf", folder / "FAMi.TTF");
        fs::copy_file(kLiberation / "LiberationSans-BoldItalic.ttf", folder / "FAMBI.TTF");
        // The family is named by the path of its regular file; the manager finds the other styles
        // from this name.
        family = (folder / "FAM.TTF").string();
        manager.Init(nullptr);
    }
    // Removes the copies and the folder even after a failed test.
    void TearDown() override { fs::remove_all(folder); }

    // Reports the FreeType style name of the face, or "null" when no face was returned.
    static std::string Style(GTtfFont* font) { return font ? font->GetFace()->style_name : "null"; }

    fs::path folder;
    std::string family;
    GTtfFontManager manager;
};

TEST(FontFamilyNames, SuffixGoesBeforeTheFirstDot) {
    struct Case { const char* name; const char* suffix; const char* file; };
    // A name without a dot gets the suffix at its end. A name starting with a dot has an empty
    // base and is returned unchanged.
    const Case cases[] = {
        {"TIMES.TTF", "bd", "TIMESbd.TTF"}, {"TIMES.TTF", "", "TIMES.TTF"}, {"a.b.ttf", "ubi", "aubi.b.ttf"},
        {"NODOT", "i", "NODOTi"},           {".ttf", "bi", ".ttf"},
    };
    for (const Case& c : cases) EXPECT_STREQ(GTtfFontFamily::StyleFileName(c.name, c.suffix).CStr(), c.file);
}

TEST_F(FontFamilyTest, StyleLookupFallsBackToTheNearestOpenedStyle) {
    ASSERT_EQ(manager.AddFont(family.c_str(), 0), 1);
    struct Case { int mask; const char* style; };
    // Only the regular, italic and bold-italic files exist, so masks naming a missing face answer
    // with a face that did open. Mask 0x103 answers like 3.
    const Case cases[] = {{0, "Regular"}, {1, "Regular"}, {2, "Italic"},  {3, "Bold Italic"},
                          {4, "Regular"}, {7, "Bold Italic"}, {6, "Bold Italic"}, {0x103, "Bold Italic"}};
    for (const Case& c : cases) EXPECT_EQ(Style(manager.GetFont(family.c_str(), c.mask)), c.style) << c.mask;
}

TEST_F(FontFamilyTest, ManagerFindsFamiliesByExactNameAndFallsBackToTheCurrent) {
    EXPECT_EQ(manager.GetFont("nosuch.ttf", 0), nullptr);
    EXPECT_EQ(manager.GetCurrentFont(0), nullptr);
    EXPECT_STREQ(manager.GetCurrentName().CStr(), "");

    EXPECT_EQ(manager.AddFont(family.c_str(), 0), 1);
    // Adding the same name twice, or an empty name, returns 0 and adds nothing.
    EXPECT_EQ(manager.AddFont(family.c_str(), 0), 0);
    EXPECT_EQ(manager.AddFont("", 0), 0);
    // A family whose files do not open is added all the same.
    EXPECT_EQ(manager.AddFont("missing.ttf", 0), 1);
    EXPECT_EQ(manager.GetFont("missing.ttf", 0), nullptr);
    EXPECT_EQ(manager.GetCount(), 2);

    EXPECT_EQ(manager.SelectFont("nosuch.ttf"), 0);
    EXPECT_EQ(manager.SelectFont(family.c_str()), 1);
    EXPECT_EQ(manager.GetCurrentName().CStr(), family);
    // An unknown family name falls back to the selected current family.
    EXPECT_EQ(Style(manager.GetFont("nosuch.ttf", 2)), "Italic");
    EXPECT_EQ(manager.IndexOf("missing.ttf"), 1);
    EXPECT_EQ(manager.RemoveFont("missing.ttf"), 1);
    EXPECT_EQ(manager.RemoveFont("missing.ttf"), 0);
}

TEST_F(FontFamilyTest, RemovingAFamilyKeepsTheCurrentOneOrLeavesNone) {
    ASSERT_EQ(manager.AddFont("first.ttf", 0), 1);
    ASSERT_EQ(manager.AddFont(family.c_str(), 0), 1);
    ASSERT_EQ(manager.AddFont("last.ttf", 0), 1);
    ASSERT_EQ(manager.SelectFont(family.c_str()), 1);
    // Removing families on either side of the current one keeps it current. Removing the current
    // one leaves no current family.
    EXPECT_EQ(manager.RemoveFont("first.ttf"), 1);  // a family before the current one
    EXPECT_EQ(manager.GetCurrentName().CStr(), family);
    EXPECT_EQ(manager.RemoveFont("last.ttf"), 1);   // and one after it
    EXPECT_EQ(manager.GetCurrentName().CStr(), family);
    EXPECT_EQ(manager.RemoveFont(family.c_str()), 1);
    EXPECT_STREQ(manager.GetCurrentName().CStr(), "");
    EXPECT_EQ(manager.GetCurrentFont(0), nullptr);
}

TEST_F(FontFamilyTest, WindowsFamiliesOpenFromTheSystemStandIns) {
    ASSERT_EQ(manager.AddFont("TIMES.TTF", 0), 1);
    ASSERT_EQ(manager.SelectFont("TIMES.TTF"), 1);
    // TIMES.TTF is not in the folder, yet it opens as Liberation Serif on this system. Masks 3 and
    // 7 give its bold-italic face.
    EXPECT_STREQ(manager.GetCurrentFont(0)->GetFace()->family_name, "Liberation Serif");
    EXPECT_EQ(Style(manager.GetCurrentFont(3)), "Bold Italic");
    EXPECT_EQ(Style(manager.GetCurrentFont(7)), "Bold Italic");
    EXPECT_EQ(Style(manager.GetCurrentFont(4)), "Regular");
}

TEST_F(FontFamilyTest, SingleFaceFamilyAlwaysAnswersWithItsOneFace) {
    GTtfFontFamily single;
    // A variant count of 1 makes the family load only its base file, and every mask returns that
    // one face.
    single.Load(family.c_str(), nullptr, GTtfFontManager::kStyleSuffixes, 1);
    ASSERT_EQ(single.VariantCount(), 1);
    EXPECT_EQ(Style(single.GetFont(3)), "Regular");
    single.Load("missing.ttf", nullptr, GTtfFontManager::kStyleSuffixes, 1);
    // Reloading with a file that does not open leaves no face.
    EXPECT_EQ(single.GetFont(0), nullptr);
}
}  // namespace
