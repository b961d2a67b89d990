#include "gui/fonts/GCodePage.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/GString.h"
#include "core/GXml.h"

namespace {
TEST(CodePage, DefaultMapsPrintableAsciiAndFallsBackToGlyphZero) {
    GCodePage page;
    EXPECT_EQ(page.Find(u'A'), 32);
    EXPECT_EQ(page.Find(u'!'), 0);
    EXPECT_EQ(page.Find(char16_t(127)), 94);
    EXPECT_EQ(page.Find(u' '), 0);
    EXPECT_EQ(page.Find(u'\u0416'), 0);
    EXPECT_EQ(page.Count(), 95);
}

TEST(CodePage, IndexesPlaceSymbolsAndTheBaseSymbolGivesTheFallback) {
    const int swapped[] = {1, 0};
    std::unique_ptr<GCodePage> page(GCodePage::Build(swapped, 2, u"ab", 2, 0));
    EXPECT_EQ(page->Find(u'a'), 1);
    EXPECT_EQ(page->Find(u'b'), 0);
    EXPECT_EQ(page->Find(u'c'), 0);

    const int order[] = {0, 1, 2, 3};
    page.reset(GCodePage::Build(order, 4, u"AB?C", 4, u'?'));
    EXPECT_EQ(page->Find(u'C'), 3);
    EXPECT_EQ(page->Find(u'z'), 2);
    EXPECT_EQ(page->Find(u'\u0416'), 2);

    // A base symbol the table lacks leaves the fallback at 0.
    page.reset(GCodePage::Build(order, 4, u"ABCD", 4, u'?'));
    EXPECT_EQ(page->Find(u'?'), 0);
}

TEST(CodePage, LaterEntriesOverwriteAndGapsHoldZero) {
    const int indexes[] = {3, 0, 3};
    std::unique_ptr<GCodePage> page(GCodePage::Build(indexes, 3, u"xyz", 3, 0));
    ASSERT_EQ(page->Count(), 4);
    EXPECT_EQ(page->Table()[3], u'z');
    EXPECT_EQ(page->Table()[1], 0);
    EXPECT_EQ(page->Find(u'x'), 0);  // overwritten: only the fallback is left
    EXPECT_EQ(page->Find(u'z'), 3);
}

TEST(CodePage, EmptyMapBehavesLikeTheDefault) {
    std::unique_ptr<GCodePage> page(GCodePage::Build(nullptr, 0, u"", 0, 0));
    EXPECT_EQ(page->Count(), 0);
    EXPECT_EQ(page->Find(u'A'), 32);
    // A base symbol with an empty table is looked up in the default map.
    page.reset(GCodePage::Build(nullptr, 0, u"", 0, u'?'));
    EXPECT_EQ(page->Fallback(), '?' - 33);
    EXPECT_EQ(page->Find(u'\u0416'), '?' - 33);
}

// The CodePage element of fonts.xml: Indexes split at blanks, commas, tabs
// and line feeds; without Indexes the symbols take glyphs in order.
TEST(CodePage, ReadsTheCodePageElement) {
    struct Case {
        const char* xml;
        const char16_t* probe;  // characters looked up in turn
        const int glyphs[3];
    };
    const Case cases[] = {
        {"<CodePage Symbols='ab' Indexes='1,0'/>", u"abz", {1, 0, 0}},
        {"<CodePage Symbols='xyz' Indexes='2 0\t1'/>", u"xyz", {2, 0, 1}},
        {"<CodePage Symbols='AB?' BaseSymbol='?'/>", u"B?q", {1, 2, 2}},
        {"<CodePage/>", u"A!~", {32, 0, 93}},
        {"<CodePage Symbols='?\xD0\x96' />", u"\u0416?A", {1, 0, 0}},
    };
    for (const Case& c : cases) {
        GXmlDocument document;
        ASSERT_TRUE(document.LoadFromText(GString(c.xml))) << c.xml;
        std::unique_ptr<GCodePage> page(GCodePage::ReadXml(document.GetFirstChild("CodePage")));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(page->Find(c.probe[i]), c.glyphs[i]) << c.xml << " " << i;
    }
}

TEST(CodePage, EntriesWithoutAPlaceAreSkipped) {
    // Negative glyphs, glyphs past the 16-bit count and indexes past the
    // symbols are left out; the rest still count.
    const int indexes[] = {-1, 1, 40000, 0, 5};
    std::unique_ptr<GCodePage> page(GCodePage::Build(indexes, 5, u"abcd", 4, 0));
    ASSERT_EQ(page->Count(), 2);
    EXPECT_EQ(page->Find(u'b'), 1);
    EXPECT_EQ(page->Find(u'd'), 0);
    EXPECT_EQ(page->Find(u'a'), 0);
    EXPECT_EQ(page->Table()[0], u'd');
}
}  // namespace
