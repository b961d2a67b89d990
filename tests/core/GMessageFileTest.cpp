/*
 * Tests the message file reader. It loads Data<number>.dat from the current folder or a named
 * subfolder, descrambles it when given a key, and parses name = {text} entries into an ordered
 * list that Lookup searches by exact name. Load returns an error code that ErrorCode,
 * ErrorPosition and GetErrorText then describe. Its last argument decides whether texts are kept
 * or only names. Each test gets a fresh scoped folder and reader.
 */
#include "core/GMessageFile.h"

#include <string>

#include <gtest/gtest.h>

#include "core/GFiles.h"
#include "core/GScrambler.h"
#include "core/GScramblerKeys.h"
#include "support/ScopedDataFolder.h"

namespace {

// A string with no text becomes an empty std::string, so comparisons need no null check.
std::string Str(const GCString& s) { return s.CStr() ? s.CStr() : ""; }
std::string Str(const GCString* s) { return s ? Str(*s) : "<none>"; }

// Writes Data<number>.dat into the current (scoped) folder.
void WriteDataFile(int number, const std::string& bytes) {
    const std::string name = "Data" + std::to_string(number) + ".dat";
    // WriteWholeFile returns 1 on success. An ASSERT in this void helper ends only the helper, not
    // the calling test.
    ASSERT_EQ(1, WriteWholeFile(name.c_str(), bytes.data(), bytes.size()));
}

}  // namespace

class MessageFile : public ::testing::Test {
protected:
    ScopedDataFolder folder;
    GMessageFile messages;
};

// CRLF and LF both end an entry, blanks around '=' are dropped, and Lookup matches the name's case
// exactly ("bye" finds nothing).
TEST_F(MessageFile, TwoEntries) {
    WriteDataFile(1, "Greeting = {Hello}\r\nBye={See you}\n");
    EXPECT_EQ(0, messages.Load(1, nullptr, 0, 1));
    ASSERT_EQ(2u, messages.Entries().Count());
    EXPECT_EQ("Greeting", Str(messages.Entries()[0].name));
    EXPECT_EQ("Hello", Str(messages.Entries()[0].text));
    EXPECT_EQ("See you", Str(messages.Lookup(GCString("Bye"))));
    EXPECT_EQ(nullptr, messages.Lookup(GCString("bye")));
    EXPECT_EQ("Ошибки не обнаружены", Str(messages.GetErrorText()));
}

// Anything between '=' and the opening brace is skipped, and a text keeps its own line breaks and
// '=' signs. A repeated name gives two entries, and Lookup returns the first.
TEST_F(MessageFile, NamesBlanksAndLineBreaks) {
    WriteDataFile(2, "   Spaced   = junk {two\r\nlines = kept}\n\n\tTabbed\t= {t}\nFirst={1}First={2}");
    EXPECT_EQ(0, messages.Load(2, nullptr, 0, 1));
    const GArray<GCString> names = messages.GetNames();
    ASSERT_EQ(4u, names.Count());
    EXPECT_EQ("Spaced", Str(names[0]));     // leading and trailing spaces dropped
    EXPECT_EQ("\tTabbed\t", Str(names[1]));  // tabs stay part of the name
    EXPECT_EQ("two\r\nlines = kept", Str(messages.Lookup(GCString("Spaced"))));
    EXPECT_EQ("1", Str(messages.Lookup(GCString("First"))));
}

// Each case gives the error code, the offset reported, and how many entries were parsed before the
// stop. In the first case the second '{' of "B = {te{xt}" sits at offset 16, and an unfinished
// text reports the text's length (15, and 4 for "A = "). A trailing name with no text is no error.
TEST_F(MessageFile, ErrorTable) {
    struct Case {
        const char* text;
        int error;
        uint32_t position;
        uint32_t entries;
        const char* errorText;
    } cases[] = {
        {"A = {ok}\nB = {te{xt}", 2, 16, 1, "Лишнний символ '{' Позиция 16"},
        {"{", 2, 0, 0, "Лишнний символ '{'"},
        {"A}", 3, 1, 0, "Лишнний символ '}'"},
        {"A = x } {y}", 3, 6, 0, "Лишнний символ '}' Позиция 6"},
        {"A = {unfinished", 4, 15, 0, "Не завершено последнее сообщение Позиция 15"},
        {"A = ", 4, 4, 0, "Не завершено последнее сообщение Позиция 4"},
        {"A = {a} dangling name", 0, 0, 1, "Ошибки не обнаружены"},
    };
    // One reader serves every case, so each Load must clear the entries and error left by the case
    // before.
    for (const Case& c : cases) {
        WriteDataFile(3, c.text);
        EXPECT_EQ(c.error, messages.Load(3, nullptr, 0, 1)) << c.text;
        EXPECT_EQ(c.error, messages.ErrorCode());
        EXPECT_EQ(c.position, messages.ErrorPosition()) << c.text;
        EXPECT_EQ(c.entries, messages.Entries().Count()) << c.text;
        EXPECT_EQ(c.errorText, Str(messages.GetErrorText())) << c.text;
    }
}

TEST_F(MessageFile, MissingFileNamesOnlyAndScrambled) {
    // Error 1 means the file was not found, with position 0.
    EXPECT_EQ(1, messages.Load(99, nullptr, 0, 1));
    EXPECT_EQ(0u, messages.ErrorPosition());
    EXPECT_EQ("Не обнаружен файл", Str(messages.GetErrorText()));

    const std::string plain = "Greeting = {Hello}\nBye={See you}";
    std::string scrambled(plain.size(), '\0');
    // The scrambled copy goes to a second buffer, leaving plain as it is.
    ScrambleData(plain.data(), &scrambled[0], static_cast<uint32_t>(plain.size()), ScramblerKeys::kMessageFile);
    ASSERT_EQ(1, CreateFolder("TEXTS"));
    ASSERT_EQ(1, WriteWholeFile("TEXTS/Data4.dat", scrambled.data(), scrambled.size()));
    EXPECT_EQ(1, messages.Load(4, nullptr, ScramblerKeys::kMessageFile, 1));  // not in the current folder
    // kMessageFile + 0x100 still descrambles, since the scrambler uses only the key's low byte. A
    // last argument of 0 keeps names but drops texts.
    EXPECT_EQ(0, messages.Load(4, "TEXTS", ScramblerKeys::kMessageFile + 0x100, 0));
    ASSERT_EQ(2u, messages.Entries().Count());
    EXPECT_EQ("Bye", Str(messages.Entries()[1].name));
    EXPECT_EQ("", Str(messages.Lookup(GCString("Greeting"))));  // texts not kept
    EXPECT_EQ(0, messages.Load(4, "TEXTS", ScramblerKeys::kMessageFile, 1));
    EXPECT_EQ("Hello", Str(messages.Lookup(GCString("Greeting"))));
}
