// The scene parser: turns the timeline lines whose start time has come into scene records.
// Unknown keywords are ignored and unreadable values leave their fields as they were.
#include "script/script.h"

#include "assets/imageloader.h"
#include "assets/objectloader.h"
#include "script/effect.h"
#include "shell/init.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The tokens of one timeline line, with the one held-back token of the "to" look-ahead and
// the last token read, which stands in for values missing at the end of the line.
struct LineReader {
    std::string_view text;
    std::size_t pos = 0;
    std::string_view last;
    std::string_view held;
    bool holding = false;

    explicit LineReader(std::string_view line) : text(line) {}

    // The next token of the line; false when none is left.
    bool read(std::string_view& token)
    {
        while (pos < text.size() && isBlank(text[pos]))
            pos++;
        if (pos == text.size())
            return false;
        std::size_t begin = pos;
        while (pos < text.size() && !isBlank(text[pos]))
            pos++;
        token = last = text.substr(begin, pos - begin);
        return true;
    }

    // The next keyword: the held-back token if there is one, else the next token.
    bool keyword(std::string_view& token)
    {
        if (holding) {
            holding = false;
            token = held;
            return true;
        }
        return read(token);
    }

    // A value: the next token, or the line's last token again once the line is used up.
    std::string_view value()
    {
        std::string_view token;
        if (!read(token))
            token = last;
        return token;
    }

    // The "to" look-ahead: true on "to"; any other token is held back as the next keyword.
    bool to()
    {
        std::string_view token;
        if (!read(token))
            return false;
        if (token == "to")
            return true;
        held = token;
        holding = true;
        return false;
    }
};

// An integer: no digits, or a value outside 32 signed bits, leaves the target as it was.
void readInt(std::string_view token, int32_t& target)
{
    std::size_t k = 0;
    bool negative = false;
    if (k < token.size() && (token[k] == '+' || token[k] == '-'))
        negative = token[k++] == '-';
    if (k == token.size() || !isDigit(token[k]))
        return;
    int64_t value = 0;
    for (; k < token.size() && isDigit(token[k]); k++) {
        value = value * 10 + (token[k] - '0');
        if (value > int64_t(INT32_MAX) + 1)
            return;
    }
    if (negative)
        value = -value;
    if (value <= INT32_MAX)
        target = static_cast<int32_t>(value);
}

// An optional sign, digits with an optional decimal point, and an optional exponent at the
// token's start. Only that prefix goes to strtof, so hexadecimal, "inf" and "nan" are not
// numbers here. No digits, or a value beyond float range, leaves the target as it was.
void readFloat(std::string_view token, float& target)
{
    std::size_t k = 0;
    if (k < token.size() && (token[k] == '+' || token[k] == '-'))
        k++;
    std::size_t digits = 0;
    while (k < token.size() && isDigit(token[k]))
        k++, digits++;
    if (k < token.size() && token[k] == '.') {
        k++;
        while (k < token.size() && isDigit(token[k]))
            k++, digits++;
    }
    if (digits == 0)
        return;
    if (k < token.size() && (token[k] == 'e' || token[k] == 'E')) {
        std::size_t e = k + 1;
        if (e < token.size() && (token[e] == '+' || token[e] == '-'))
            e++;
        if (e < token.size() && isDigit(token[e])) {
            while (e < token.size() && isDigit(token[e]))
                e++;
            k = e;
        }
    }
    std::string number(token.substr(0, k));
    errno = 0;
    float value = std::strtof(number.c_str(), nullptr);
    if (errno == ERANGE && std::isinf(value))
        return;
    target = value;
}

void readVector(LineReader& in, VECTOR& v)
{
    readFloat(in.value(), v.x);
    readFloat(in.value(), v.y);
    readFloat(in.value(), v.z);
}

void readPoint(LineReader& in, POINT2& p)
{
    readFloat(in.value(), p.x);
    readFloat(in.value(), p.y);
}

bool endsWith(std::string_view token, std::string_view ending)
{
    return token.size() >= 4 && token.substr(token.size() - 4) == ending;
}

bool isImageName(std::string_view token)
{
    return endsWith(token, ".jpg") || endsWith(token, ".JPG");
}

bool isObjectName(std::string_view token)
{
    return endsWith(token, ".3ds") || endsWith(token, ".3DS");
}

// "object" and its "to": an image name gives the texture's GL name (and, with size, its pixel
// size into the record), an object name its registry position, anything else the integer.
void readObject(std::string_view token, int32_t& target, CScene* size = nullptr)
{
    if (isImageName(token)) {
        int n = getTextureNum(std::string(token));
        target = getTexture(n, 0);
        if (size) {
            size->imageWidth = getTexture(n, 1);
            size->imageHeight = getTexture(n, 2);
        }
    } else if (isObjectName(token)) {
        target = getObjectNum(std::string(token));
    } else {
        readInt(token, target);
    }
}

// "mask" and its "to": an image name as for "object", anything else the integer; a mask has
// no object case.
void readMask(std::string_view token, int32_t& target)
{
    if (isImageName(token))
        readObject(token, target);
    else
        readInt(token, target);
}

CScene freshScene()
{
    CScene s{};
    s.type = 100;
    s.blendSrc = 770;   // GL_SRC_ALPHA
    s.blendDst = 1;     // GL_ONE: blending without "blendFunc" adds
    s.objectStart = s.objectEnd = s.objectId = -1;
    s.maskStart = s.maskEnd = s.maskId = -1;
    s.opacityStart = s.opacityEnd = s.opacity = 1.0f;
    return s;
}

