#pragma once
// The game's readers take files from the current folder: each fuzz target
// works in its private scratch folder and writes the input there with
// WriteFuzzFile. Since the current folder changes, give the fuzzer absolute
// corpus paths (scripts/test.sh does).
#include "FuzzScratch.h"
#include "core/GFiles.h"
