/*
 * Checks that GDictionary loads Key/Value rows from an XML element and translates keys, handing
 * back the key itself when no row names it. Rows are read in order until the first element that is
 * not a Row, a later row overrides an earlier one with the same key, and a second Load merges into
 * what is already there.
 */
#include "core/GDictionary.h"

#include <gtest/gtest.h>

#include "core/GXml.h"

namespace {
TEST(Dictionary, LaterRowsWinAndMissingKeysComeBack) {
    GXmlDocument doc;
    ASSERT_TRUE(doc.LoadFromText("<Dictionary>"
                                 "<Row Key='A' Value='1'/><Row Key='A' Value='2'/>"
                                 "<Row Key='B'/><Row Value='no key'/>"
                                 "<Row Key='Caf\xC3\xA9' Value='\xE2\x82\xAC'/>"
                                 "<Other Key='C' Value='3'/><Row Key='D' Value='4'/>"
                                 "</Dictionary>"));
    GDictionary dictionary;
    // With nothing loaded, Lookup returns its argument.
    EXPECT_TRUE(dictionary.Lookup("A") == "A");  // empty: every key comes back
    EXPECT_TRUE(dictionary.Load(doc.GetFirstChild("Dictionary")));

    // Keys match case-sensitively, so "a" is not "A"; a Row without Value maps to the empty
    // string, one without Key is stored under the empty key, and C and D are missing because the
    // walk stops at Other.
    const struct {
        const char16_t* key;
        const char16_t* value;
    } cases[] = {
        {u"A", u"2"},         {u"a", u"a"},           {u"B", u""},  {u"", u"no key"},
        {u"Caf\u00E9", u"\u20AC"}, {u"C", u"C"},      {u"D", u"D"},  // the walk ends at Other
    };
    for (const auto& c : cases)
        EXPECT_TRUE(dictionary.Lookup(GString(c.key)) == GString(c.value)) << GString(c.key).CStr();
    // Four keys survive: A, B, the empty key and the UTF-8 one.
    EXPECT_EQ(dictionary.Count(), 4u);

    // A second load adds to the first.
    GXmlDocument more;
    ASSERT_TRUE(more.LoadFromText("<Dictionary><Row Key='A' Value='3'/><Row Key='E' Value='5'/></Dictionary>"));
    dictionary.Load(more.GetFirstChild());
    EXPECT_TRUE(dictionary.Lookup("A") == "3");
    EXPECT_TRUE(dictionary.Lookup("E") == "5");
    EXPECT_TRUE(dictionary.Lookup("B") == "");
}
}  // namespace
