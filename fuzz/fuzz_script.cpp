// The script reader and the option block on arbitrary script text. Besides crashes and
// sanitizer findings it checks what must hold after any script, and on inputs small enough it
// checks the reader's lines against the plain model of the reading rules.
#include "script/script.h"
#include "shell/init.h"
#include "support/scriptmodel.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// The model rescans every line from its start after each replacement: it is given small inputs
// and gives up on those that make it scan too much.
constexpr size_t kModelInputLimit = 512;
constexpr size_t kModelWorkLimit = 1 << 15;

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_script: %s\n", what);
        std::abort();
    }
}

// What must hold of a script record after any script.
void checkRecord(const CScript& s)
{
    check(s.lines.empty() && s.constants.empty(), "tables left");
    check(s.sceneLines.size() == s.startTimes.size(), "timeline out of step");
    check(s.nextLine == 0 && s.scenes.empty(), "show state touched");
    check((einit.width == 640 && einit.height == 480) ||
              (einit.width == 800 && einit.height == 600) ||
              (einit.width == 1024 && einit.height == 768),
          "screen size");
    check(einit.width == einit.videoWidth && einit.height == einit.videoHeight, "video size");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);

    einit.defaults();
    if (size > kModelInputLimit) {
        std::istringstream in(bytes);
        CScript s;
        s.readScript(in, "fuzz");
        checkRecord(s);
        return 0;
    }

    // Behind a first line "@sync" every stored line is filed whole on the timeline, so this one
    // reading gives the reader's lines for the model. Those lines followed by "@end" are what
    // the reading of the bytes alone hands to the option block.
    std::string script = "@sync\n" + bytes;
    std::istringstream in(script);
    CScript s;
    s.readScript(in, "fuzz");
    checkRecord(s);
    ScriptModelResult model = modelReadScript(script, kModelWorkLimit);
    if (!model.gaveUp) {
        check(model.lines.size() >= 2, "model lines");
        std::vector<std::string> want(model.lines.begin() + 1, model.lines.end() - 1);
        check(s.sceneLines == want, "reader and model differ");
    }

    CScript options;
    options.lines = s.sceneLines;
    options.lines.push_back("@end");
    options.optionParse();
    checkRecord(options);
    return 0;
}
