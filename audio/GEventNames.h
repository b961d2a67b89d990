#pragma once
// Event names registered by the game with their ids, looked up by the
// schemes when they read an event's ID. Names match case-sensitively; the
// first registration of a name wins; an unknown name gives -1.
#include <vector>

#include "core/GString.h"

class GEventNames {
public:
    void Register(const char* name, int id) { m_names.push_back({GString(name), id}); }
    int IdOf(const GString& name) const {
        for (const Name& n : m_names)
            if (n.name == name) return n.id;
        return -1;
    }

private:
    struct Name {
        GString name;
        int id;
    };
    std::vector<Name> m_names;
};
