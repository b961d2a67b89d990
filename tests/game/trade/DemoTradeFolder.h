#pragma once
// The demo's customers, their scripts and its pieces, copied from the demo
// data folder into the working folder where the store reads them, with the
// talk's dictionary.
#include <filesystem>
#include <string>
#include <system_error>

#include "core/GDictionary.h"
#include "core/GScramblerKeys.h"
#include "core/GXml.h"

// Copies "800x600/INTERFACE/SCRIPTS" and "800x600/INTERFACE/jewelry.xml"
// from data and loads the dictionary of the scripts' texts; empty, or what
// went wrong.
inline std::string CopyDemoTrade(const std::string& data, GDictionary* dictionary) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories("800x600/INTERFACE", ec);
    if (!ec) fs::copy(data + "/800x600/INTERFACE/SCRIPTS", "800x600/INTERFACE/SCRIPTS", fs::copy_options::recursive, ec);
    if (!ec) fs::copy(data + "/800x600/INTERFACE/jewelry.xml", "800x600/INTERFACE/jewelry.xml", ec);
    if (ec) return ec.message();
    GXmlDocument rows;
    if (!rows.Load("800x600/INTERFACE/SCRIPTS/dict2.xml", ScramblerKeys::kDictionary))
        return "the scripts' dictionary does not load";
    dictionary->Load(rows.GetFirstChild("Dictionary"));
    return std::string();
}
