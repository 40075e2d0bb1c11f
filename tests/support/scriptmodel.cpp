/*
 * Preprocesses a script one logical line at a time, joining continued lines, turning times into
 * milliseconds and replacing constants and macros. physicalLines splits the bytes, then
 * modelReadScript scans each text token by token and starts over after each replacement until a
 * pass changes nothing. Macro texts live in one map that later lines read, so a line that is
 * dropped has to put back the definitions it changed.
 */
#include "support/scriptmodel.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

namespace {

// The light and material names have small numbers of their own here, not GL's enum values. The
// transparent comparison lets find take a string_view without building a string.
const std::map<std::string, int, std::less<>> kConstants = {
    {"GL_TRUE", 1}, {"GL_FALSE", 0}, {"GL_NEVER", 512}, {"GL_LESS", 513},
    {"GL_EQUAL", 514}, {"GL_LEQUAL", 515}, {"GL_GREATER", 516}, {"GL_NOTEQUAL", 517},
    {"GL_GEQUAL", 518}, {"GL_ALWAYS", 519}, {"GL_LIGHT0", 0}, {"GL_LIGHT1", 1},
    {"GL_LIGHT2", 2}, {"GL_LIGHT3", 3}, {"GL_LIGHT4", 4}, {"GL_LIGHT5", 5},
    {"GL_LIGHT6", 6}, {"GL_LIGHT7", 7}, {"GL_AMBIENT", 0}, {"GL_DIFFUSE", 1},
    {"GL_SPECULAR", 2}, {"GL_SHININESS", 3}, {"GL_EMISSION", 4}, {"GL_POSITION", 5},
    {"GL_ONE", 1}, {"GL_ZERO", 0}, {"GL_SRC_COLOR", 768}, {"GL_ONE_MINUS_SRC_COLOR", 769},
    {"GL_SRC_ALPHA", 770}, {"GL_ONE_MINUS_SRC_ALPHA", 771}, {"GL_DST_ALPHA", 772},
    {"GL_ONE_MINUS_DST_ALPHA", 773}, {"GL_DST_COLOR", 774}, {"GL_ONE_MINUS_DST_COLOR", 775},
    {"GL_SRC_ALPHA_SATURATE", 776},
};

bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Accepts digits and dots with at least one of each: 1.5, 5. and .5 pass, while 15, -1.5 and a
// lone dot do not.
bool dotted(std::string_view t)
{
    bool digit = false, dot = false;
    for (char c : t) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.')
            dot = true;
        else
            return false;
    }
    return digit && dot;
}

std::string millis(std::string_view t)
{
    std::string token(t);
    long double ms = static_cast<long double>(std::strtod(token.c_str(), nullptr)) * 1000.0L;
    if (ms >= 2147483648.0L)
        return "2147483647";
    return std::to_string(static_cast<int32_t>(ms));
}

// Physical lines as getline gives them, with a carriage return before a line feed dropped.
std::vector<std::string> physicalLines(const std::string& bytes)
{
    std::vector<std::string> out;
    size_t start = 0;
    // A newline at the very end adds no empty line, and a last line without a newline keeps its
    // carriage return.
    while (start < bytes.size()) {
        size_t nl = bytes.find('\n', start);
        if (nl == std::string::npos) {
            out.push_back(bytes.substr(start));
            break;
        }
        std::string line = bytes.substr(start, nl - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
        start = nl + 1;
    }
    return out;
}

}  // namespace

