// The script reader and the option block. The reader turns the script file into preprocessed
// lines: comment and empty lines dropped, Define macros and GL constant names replaced, times in
// seconds turned into milliseconds, continued lines joined, "@end" last. optionParse then makes
// the sync tracks, sets the start-up options and files the timeline lines with their start
// times. A script file that cannot be opened ends the process with status 1 and a message; a
// line whose replacements never end is dropped with a message; nothing else is reported.
#include "script/script.h"

#include "shell/init.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <string_view>
#include <sys/stat.h>

CScript script;

namespace {

constexpr int kMaxReplacementsPerLine = 1000;  // a line that needs more never ends
constexpr size_t kMaxLineGrowth = 65536;       // characters the replacements may add to a line
constexpr size_t kMessageTextLength = 60;      // characters of a script line quoted in a message

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

size_t skipBlanks(std::string const& s, size_t pos)
{
    while (pos < s.size() && isBlank(s[pos]))
        ++pos;
    return pos;
}

size_t tokenEnd(std::string const& s, size_t pos)
{
    while (pos < s.size() && !isBlank(s[pos]))
        ++pos;
    return pos;
}

// All the reader needs to know of the previous token: whether the next one stands in a time
// position, and whether it starts the words of a Sync line.
enum class Prev { None, Duration, Sync, Other };

Prev prevOf(std::string_view token)
{
    if (token == "duration")
        return Prev::Duration;
    if (token == "Sync")
        return Prev::Sync;
    return Prev::Other;
}

// Digits and full stops only, at least one of each: 2.5, 5., .5 and 1.2.3, not 25 or -0.5.
bool isDottedNumber(std::string_view token)
{
    bool digit = false, dot = false;
    for (char c : token) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.')
            dot = true;
        else
            return false;
    }
    return digit && dot;
}

// Seconds to whole milliseconds, truncated. The product is formed in 80-bit extended precision
// on purpose: it keeps the double's shortfall below values like 0.3, which thus gives 299.
// The token is followed by a blank or the end of the text, so strtod stops within it.
int32_t millisecondsOf(const char* token)
{
    long double ms = static_cast<long double>(std::strtod(token, nullptr)) * 1000;
    if (ms >= 2147483648.0L)
        return INT32_MAX;
    return static_cast<int32_t>(ms);
}

// The integer at the start of a word: an optional sign and decimal digits, the rest ignored.
// False when the word does not begin with a number. Values beyond 32 bits saturate.
bool intOf(std::string_view word, int32_t& value)
{
    size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-'))
        negative = word[i++] == '-';
    if (i == word.size() || word[i] < '0' || word[i] > '9')
        return false;
    int64_t v = 0;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i)
        v = std::min<int64_t>(v * 10 + (word[i] - '0'), int64_t(INT32_MAX) + 1);
    value = static_cast<int32_t>(negative ? -v : std::min<int64_t>(v, INT32_MAX));
    return true;
}

// The next word of a line from pos on, or an empty view when the line has no further word.
std::string_view nextWord(std::string const& line, size_t& pos)
{
    size_t start = skipBlanks(line, pos);
    pos = tokenEnd(line, start);
    return std::string_view(line.data() + start, pos - start);
}

// A size word of the option table: the GL screen and the video mode alike.
void setScreenSize(int32_t width, int32_t height)
{
    einit.width = einit.videoWidth = width;
    einit.height = einit.videoHeight = height;
}

// A Define whose macro text is still the rest of the line as the line is being rewritten: the
// text is read off the line when the macro is used and fixed when the line ends.
struct OpenDefine {
    std::string name;
    bool joined;     // the Define stood on an earlier physical line of a continued line
    size_t at;       // where the word "Define" stands in the current text (when not joined)
    size_t offset;   // where the macro text starts, in the current text or in the joined text
};

// The reader of one script: the file's lines and the state of the line being read.
class ScriptReader {
public:
    ScriptReader(CScript& s, std::istream& in, const char* name) : s(s), in(in), name(name) {}
    void readAll();

private:
    CScript& s;
    std::istream& in;
    const char* name;
    int lineNo = 0;          // number of the physical line last read
    std::string raw;         // that line as it stands in the file, for messages
    std::string text;        // the current text, rewritten by every replacement
    std::string joined;      // the parts of a continued line before the current text
    std::string key;         // lookup buffer
    std::string openValue;   // the text of an open Define, read off the line
    size_t rawLength = 0;    // characters of the line as it stands in the file
    bool continued = false, definition = false;
    Prev prev = Prev::None;
    bool afterSync = false;
    int replacements = 0;
    // What the scan of the current text has passed, before pos:
    size_t pos = 0;
    size_t firstToken = std::string::npos;   // the first token
    size_t firstDotted = std::string::npos;  // the first dotted number left as it was
    bool newName = false;                    // a Define made a macro name that was new
    std::vector<OpenDefine> open;
    std::map<std::string, std::pair<bool, std::string>> saved;  // macros before this line
    bool constantStart[256] = {}, defineStart[256] = {};         // first characters of names

