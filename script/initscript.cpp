// The script reader and the option block. The reader turns the script file into preprocessed
// lines: comment and empty lines dropped, Define macros and GL constant names replaced, times in
// seconds turned into milliseconds, continued lines joined, "@end" last. optionParse then makes
// the sync tracks, sets the start-up options and files the timeline lines with their start
// times. A script file that cannot be opened ends the process with status 1 and a message; a
// line whose macros never end is dropped with a message; nothing else is reported.
#include "script/script.h"

#include "shell/init.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <istream>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>

CScript script;

bool isBlank(char c)
{
    // A mask rather than six comparisons: the reader tests every character it scans.
    constexpr uint64_t kBlanks = 1ull << ' ' | 1ull << '\t' | 1ull << '\n' | 1ull << '\v' |
                                 1ull << '\f' | 1ull << '\r';
    unsigned char u = static_cast<unsigned char>(c);
    return u <= ' ' && (kBlanks >> u & 1);
}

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

namespace {

// Only macros can replace without end: times and constant names become digits once.
constexpr int kMaxMacroReplacementsPerLine = 1000;
// Characters the replacements may add to a line: far beyond any real script line, and a stop
// for macros that double each other. Such a line costs time in proportion to this figure
// before it is dropped.
constexpr size_t kMaxLineGrowth = size_t(1) << 20;   // 1 MiB
constexpr size_t kMessageTextLength = 60;   // characters of a script line quoted in a message

constexpr size_t npos = std::string::npos;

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


size_t skipBlanks(std::string_view s, size_t pos)
{
    while (pos < s.size() && isBlank(s[pos]))
        ++pos;
    return pos;
}

size_t tokenEnd(std::string_view s, size_t pos)
{
    while (pos < s.size() && !isBlank(s[pos]))
        ++pos;
    return pos;
}

// The next word of a line from pos on, or an empty view when the line has no further word.
std::string_view nextWord(std::string_view line, size_t& pos)
{
    size_t start = skipBlanks(line, pos);
    pos = tokenEnd(line, start);
    return line.substr(start, pos - start);
}

// A size word of the option table: the GL screen and the video mode alike.
void setScreenSize(int32_t width, int32_t height)
{
    einit.width = einit.videoWidth = width;
    einit.height = einit.videoHeight = height;
}

// The token scan: the current text of a line in two parts, what the scan has passed and what
// lies ahead. A replacement goes in front of the part ahead, into the room that the passed
// characters left there when it fits, so that a line of many replacements is rewritten in time
// linear in its length. Positions are counted in the whole current text.
struct LineText {
    std::string done;    // the passed text, up to `at`
    std::string ahead;   // from `at` on: the rest of the text
    size_t at = 0;
    size_t scan = 0;     // the scan position in ahead; what lies before it is passed too

    void reset(std::string line)
    {
        done.clear();
        ahead = std::move(line);
        at = scan = 0;
    }
    size_t pos() const { return done.size() + scan - at; }
    size_t size() const { return done.size() + ahead.size() - at; }

    // Passes the blanks at the scan position; false when the text ends first.
    bool skipBlanks()
    {
        scan = ::skipBlanks(ahead, scan);
        return scan < ahead.size();
    }
    // The token at the scan position (after skipBlanks). It is followed by a blank or by the
    // end of the string, so its data reads as a C string up to its end.
    std::string_view token() const
    {
        return std::string_view(ahead).substr(scan, tokenEnd(ahead, scan) - scan);
    }
    void pass(size_t n) { scan += n; }

