#pragma once
// GMessageFile: named messages read from a numbered data file, answered by
// name. The text is a run of entries
//
//     Greeting = {Hello}
//     Bye={See you}
//
// Line breaks between entries are ignored; inside braces they are part of
// the text. Only spaces count as blanks around a name (tabs stay part of
// it). There are no comments, no escapes and no nesting.
#include <cstdint>

#include "core/GArray.h"
#include "core/GCString.h"

class GMessageFile {
public:
    enum Error {
        kNoError = 0,
        kNoFile = 1,        // the data file cannot be read
        kExtraOpen = 2,     // a '{' outside the place where a text may begin
        kExtraClose = 3,    // a '}' outside a text
        kUnfinished = 4,    // the data ended inside an entry
    };

    struct Entry {
        GCString name;
        GCString text;
    };

    // Reads "Data%d.dat" (in the folder when one is given), descrambled when
    // the key's low 8 bits are not 0, and parses it. With keepTexts 0 the
    // entries get empty texts (names only). The first error stops the parse;
    // entries completed before it stay. Answers the error code.
    int Load(int fileNumber, const char* folder, int key, int keepTexts);

    // The text of the first entry of that name, or null.
    const GCString* Lookup(const GCString& name) const;
    // Every entry's name in file order.
    GArray<GCString> GetNames() const;
    // The error's text, followed by " Позиция " and the error position when
    // that is 2 or more.
    GCString GetErrorText() const;

    int ErrorCode() const { return m_error; }
    uint32_t ErrorPosition() const { return m_errorPosition; }
    const GArray<Entry>& Entries() const { return m_entries; }

private:
    void Parse(const uint8_t* data, uint32_t size);
    void Fail(int error, uint32_t position) {
        m_error = error;
        m_errorPosition = position;
    }

    GArray<Entry> m_entries;
    int m_error = kNoError;
    uint32_t m_errorPosition = 0;
    int m_keepTexts = 1;
};