    bool readPhysical(std::string& into);
    bool readLine();
    bool scan();
    void startText();
    void define(size_t defineAt, size_t nameFrom);
    void continueLine();
    bool replace(size_t start, size_t end, std::string const& replacement);
    std::string const& macroText(std::map<std::string, std::string>::iterator macro);
    std::string openText(OpenDefine const& d);
    void report(const char* what);
};

// One physical line, without its line feed and without a carriage return before the line feed.
// At the end of the file the line is empty and the result false.
bool ScriptReader::readPhysical(std::string& into)
{
    into.clear();
    if (!std::getline(in, into))
        return false;
    ++lineNo;
    if (!in.eof() && !into.empty() && into.back() == '\r')
        into.pop_back();
    return true;
}

void ScriptReader::readAll()
{
    for (auto const& constant : s.constants)
        constantStart[static_cast<unsigned char>(constant.first[0])] = true;
    for (auto const& macro : s.defines)
        defineStart[static_cast<unsigned char>(macro.first[0])] = true;
    while (readPhysical(raw)) {
        if (raw.empty() || raw[0] == '#')
            continue;
        if (readLine())
            return;
    }
    s.lines.push_back("@end");
}

void ScriptReader::startText()
{
    pos = 0;
    firstToken = firstDotted = std::string::npos;
    newName = false;
}

// One line from its first physical line in raw: scanned, then stored, dropped, or the end.
// True when it was the end marker.
bool ScriptReader::readLine()
{
    text = raw;
    joined.clear();
    rawLength = text.size();
    continued = definition = false;
    prev = Prev::None;
    afterSync = false;
    replacements = 0;
    open.clear();
    saved.clear();
    startText();

    if (!scan()) {
        // The line is dropped whole: its Defines are undone too.
        for (auto const& m : saved) {
            if (m.second.first)
                s.defines[m.first] = m.second.second;
            else
                s.defines.erase(m.first);
        }
        open.clear();
        return false;
    }
    for (OpenDefine const& d : open)
        s.defines[d.name] = openText(d);
    open.clear();

    if (text == "@end") {
        s.lines.push_back("@end");
        return true;
    }
    if (definition)
        return false;
    if (continued)
        s.lines.push_back(joined + text);
    else
        s.lines.push_back(std::move(text));
    return false;
}

// Scans the current text token by token to its end. False when the line had to be stopped.
bool ScriptReader::scan()
{
    for (;;) {
        if (prev == Prev::Sync)
            afterSync = true;
        size_t start = skipBlanks(text, pos);
        if (start == text.size())
            return true;
        size_t end = tokenEnd(text, start);
        std::string_view token(text.data() + start, end - start);
        if (firstToken == std::string::npos)
            firstToken = start;

        bool dotted = isDottedNumber(token);
        if (dotted && (prev == Prev::None || prev == Prev::Duration || afterSync)) {
            if (!replace(start, end, std::to_string(millisecondsOf(text.c_str() + start))))
                return false;
            continue;
        }
        if (token == "\\") {
            continueLine();
            continue;
        }
        if (token == "Define") {
            define(start, end);
            continue;
        }
        // Constants are asked first: a macro named like a constant never applies.
        unsigned char first = static_cast<unsigned char>(token[0]);
        if (constantStart[first]) {
            key.assign(token);
            auto constant = s.constants.find(key);
            if (constant != s.constants.end()) {
                if (!replace(start, end, std::to_string(constant->second)))
                    return false;
                continue;
            }
        }
        if (defineStart[first]) {
            key.assign(token);
            auto macro = s.defines.find(key);
            if (macro != s.defines.end()) {
                if (!replace(start, end, macroText(macro)))
                    return false;
                continue;
            }
        }
        if (dotted && firstDotted == std::string::npos)
            firstDotted = start;
        prev = prevOf(token);
        pos = end;
    }
}