    // Moves what the scan has passed to done, at once rather than token by token.
    void settle()
    {
        done.append(ahead, at, scan - at);
        at = scan;
    }
    void drop(size_t n)
    {
        settle();
        at = scan = at + n;
    }
    // Puts s in front of the text at the scan position; s must not lie in `ahead`.
    void prepend(std::string_view s)
    {
        settle();
        if (s.size() > at) {
            // As much room again in front, so that growing replacements stay linear.
            size_t rest = ahead.size() - at, room = s.size() + rest;
            std::string grown;
            grown.reserve(room + rest);
            grown.resize(room);
            grown.append(ahead, at, rest);
            ahead.swap(grown);
            at = room;
        }
        at -= s.size();
        std::memcpy(&ahead[at], s.data(), s.size());
        scan = at;
    }
    // Moves the scan position back to p: the text from p on lies ahead again.
    void backTo(size_t p)
    {
        settle();
        prepend(std::string_view(done).substr(p));
        done.resize(p);
    }
    // Appends the current text from position p to its end.
    void appendFrom(size_t p, std::string& out)
    {
        settle();
        if (p <= done.size()) {
            out.append(done, p);
            out.append(ahead, at);
        } else {
            out.append(ahead, at + p - done.size());
        }
    }
    // The whole text, once the scan has passed it.
    std::string finish()
    {
        settle();
        return std::move(done);
    }
};

// The macro table. A macro's text is the rest of its Define's line, and a Define's line may be
// long and hold many Defines: each line's final text is kept once, and its macros point into
// it. While the line is read its Defines are open: their texts follow the line as it is
// rewritten, read off it when a macro is used.
struct MacroTable {
    struct Text {
        size_t text = 0;     // index into texts
        size_t offset = 0;   // where the macro's text starts
    };
    struct Macro {
        Text text;                // the text, once a line that defines the macro has ended
        int open = -1;            // the last open Define of the name, or -1
        int savedFor = -1;        // the line whose start the entry was saved at
    };
    using Map = std::map<std::string, Macro, std::less<>>;
    struct OpenDefine {
        Map::iterator macro;
        int sameName;    // the open Define of the same name before this one, or -1
        bool joined;     // the Define stood on an earlier physical line of a continued line
        size_t at;       // where "Define" stands in the current text (when not joined)
        size_t offset;   // where the text starts, in the current text or in the joined text
    };

    Map macros;
    std::deque<std::string> texts;   // the lines and line parts that macro texts point into
    std::vector<OpenDefine> open;
    std::vector<std::pair<Map::iterator, std::optional<Text>>> saved;   // entries at line start
    std::string value;   // an open Define's text, read off the line
    bool startsName[256] = {};   // first characters of the names, a quick test

    Map::iterator find(std::string_view token)
    {
        if (!startsName[static_cast<unsigned char>(token[0])])
            return macros.end();
        return macros.find(token);
    }

    // A Define of name in the current text; true when the name was new.
    bool define(std::string_view name, int lineSerial, size_t at, size_t offset)
    {
        auto [it, fresh] = macros.try_emplace(std::string(name));
        Macro& m = it->second;
        if (m.savedFor != lineSerial) {
            saved.emplace_back(it, fresh ? std::nullopt : std::optional<Text>(m.text));
            m.savedFor = lineSerial;
        }
        startsName[static_cast<unsigned char>(name[0])] = true;
        open.push_back(OpenDefine{it, m.open, false, at, offset});
        m.open = static_cast<int>(open.size()) - 1;
        return fresh;
    }

    // The text of a macro now: the line from its open Define on, or its kept text.
    std::string_view textOf(Macro const& m, std::string const& joined, LineText& line)
    {
        if (m.open < 0)
            return std::string_view(texts[m.text.text]).substr(m.text.offset);
        OpenDefine const& d = open[m.open];
        value.clear();
        if (d.joined) {
            value.append(joined, d.offset);
            line.appendFrom(0, value);
        } else {
            line.appendFrom(d.offset, value);
        }
        return value;
    }

    // The Defines at or after position from in the current text will run again when the scan
    // reaches them; until then their macros keep the texts they have now.
    void freezeFrom(size_t from, LineText& line)
    {
        size_t keep = open.size();
        while (keep > 0 && !open[keep - 1].joined && open[keep - 1].at >= from)
            --keep;
        if (keep == open.size())
            return;
        size_t first = open[keep].offset;
        texts.emplace_back();
        line.appendFrom(first, texts.back());
        for (size_t i = keep; i < open.size(); ++i)
            open[i].macro->second.text = Text{texts.size() - 1, open[i].offset - first};
        for (size_t i = keep; i < open.size(); ++i) {
            int& last = open[i].macro->second.open;
            while (last >= static_cast<int>(keep))
                last = open[last].sameName;
        }
        open.resize(keep);
    }

    // The backslash: the current text is joined to the text before it from base on.
    void join(size_t base, size_t joinedSize)
    {
        for (OpenDefine& d : open) {
            if (!d.joined) {
                d.joined = true;
                d.offset = std::min(base + d.offset, joinedSize);
            }
        }
    }

