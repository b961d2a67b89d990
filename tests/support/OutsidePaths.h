#pragma once
// Lets the file layer open names outside the data folder (absolute ones,
// ones with "..") for the life of the object, for tests that work in
// folders of their own or read the system's fonts.
#include "core/GFiles.h"

class OutsidePaths {
public:
    OutsidePaths() { ConfinePathsToDataFolder(false); }
    ~OutsidePaths() { ConfinePathsToDataFolder(true); }
    OutsidePaths(const OutsidePaths&) = delete;
    OutsidePaths& operator=(const OutsidePaths&) = delete;
};