// "Define" at defineAt, its name the next token after nameFrom. The macro text is the rest of
// the line from the second character after the name, and it follows the line as the line is
// rewritten; the scan goes on after the name, so the text is scanned like the rest of the line.
void ScriptReader::define(size_t defineAt, size_t nameFrom)
{
    definition = true;
    size_t start = skipBlanks(text, nameFrom);
    if (start == text.size()) {   // no name: nothing is defined
        pos = start;
        return;
    }
    size_t end = tokenEnd(text, start);
    std::string macro(text, start, end - start);
    if (saved.find(macro) == saved.end()) {
        auto old = s.defines.find(macro);
        if (old != s.defines.end())
            saved.emplace(macro, std::make_pair(true, old->second));
        else
            saved.emplace(macro, std::make_pair(false, std::string()));
    }
    if (s.defines.try_emplace(macro).second) {
        newName = true;
        defineStart[static_cast<unsigned char>(macro[0])] = true;
    }
    open.push_back(OpenDefine{macro, false, defineAt, std::min(end + 1, text.size())});
    prev = prevOf(macro);
    pos = end;
}

// A lone backslash: the current text less its last character joins the line, and the next
// physical line, read as it is, becomes the current text. The previous token carries over.
void ScriptReader::continueLine()
{
    size_t base = joined.size();
    joined.append(text, 0, text.size() - 1);
    for (OpenDefine& d : open) {
        if (!d.joined) {
            d.joined = true;
            d.offset = std::min(base + d.offset, joined.size());
        }
    }
    readPhysical(raw);
    text = raw;
    rawLength += text.size();
    continued = true;
    startText();
}

std::string ScriptReader::openText(OpenDefine const& d)
{
    if (d.joined)
        return joined.substr(d.offset) + text;
    return text.substr(d.offset);
}

std::string const& ScriptReader::macroText(std::map<std::string, std::string>::iterator macro)
{
    for (size_t i = open.size(); i-- > 0;) {
        if (open[i].name == macro->first) {
            openValue = openText(open[i]);
            return openValue;
        }
    }
    return macro->second;
}

// Puts the replacement where the token [start, end) stands, then restarts the scan of the
// current text from its start, as if every token were read again. The tokens before the
// replaced one are the same as in the last pass, and reading them again does exactly what it
// did then (their Defines take their texts anew, which open Defines do by themselves), unless
//  - a Define of the last pass made a new macro name, which an earlier token may be; or
//  - a dotted number left as it was now stands in a time position: after "Sync", or as the
//    first token when the replaced token (the previous token of the first one after a
//    restart) was "duration" or "Sync".
// The scan resumes at the first token that may be handled differently: at the start of the
// text, at that dotted number, or at the replacement.
bool ScriptReader::replace(size_t start, size_t end, std::string const& replacement)
{
    if (++replacements > kMaxReplacementsPerLine) {
        report("replacements do not end");
        return false;
    }
    if (joined.size() + text.size() - (end - start) + replacement.size() >
        rawLength + kMaxLineGrowth) {
        report("replacements grow the line beyond 65536 characters");
        return false;
    }
    Prev replaced = prevOf(std::string_view(text.data() + start, end - start));
    size_t resume = start;
    if (newName)
        resume = 0;
    else if (firstDotted != std::string::npos &&
             (afterSync || replaced == Prev::Sync ||
              (replaced == Prev::Duration && firstDotted == firstToken)))
        resume = firstDotted;

    // Defines from the resume point on run again when the scan reaches them; until then their
    // macros keep the texts they had.
    size_t keep = open.size();
    while (keep > 0 && !open[keep - 1].joined && open[keep - 1].at >= resume)
        --keep;
    for (size_t i = keep; i < open.size(); ++i)
        s.defines[open[i].name] = text.substr(open[i].offset);
    open.resize(keep);

    text.replace(start, end - start, replacement);

    if (firstToken < resume) {
        size_t e = resume;
        while (isBlank(text[e - 1]))
            --e;
        size_t b = e;
        while (b > 0 && !isBlank(text[b - 1]))
            --b;
        prev = prevOf(std::string_view(text.data() + b, e - b));
    } else {
        prev = replaced;
        firstToken = std::string::npos;
    }
    if (replaced == Prev::Sync)
        afterSync = true;
    if (firstDotted >= resume)
        firstDotted = std::string::npos;
    newName = false;
    pos = resume;
    return true;
}

// One line on stderr naming the script line as it stands in the file.
void ScriptReader::report(const char* what)
{
    std::string shown = raw.substr(0, kMessageTextLength);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    if (raw.size() > kMessageTextLength)
        shown += "...";
    std::fprintf(stderr, "%s: line %d: %s, line not stored: %s\n", name, lineNo, what,
                 shown.c_str());
}

}  // namespace