    // The line of the open Defines has ended: whole is its final text, its joined part of
    // joinedSize characters first.
    void endLine(std::string&& whole, size_t joinedSize)
    {
        if (!open.empty()) {
            texts.push_back(std::move(whole));
            for (size_t i = 0; i < open.size(); ++i) {
                Macro& m = open[i].macro->second;
                if (m.open == static_cast<int>(i))
                    m.text = Text{texts.size() - 1,
                                  open[i].joined ? open[i].offset : joinedSize + open[i].offset};
            }
            for (OpenDefine const& d : open)
                d.macro->second.open = -1;
        }
        open.clear();
        saved.clear();
    }

    // The line was dropped: its Defines are undone too.
    void undoLine()
    {
        for (auto& [it, text] : saved) {
            if (text) {
                it->second.text = *text;
                it->second.open = -1;
            } else {
                macros.erase(it);
            }
        }
        open.clear();
        saved.clear();
    }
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
    int lineSerial = 0;      // number of the script line being read
    std::string raw;         // the physical line last read, as it stands in the file
    LineText line;           // the current text
    std::string joined;      // the parts of a continued line before the current text
    std::string key;         // lookup buffer
    std::string digits;      // a replacement in digits
    MacroTable macros;
    size_t rawLength = 0;    // characters of the line as it stands in the file
    bool continued = false, definition = false;
    Prev prev = Prev::None;
    bool afterSync = false;
    int macroReplacements = 0;
    // What the scan of the current text has passed, before the scan position:
    size_t firstToken = npos;                  // the first token
    size_t firstDotted = npos;                 // the first dotted number left as it was
    std::vector<std::string_view> newNames;    // names new since the last replacement
    // Where each token left as it was first stands, for the passed text up to indexedTo;
    // built only when a Define has made a new name.
    std::unordered_map<std::string, size_t> firstUse;
    size_t indexedTo = 0;
    bool constantStart[256] = {};   // first characters of the constant names

    bool readPhysical(std::string& into);
    bool readLine();
    bool scan();
    void startText();
    void define(size_t keywordLength);
    void continueLine();
    size_t firstUseOfNewName();
    bool replace(std::string_view token, std::string_view replacement, bool macro);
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
    firstToken = firstDotted = npos;
    newNames.clear();
    firstUse.clear();
    indexedTo = 0;
}

// One line from its first physical line in raw: scanned, then stored, dropped, or the end.
// True when it was the end marker.
bool ScriptReader::readLine()
{
    ++lineSerial;
    line.reset(raw);
    joined.clear();
    rawLength = raw.size();
    continued = definition = false;
    prev = Prev::None;
    afterSync = false;
    macroReplacements = 0;
    startText();

    if (!scan()) {
        macros.undoLine();
        return false;
    }
    std::string text = line.finish();
    if (text == "@end") {
        s.lines.push_back("@end");
        return true;
    }
    if (definition) {
        macros.endLine(joined + text, joined.size());
        return false;
    }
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
        if (!line.skipBlanks())
            return true;
        std::string_view token = line.token();
        if (firstToken == npos)
            firstToken = line.pos();

        bool dotted = isDottedNumber(token);
        if (dotted && (prev == Prev::None || prev == Prev::Duration || afterSync)) {
            digits = std::to_string(millisecondsOf(token.data()));
            if (!replace(token, digits, false))
                return false;
            continue;
        }
        if (token == "\\") {
            continueLine();
            continue;
        }
        if (token == "Define") {
            define(token.size());
            continue;
        }
        // Constants are asked first: a macro named like a constant never applies.
        if (constantStart[static_cast<unsigned char>(token[0])]) {
            key.assign(token);
            auto constant = s.constants.find(key);
            if (constant != s.constants.end()) {
                digits = std::to_string(constant->second);
                if (!replace(token, digits, false))
                    return false;
                continue;
            }
        }
        auto macro = macros.find(token);
        if (macro != macros.macros.end()) {
            if (!replace(token, macros.textOf(macro->second, joined, line), true))
                return false;
            continue;
        }
        if (dotted && firstDotted == npos)
            firstDotted = line.pos();
        prev = prevOf(token);
        line.pass(token.size());
    }
}

