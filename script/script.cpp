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

// An optional sign and decimal digits at the token's start; the rest is ignored. No digits, or
// a value outside 32 signed bits, leaves the target as it was.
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
    if (value > INT32_MAX)
        return;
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

// "object" and its "to": an image name gives the texture's GL name, an object name its
// registry position, anything else the integer written.
void readObject(std::string_view token, int32_t& target)
{
    if (isImageName(token))
        target = getTexture(getTextureNum(std::string(token)), 0);
    else if (isObjectName(token))
        target = getObjectNum(std::string(token));
    else
        readInt(token, target);
}

// "mask" and its "to": an image name gives the texture's GL name, anything else the integer.
void readMask(std::string_view token, int32_t& target)
{
    if (isImageName(token))
        target = getTexture(getTextureNum(std::string(token)), 0);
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

int32_t wrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// One timeline line into its record. "end" leaves from the middle of the line.
CScene parseLine(std::string_view text)
{
    CScene s = freshScene();
    LineReader in(text);
    std::string_view t;
    if (in.read(t))
        readInt(t, s.startTime);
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
            readInt(in.value(), s.duration);
            s.endTime = wrapAdd(s.startTime, s.duration);
        } else if (t == "object") {
            std::string_view name = in.value();
            if (isImageName(name)) {
                int n = getTextureNum(std::string(name));
                s.objectStart = getTexture(n, 0);
                s.imageWidth = getTexture(n, 1);
                s.imageHeight = getTexture(n, 2);
            } else {
                readObject(name, s.objectStart);
            }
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
            engine.quit();
        }
    }
    if (s.isSync)
        s.syncEndTime = s.endTime;
    return s;
}

}  // namespace

// Parses the line at nextLine and every directly following line listed with the same start
// time; each record goes in front of the first scene of a lower track.
void CScript::parse()
{
    std::size_t count = std::min(sceneLines.size(), startTimes.size());
    if (nextLine < 0 || static_cast<std::size_t>(nextLine) >= count)
        return;
    do {
        CScene s = parseLine(sceneLines[nextLine]);
        if (s.sceneNo == 1)
            scene1.copy(s);
        for (current = scenes.begin(); current != scenes.end(); ++current)
            if (current->track < s.track)
                break;
        current = scenes.insert(current, s);
        nextLine++;
    } while (static_cast<std::size_t>(nextLine) < count &&
             startTimes[nextLine] == startTimes[nextLine - 1]);
}
