// A plain, slow model of the script reader for differential tests: it restarts the scan at the
// start of the current text after every replacement and takes every macro text anew right
// away, exactly as the reading rules say, with none of the reader's shortcuts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The preprocessed lines of a script file's bytes, "@end" last, as the reader hands them to
// the option block. stopped counts the lines dropped because their macros did not end (more
// than 1000 macro replacements) or grew the line by more than 1 MiB. When the characters
// scanned exceed workLimit the model gives up: gaveUp is set and lines are incomplete.
struct ScriptModelResult {
    std::vector<std::string> lines;
    int stopped = 0;
    bool gaveUp = false;
};

ScriptModelResult modelReadScript(const std::string& bytes, size_t workLimit = SIZE_MAX);