// "Define" at the scan position, its name the next token. The macro text is the rest of the
// line from the second character after the name, and it follows the line as the line is
// rewritten; the scan goes on after the name, so the text is scanned like the rest of the line.
void ScriptReader::define(size_t keywordLength)
{
    definition = true;
    size_t at = line.pos();
    line.pass(keywordLength);
    if (!line.skipBlanks())   // no name: nothing is defined
        return;
    std::string_view name = line.token();
    size_t offset = std::min(line.pos() + name.size() + 1, line.size());
    if (macros.define(name, lineSerial, at, offset))
        newNames.push_back(macros.open.back().macro->first);
    prev = prevOf(name);
    line.pass(name.size());
}

// A lone backslash: the current text less its last character joins the line, and the next
// physical line, read as it is, becomes the current text. The previous token carries over.
void ScriptReader::continueLine()
{
    size_t base = joined.size();
    line.appendFrom(0, joined);
    joined.pop_back();
    macros.join(base, joined.size());
    readPhysical(raw);
    line.reset(raw);
    rawLength += raw.size();
    continued = true;
    startText();
}

// The first position in the passed text of a token, left as it was, that a Define since the
// last replacement has made a macro name; npos when there is none.
size_t ScriptReader::firstUseOfNewName()
{
    // Index the tokens passed since the last time. A "Define" passed takes its name with it.
    line.settle();
    std::string_view done = line.done;
    size_t p = skipBlanks(done, indexedTo);
    while (p < done.size()) {
        size_t e = tokenEnd(done, p);
        std::string_view token = done.substr(p, e - p);
        if (token == "Define") {
            e = tokenEnd(done, skipBlanks(done, e));
        } else {
            firstUse.try_emplace(std::string(token), p);
        }
        p = skipBlanks(done, e);
    }
    indexedTo = done.size();

    size_t first = npos;
    for (std::string_view n : newNames) {
        key.assign(n);
        auto it = firstUse.find(key);
        if (it != firstUse.end())
            first = std::min(first, it->second);
    }
    return first;
}

// Puts the replacement where the token at the scan position stands, then goes on as if the
// scan restarted from the start of the current text, every token read again. The tokens before
// the replaced one are the same as in the last pass, and reading them again does exactly what
// it did then (their Defines take their texts anew, which open Defines do by themselves),
// unless
//  - a Define of the last pass made a new macro name, which an earlier token may be; or
//  - a dotted number left as it was now stands in a time position: after "Sync", or as the
//    first token when the replaced token (the previous token of the first one after a
//    restart) was "duration" or "Sync".
// The scan resumes at the first token that may be handled differently: that token, or the
// replacement. The replacement must not lie in the text ahead.
bool ScriptReader::replace(std::string_view token, std::string_view replacement, bool macro)
{
    if (macro && ++macroReplacements > kMaxMacroReplacementsPerLine) {
        report("macro replacements do not end");
        return false;
    }
    if (joined.size() + line.size() - token.size() + replacement.size() >
        rawLength + kMaxLineGrowth) {
        report("replacements grow the line by more than 1 MiB");
        return false;
    }
    size_t start = line.pos();
    Prev replaced = prevOf(token);
    size_t resume = start;
    if (!newNames.empty())
        resume = std::min(resume, firstUseOfNewName());
    if (firstDotted != npos && (afterSync || replaced == Prev::Sync ||
                                (replaced == Prev::Duration && firstDotted == firstToken)))
        resume = std::min(resume, firstDotted);

    macros.freezeFrom(resume, line);
    line.drop(token.size());
    line.prepend(replacement);
    if (resume < start) {
        line.backTo(resume);
        if (indexedTo > resume) {
            indexedTo = resume;
            for (auto it = firstUse.begin(); it != firstUse.end();)
                it = it->second >= resume ? firstUse.erase(it) : std::next(it);
        }
    }

    if (firstToken < resume) {
        std::string_view done = line.done;
        size_t e = resume;
        while (isBlank(done[e - 1]))
            --e;
        size_t b = e;
        while (b > 0 && !isBlank(done[b - 1]))
            --b;
        prev = prevOf(done.substr(b, e - b));
    } else {
        prev = replaced;
        firstToken = npos;
    }
    if (replaced == Prev::Sync)
        afterSync = true;
    if (firstDotted != npos && firstDotted >= resume)
        firstDotted = npos;
    newNames.clear();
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