// One timeline line into its record. "end" stops the reading in the middle of the line and
// sets ended; the record is then not to be used.
CScene parseLine(std::string_view text, bool& ended)
{
    CScene s = freshScene();
    LineReader in(text);
    std::string_view t;
    // Times past the int32 range stand at the limit rather than being left as they were: a huge
    // duration left at 0 would end the scene where it starts, and a huge start left at 0 would
    // disagree with the start time the option block listed the line under.
    if (in.read(t))
        intOf(t, s.startTime);
    while (in.keyword(t)) {
        if (t == "scene") {
            readInt(in.value(), s.sceneNo);
        } else if (t == "track") {
            readInt(in.value(), s.track);
        } else if (t == "type") {
            readInt(in.value(), s.type);
        } else if (t == "sync") {
            s.isSync = true;
            s.syncIndex = -1;
            readInt(in.value(), s.syncTrack);
        } else if (t == "insync") {
            s.isInsync = true;
        } else if (t == "duration") {
            intOf(in.value(), s.duration);
            s.endTime = addTimes(s.startTime, s.duration);
        } else if (t == "object") {
            readObject(in.value(), s.objectStart, &s);
            if (in.to()) {
                s.animObject = true;
                readObject(in.value(), s.objectEnd);
            }
        } else if (t == "mask") {
            s.useMask = true;
            readMask(in.value(), s.maskStart);
            if (in.to()) {
                s.animMask = true;
                readMask(in.value(), s.maskEnd);
            }
        } else if (t == "blendFunc") {
            s.useBlendFunc = true;
            readInt(in.value(), s.blendSrc);
            readInt(in.value(), s.blendDst);
        } else if (t == "opacity") {
            s.useOpacity = true;
            readFloat(in.value(), s.opacityStart);
            if (in.to()) {
                s.animOpacity = true;
                readFloat(in.value(), s.opacityEnd);
            }
        } else if (t == "color") {
            s.useColor = true;
            readVector(in, s.colorStart);
            if (in.to()) {
                s.animColor = true;
                readVector(in, s.colorEnd);
            }
        } else if (t == "angle") {
            s.useRotate = true;
            readFloat(in.value(), s.angleStart);
            if (in.to()) {
                s.animAngle = true;
                readFloat(in.value(), s.angleEnd);
            }
        } else if (t == "rotate") {
            s.useRotate = true;
            readVector(in, s.axisStart);
            if (in.to()) {
                s.animRotate = true;
                readVector(in, s.axisEnd);
            }
        } else if (t == "scale") {
            s.useScale = true;
            readVector(in, s.scaleStart);
            if (in.to()) {
                s.animScale = true;
                readVector(in, s.scaleEnd);
            }
        } else if (t == "translate") {
            s.useTranslate = true;
            readVector(in, s.translateStart);
            if (in.to()) {
                s.animTranslate = true;
                readVector(in, s.translateEnd);
            }
        } else if (t == "move") {
            s.useMove = true;
            readPoint(in, s.moveStart);
            if (in.to()) {
                s.animMove = true;
                readPoint(in, s.moveEnd);
            }
        } else if (t == "blend") {
            s.useBlend = true;
        } else if (t == "envmap") {
            s.useEnvmap = true;
        } else if (t == "reflect") {
            s.useReflect = true;
        } else if (t == "wireframe") {
            s.useWireframe = true;
        } else if (t == "center") {
            s.useCenter = true;
        } else if (t == "???") {
        } else if (t == "end") {
            ended = true;
            return s;
        }
    }
    if (s.isSync)
        s.syncEndTime = s.endTime;
    return s;
}

}  // namespace

// Parses the line at nextLine and every directly following line listed with the same start
// time. Each record goes in front of the first listed scene of a lower track, as if the records
// were inserted one after another, but the batch goes in with one merge.
//
// The list is not always in track order (a sync scene takes its template's track where it
// stands), yet the running minimum of its tracks is, a record's place is where that minimum
// first drops below its track, and a record put in there leaves the minimum of the scenes
// behind it as it was. So one-at-a-time inserting gives the same list as sorting the batch by
// falling track, stably (the order it gives the batch among itself), and merging it in, the
// listed scenes first among equals.
void CScript::parse()
{
    std::size_t count = std::min(sceneLines.size(), startTimes.size());
    if (nextLine < 0 || static_cast<std::size_t>(nextLine) >= count)
        return;
    std::size_t last = static_cast<std::size_t>(nextLine) + 1;
    while (last < count && startTimes[last] == startTimes[last - 1])
        last++;
    std::vector<CScene> batch;
    batch.reserve(last - static_cast<std::size_t>(nextLine));
    bool ended = false;
    do {
        CScene s = parseLine(sceneLines[nextLine], ended);
        if (ended)
            break;   // the lines before "end" are listed all the same
        if (s.sceneNo == 1)
            scene1.copy(s);
        batch.push_back(s);
        nextLine++;
    } while (static_cast<std::size_t>(nextLine) < last);
    // The batch's order is sorted as pairs of track and line, not as whole records.
    std::vector<std::pair<int32_t, std::size_t>> order(batch.size());
    for (std::size_t k = 0; k < batch.size(); k++)
        order[k] = {batch[k].track, k};
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.first > b.first || (a.first == b.first && a.second < b.second);
    });

    // The merge, in one pass: for each record, the listed scenes up to the first of a lower
    // track, then the record.
    std::vector<CScene> merged;
    merged.reserve(scenes.size() + batch.size());
    std::size_t k = 0;
    for (const auto& o : order) {
        while (k < scenes.size() && scenes[k].track >= o.first)
            merged.push_back(scenes[k++]);
        merged.push_back(batch[o.second]);
    }
    merged.insert(merged.end(), scenes.begin() + static_cast<std::ptrdiff_t>(k), scenes.end());
    scenes.swap(merged);
    current = scenes.begin();
    if (ended)
        engine.quit();
}
