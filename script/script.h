// The script: preprocessed lines while reading, the option block's sync tracks, the timeline
// lines with their start times, and the live scene list with the cursors that walk it.
#pragma once

#include "script/scene.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct SYNC {
    int32_t track;         // track of the template scene to play
    int32_t duration;      // ms until the next entry
};

class CScript {
public:
    std::vector<std::string> lines;
    // The GL constant names, while the script is read. The macros of Define lines are the
    // reader's own table (script/initscript.cpp), which keeps a Define's text as a place in its
    // line rather than as a copy.
    std::map<std::string, int32_t> constants;
    std::vector<std::string> sceneLines;
    std::vector<int32_t> startTimes;
    int32_t nextLine = 0;
    std::vector<CScene> scenes;
    std::vector<CScene>::iterator current{};
    std::vector<CScene>::iterator search{};
    std::vector<std::vector<SYNC>> syncs;
    std::vector<SYNC>::iterator syncCursor{};

    void init(const char* path);   // script/initscript.cpp; exits with status 1 if unreadable
    // The body of init on an open stream: the reading, then optionParse. name labels messages.
    void readScript(std::istream& in, const char* name);  // script/initscript.cpp
    void defineInit();             // script/initscript.cpp
    void optionParse();            // script/initscript.cpp
    void parse();                  // script/script.cpp
};

extern CScript script;

// The blanks of the script language: space, tab, line feed, vertical tab, form feed, carriage
// return. script/initscript.cpp
bool isBlank(char c);
// The integer at the start of a word (an optional sign and decimal digits, the rest ignored),
// held at the int32 limits beyond them; false, and value untouched, when the word does not
// begin with a number. It reads the option block's start times, and the parser's start times
// and durations, so that the two always agree. script/initscript.cpp
bool intOf(std::string_view word, int32_t& value);
