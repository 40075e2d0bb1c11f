// The scene parser on arbitrary timeline lines, one line per input line, with a small registry
// of names, followed by the frame player's walk (sync triggers, erasure) and the scene updates
// that make no GL call, on clock values taken from the lines' start times. After every frame
// the list must equal, byte for byte, that of a plain model which inserts each record on its
// own by a walk from the front and erases each ended record at once.
//
// "end" would end the process: inputs holding "end" as a whole token, the only way the parser
// sees the keyword, are skipped.
#include "script/effect.h"
#include "script/script.h"
#include "shell/timer.h"
#include "support/scenefixture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool holdsEndToken(std::string_view text)
{
    std::size_t k = 0;
    while (k < text.size()) {
        while (k < text.size() && isBlank(text[k]))
            k++;
        std::size_t begin = k;
        while (k < text.size() && !isBlank(text[k]))
            k++;
        if (text.substr(begin, k - begin) == "end")
            return true;
    }
    return false;
}

// The listed start time, as the option block files a line: the leading integer or 0, held at
// the int32 limits.
int32_t listedTime(const std::string& line)
{
    std::size_t k = 0;
    while (k < line.size() && isBlank(line[k]))
        k++;
    bool negative = false;
    if (k < line.size() && (line[k] == '+' || line[k] == '-'))
        negative = line[k++] == '-';
    int64_t v = 0;
    for (; k < line.size() && line[k] >= '0' && line[k] <= '9'; k++)
        v = std::min<int64_t>(v * 10 + (line[k] - '0'), int64_t(INT32_MAX) + 1);
    return static_cast<int32_t>(negative ? -v : std::min<int64_t>(v, INT32_MAX));
}

void update(CScene& s)
{
    if (s.sceneNo != 0)
        return;
    s.timeUpdate();
    s.typeUpdate();
    if (s.type == 1)
        s.imgUpdate();
}

std::vector<CScene> model;

// The model's frame: lines [from, to) inserted one at a time, then the walk erasing at once.
void modelFrame(std::size_t from, std::size_t to)
{
    for (std::size_t k = from; k < to; k++) {
        CScript one;
        one.sceneLines = {script.sceneLines[k]};
        one.startTimes = {0};
        one.parse();
        auto at = model.begin();
        while (at != model.end() && at->track >= one.scenes[0].track)
            ++at;
        model.insert(at, one.scenes[0]);
    }
    script.scenes.swap(model);
    for (std::size_t i = 0; i < script.scenes.size();) {
        SceneStep step = sceneBookkeeping(i);
        if (step == SceneStep::Erased)
            continue;
        if (step == SceneStep::Draw)
            update(script.scenes[i]);
        i++;
    }
    script.scenes.swap(model);
}

// One frame at clock t: the real parse and walk, then the model's, and the two lists compared.
void frameAt(int32_t t, bool parse)
{
    timer.elapsed = t;
    std::size_t from = static_cast<std::size_t>(script.nextLine);
    if (parse)
        script.parse();
    walkScenes(update);
    modelFrame(from, static_cast<std::size_t>(script.nextLine));
    if (model.size() != script.scenes.size() ||
        (!model.empty() &&
         std::memcmp(model.data(), script.scenes.data(), model.size() * sizeof(CScene)) != 0))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static bool registered = false;
    if (!registered) {
        addTexture("a.jpg", 3, 16, 8);
        addTexture("B.JPG", 7, 640, 480);
        addTexture("1.jpg", 9, 1, 1);
        addObject("o.3ds");
        addObject("P.3DS");
        registered = true;
    }
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (holdsEndToken(text))
        return 0;

    resetScript();
    model.clear();
    // Track 0 plays templates of tracks 1 and 2; track 1 is empty; the rest do not exist.
    script.syncs = {{{1, 100}, {2, 50}, {-7, 0}}, {}};
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line(text.substr(begin, end - begin));
        addLine(listedTime(line), line);
        begin = end + 1;
    }

    // Each batch at its own listed time, then a few frames after it.
    while (static_cast<std::size_t>(script.nextLine) < script.sceneLines.size()) {
        int32_t t = script.startTimes[script.nextLine];
        frameAt(t, true);
        for (int32_t step : {1, 60, 1000})
            frameAt(addTimes(t, step), false);
    }
    resetScript();
    return 0;
}
