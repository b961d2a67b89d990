#pragma once
// The whole content of a file, byte for byte; empty when it cannot be read.
#include <fstream>
#include <sstream>
#include <string>

inline std::string FileText(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
