// Dictionary texts formatted only when their conversions take what the
// caller passes; anything else shows as it stands, with a log line.
#include <gtest/gtest.h>

#include "core/GHtmlLog.h"
#include "game/app/GDictionaryFormat.h"
#include "support/ScopedDataFolder.h"

namespace {

TEST(DictionaryFormat, FitsAreFormattedAndMisfitsShownAsTheyStand) {
    const GString name("Ann"), hostile("%s%n<b>");
    const struct Case {
        const char* format;
        std::initializer_list<GFormatValue> values;
        const char* shown;
        bool logged;
    } cases[] = {
        {"Welcome, %s!", {name}, "Welcome, Ann!", false},
        {"$%d left, %d bonuses", {1000, 0}, "$1000 left, 0 bonuses", false},
        {"%5d|%-4s|%.2s|%04x|%%", {42, name, name, 255}, "   42|Ann |An|00ff|%", false},
        {"%hd %u", {70000, -1}, "4464 4294967295", false},
        {"No placeholder", {name}, "No placeholder", false},  // fewer conversions: the rest unused
        {"lblWelcomePlayer", {name}, "lblWelcomePlayer", false},
        {"Welcome, %s!", {hostile}, "Welcome, %s%n<b>!", false},  // a value is never a format
        {"%d coins", {name}, "%d coins", true},                   // another kind
        {"%s and %s", {name}, "%s and %s", true},                 // more conversions than values
        {"%n", {}, "%n", true},
        {"%*d", {3, 4}, "%*d", true},
        {"%f", {1}, "%f", true},
        {"%ls", {name}, "%ls", true},
        {"50%", {}, "50%", true},
        {"%99999d", {1}, "%99999d", true},
    };
    ScopedDataFolder folder;
    ASSERT_TRUE(folder.Ok());
    GHtmlLog log("test.html");
    int errors = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatChecked(GString(c.format), c.values, &log, "key"), GString(c.shown));
        EXPECT_EQ(log.ErrorCount(), errors + (c.logged ? 1 : 0));
        errors = log.ErrorCount();
    }
    // Without a log the misfit still shows as it stands.
    EXPECT_EQ(FormatChecked(GString("%d"), {name}, nullptr, nullptr), GString("%d"));
}

TEST(DictionaryFormat, WideTextKeepsItsCharacters) {
    const GString name(u"Zo\u00eb \u4e2d");
    EXPECT_EQ(FormatChecked(GString(u"\u00bfHola, %s?"), {name}, nullptr, "k"), GString(u"\u00bfHola, Zo\u00eb \u4e2d?"));
}

}  // namespace