ScriptModelResult modelReadScript(const std::string& bytes, size_t workLimit)
{
    ScriptModelResult result;
    size_t work = 0;
    std::vector<std::string> phys = physicalLines(bytes);
    std::map<std::string, std::string, std::less<>> defines;
    size_t next = 0;
    while (next < phys.size()) {
        std::string raw = phys[next++];
        // This test is for the start of a logical line only; a continuation line that is empty or
        // starts with # is taken as text.
        if (raw.empty() || raw[0] == '#')
            continue;
        // text is the part being scanned, joined the finished parts before it that ended in a
        // backslash.
        std::string text = raw, joined;
        size_t rawLength = raw.size();
        bool continued = false, definition = false, afterSync = false, stopped = false;
        std::optional<std::string> prev;   // empty at the start of the line
        int macroReplacements = 0;
        std::map<std::string, std::optional<std::string>> before;    // for undoing the line
        std::vector<std::pair<std::string, size_t>> joinedDefines;   // name, offset in joined
        std::vector<std::pair<std::string, size_t>> passDefines;     // name, offset in text
        size_t pos = 0;
        for (;;) {
            // Once set, this holds for the rest of the logical line, through rescans and
            // continuations, so all later dotted numbers become milliseconds.
            if (prev && *prev == "Sync")
                afterSync = true;
            while (pos < text.size() && blank(text[pos]))
                ++pos;
            if (pos == text.size())
                break;
            size_t start = pos, end = pos;
            while (end < text.size() && !blank(text[end]))
                ++end;
            std::string_view token(text.data() + start, end - start);
            std::optional<std::string> replacement;
            // The order of the branches decides: a constant is looked up before the macros, so a
            // Define of GL_ONE never replaces it.
            if (dotted(token) && (!prev || *prev == "duration" || afterSync)) {
                replacement = millis(token);
            } else if (token == "\\") {
                size_t base = joined.size();
                joined += text.substr(0, text.size() - 1);
                // Offsets into text become offsets into joined. They are capped because joined did
                // not take the last character of text.
                for (auto& d : passDefines)
                    joinedDefines.emplace_back(d.first, std::min(base + d.second, joined.size()));
                passDefines.clear();
                // A backslash on the last line of the file continues into an empty text, which
                // ends the scan.
                text = next < phys.size() ? phys[next++] : std::string();
                rawLength += text.size();
                raw = text;
                continued = true;
                pos = 0;
                // A macro defined before the backslash runs on into the new text, so its value is
                // rebuilt from both parts.
                for (auto& d : joinedDefines)
                    defines[d.first] = joined.substr(d.second) + text;
                continue;
            } else if (token == "Define") {
                definition = true;
                size_t n = end;
                while (n < text.size() && blank(text[n]))
                    ++n;
                if (n == text.size()) {
                    pos = n;
                    continue;
                }
                size_t ne = n;
                while (ne < text.size() && !blank(text[ne]))
                    ++ne;
                std::string name = text.substr(n, ne - n);
                // Only the first change to a name is noted, so undoing returns to the state before
                // the line even if it defines the name twice.
                if (!before.count(name)) {
                    auto old = defines.find(name);
                    before[name] = old == defines.end() ? std::nullopt
                                                        : std::optional<std::string>(old->second);
                }
                // Exactly one blank after the name is skipped; further ones belong to the macro
                // text. The cap covers a name that ends the line.
                size_t offset = std::min(ne + 1, text.size());
                defines[name] = text.substr(offset);
                passDefines.emplace_back(name, offset);
                prev = name;
                // The scan goes on behind the name, so macros in the value are replaced at once:
                // with A as 5, Define B A stores 5 for B.
                pos = ne;
                continue;
            } else if (auto c = kConstants.find(token); c != kConstants.end()) {
                replacement = std::to_string(c->second);
            } else if (auto m = defines.find(token); m != defines.end()) {
                replacement = m->second;
                ++macroReplacements;
            }
            if (!replacement) {
                prev = std::string(token);
                pos = end;
                continue;
            }
            // Only macros count toward the 1000 a line: times and constants become digits once.
            if (macroReplacements > 1000 ||
                joined.size() + text.size() - token.size() + replacement->size() >
                    rawLength + (size_t(1) << 20)) {
                // The replacement that breaks a limit is not made. Define A A gets here: A keeps
                // turning into itself until the 1001st time.
                stopped = true;
                break;
            }
            // token points into text, so it is copied before text is rebuilt. prev stays set for
            // the rescan: with T as 1.5, a line starting with T gets 1.5 there, and it is not
            // converted, as it no longer counts as the line's first token.
            prev = std::string(token);
            text = text.substr(0, start) + *replacement + text.substr(end);
            work += text.size();
            if (work > workLimit) {
                result.gaveUp = true;
                return result;
            }
            pos = 0;
            // The rescan meets the Defines in text again and records new offsets. Those in joined
            // are not scanned again, so their values are refreshed here.
            passDefines.clear();
            for (auto& d : joinedDefines)
                defines[d.first] = joined.substr(d.second) + text;
        }
        if (stopped) {
            for (auto& b : before) {
                if (b.second)
                    defines[b.first] = *b.second;
                else
                    defines.erase(b.first);
            }
            ++result.stopped;
            continue;
        }
        // The expanded text is compared, so a macro that gives @end ends the script too.
        if (text == "@end") {
            result.lines.push_back("@end");
            return result;
        }
        if (definition)
            continue;
        result.lines.push_back(continued ? joined + text : text);
    }
    result.lines.push_back("@end");
    return result;
}