void CScript::defineInit()
{
    static const std::pair<const char*, int32_t> names[] = {
        {"GL_TRUE", 1},
        {"GL_FALSE", 0},
        {"GL_NEVER", 512},
        {"GL_LESS", 513},
        {"GL_EQUAL", 514},
        {"GL_LEQUAL", 515},
        {"GL_GREATER", 516},
        {"GL_NOTEQUAL", 517},
        {"GL_GEQUAL", 518},
        {"GL_ALWAYS", 519},
        {"GL_LIGHT0", 0},
        {"GL_LIGHT1", 1},
        {"GL_LIGHT2", 2},
        {"GL_LIGHT3", 3},
        {"GL_LIGHT4", 4},
        {"GL_LIGHT5", 5},
        {"GL_LIGHT6", 6},
        {"GL_LIGHT7", 7},
        {"GL_AMBIENT", 0},
        {"GL_DIFFUSE", 1},
        {"GL_SPECULAR", 2},
        {"GL_SHININESS", 3},
        {"GL_EMISSION", 4},
        {"GL_POSITION", 5},
        {"GL_ONE", 1},
        {"GL_ZERO", 0},
        {"GL_SRC_COLOR", 768},
        {"GL_ONE_MINUS_SRC_COLOR", 769},
        {"GL_SRC_ALPHA", 770},
        {"GL_ONE_MINUS_SRC_ALPHA", 771},
        {"GL_DST_ALPHA", 772},
        {"GL_ONE_MINUS_DST_ALPHA", 773},
        {"GL_DST_COLOR", 774},
        {"GL_ONE_MINUS_DST_COLOR", 775},
        {"GL_SRC_ALPHA_SATURATE", 776},
    };
    defines.clear();
    constants.clear();
    for (auto const& n : names)
        constants[n.first] = n.second;
}

void CScript::init(const char* path)
{
    // A directory opens like a file but reads as an empty one: it is refused too.
    struct stat st;
    std::ifstream file;
#if defined(_WIN32)
    // Text mode, as Windows reads text: a carriage return before a line feed never reaches
    // the reader, and Ctrl-Z ends the file.
    const std::ios::openmode mode = std::ios::in;
#else
    const std::ios::openmode mode = std::ios::in | std::ios::binary;
#endif
    if (stat(path, &st) != 0 || !S_ISDIR(st.st_mode))
        file.open(path, mode);
    if (!file.is_open()) {
        std::fprintf(stderr, "%s: cannot open the script file, start-up stopped\n", path);
        std::exit(1);
    }
    readScript(file, path);
}

void CScript::readScript(std::istream& in, const char* name)
{
    defineInit();
    ScriptReader(*this, in, name).readAll();
    defines.clear();
    constants.clear();
    optionParse();
}

void CScript::optionParse()
{
    nextLine = 0;

    // The option block, up to the word "@sync". "Sync" and "Default" take the rest of their
    // line, so the keywords count only first on a line or after words that were ignored.
    size_t k = 0;
    bool inOptions = true;
    for (; k < lines.size() && inOptions; ++k) {
        std::string const& line = lines[k];
        size_t pos = 0;
        for (std::string_view word = nextWord(line, pos); !word.empty();
             word = nextWord(line, pos)) {
            if (word == "@sync") {
                inOptions = false;
                break;
            }
            if (word == "Sync") {
                // A pair makes an entry only when both words are numbers; a last word
                // without a partner makes none.
                std::vector<SYNC>& track = syncs.emplace_back();
                for (;;) {
                    std::string_view first = nextWord(line, pos);
                    std::string_view second = nextWord(line, pos);
                    if (second.empty())
                        break;
                    SYNC entry;
                    if (intOf(first, entry.track) && intOf(second, entry.duration))
                        track.push_back(entry);
                }
                break;
            }
            if (word == "Default") {
                for (word = nextWord(line, pos); !word.empty(); word = nextWord(line, pos)) {
                    if (word == "!fullscreen")
                        einit.windowed = true;
                    else if (word == "!sound")
                        einit.soundOn = false;
                    else if (word == "anaglyphic")
                        einit.anaglyph = true;
                    else if (word == "!gui")
                        einit.gui = false;
                    else if (word == "640x480")
                        setScreenSize(640, 480);
                    else if (word == "800x600")
                        setScreenSize(800, 600);
                    else if (word == "1024x768")
                        setScreenSize(1024, 768);
                }
                break;
            }
        }
    }

    // The timeline: the lines after the "@sync" line up to the line "@end", filed whole with
    // the start time of their first word (0 when it is no number).
    for (; !inOptions && k < lines.size() && lines[k] != "@end"; ++k) {
        size_t pos = 0;
        int32_t start = 0;
        intOf(nextWord(lines[k], pos), start);
        startTimes.push_back(start);
        sceneLines.push_back(std::move(lines[k]));
    }

    lines.clear();
    lines.shrink_to_fit();
}
