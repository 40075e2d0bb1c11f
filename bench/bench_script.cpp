// Reading a generated script of timeline lines with macros, GL constants and times in seconds:
// the reader's lines per second against a plain read of the same file into strings, for
// 10,000 and 100,000 lines. Goal: within 10 times the plain read, and linear in the size.
// Then long lines: many Defines on one line, Defines followed by many words, Defines each
// followed by a replacement, and a Sync line of many times in seconds, each at two sizes ten
// times apart, with the time and the bytes allocated while reading. Goal: both grow ten times
// (linear).
#include "script/script.h"
#include "shell/init.h"
#include "support/process.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

// Bytes requested from operator new while counting is on.
static size_t allocatedBytes = 0;
static bool countAllocations = false;

void* operator new(size_t size)
{
    if (countAllocations)
        allocatedBytes += size;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}

namespace {

// Builds the input in memory: 16 header lines, one entry per timeline index cycling through four
// shapes, then the closing line. Every fourth entry is split over two physical lines, so 10,000
// entries make 12,517 lines in the file.
std::string generateScript(int timelineLines)
{
    std::string s = "# generated\n";
    for (int k = 0; k < 10; ++k)
        s += "Define FADE" + std::to_string(k) + " opacity 1 to 0." + std::to_string(k) + "\n";
    s += "Define SPIN rotate 0 1 0 angle 0 to 360\n";
    s += "Define ADD blendFunc GL_SRC_ALPHA GL_ONE\n";
    s += "Sync 1 0.5 2 0.25 1 0.5 2 0.25\n";
    s += "Default !fullscreen !sound 800x600\n";
    s += "@sync\n";
    for (int i = 0; i < timelineLines; ++i) {
        // Integer arithmetic gives exact tenths: i = 122 becomes "12.2".
        std::string t = std::to_string(i / 10) + "." + std::to_string(i % 10);
        switch (i % 4) {
        case 0:
            s += t + " scene 0 type 0 object obj" + std::to_string(i % 7) +
                 ".3ds FADE" + std::to_string(i % 10) + " SPIN duration 2.5 track 3\n";
            break;
        case 1:
            s += t + " scene 0 type 1 object img.jpg blend ADD color 0.5 0.25 1.0 to 1 1 1 " +
                 "duration 1.25 center\n";
            break;
        case 2:
            // The backslash before the newline continues the entry, so these two physical lines
            // must count as one timeline line in the check in main.
            s += t + " scene 0 type 1 object img.jpg blend blendFunc GL_ONE_MINUS_SRC_ALPHA " +
                 "GL_SRC_ALPHA move 0 0 to 320 240 \\\n  scale 1 1 1 to 2 2 2 duration 4.\n";
            break;
        default:
            // This shape writes its start as a whole number with no decimal point, so i = 123
            // gives 12300 rather than 12.3.
            s += std::to_string(i * 100) + " scene 0 sync 0 insync track " +
                 std::to_string(i % 3) + " FADE3 duration 0.75\n";
            break;
        }
    }
    s += "@end\n";
    return s;
}

double secondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The plain read: the file's lines into strings.
double plainRead(const std::string& path, size_t& lineCount)
{
    // The clock starts before the open, so opening the file and growing the vector are both part
    // of the baseline.
    auto t0 = std::chrono::steady_clock::now();
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    // Taken while the strings are still alive, so freeing them is not counted.
    double t = secondsSince(t0);
    lineCount = lines.size();
    return t;
}

double scriptRead(const std::string& path, size_t& timelineCount)
{
    // Called ahead of the clock so that its cost stays out of the figure.
    einit.defaults();
    auto t0 = std::chrono::steady_clock::now();
    // A new object for each run keeps the line count from adding up across runs; its construction
    // is timed, its destruction is not.
    CScript s;
    s.init(path.c_str());
    double t = secondsSince(t0);
    timelineCount = s.sceneLines.size();
    return t;
}

// One line of n Defines, each "Define N<k> " followed by what.
std::string definesLine(int n, const char* what)
{
    std::string s;
    for (int k = 0; k < n; ++k)
        s += "Define N" + std::to_string(k) + " " + what + " ";
    return s;
}

std::string longLine(int kind, int n)
{
    switch (kind) {
    case 0:   // n Defines on one line
        return definesLine(n, "a") + "\n";
    case 1: {   // n / 20 Defines, then 25 n words
        std::string s = definesLine(n / 20, "a");
        for (int k = 0; k < 25 * n; ++k)
            s += "w ";
        return s + "\n";
    }
    case 2:   // n Defines, each followed by a constant that is replaced
        return definesLine(n, "GL_ONE") + "\n";
    default: {   // a Sync line of 6 n pairs, each a track and a time in seconds
        std::string s = "Sync";
        for (int k = 0; k < 6 * n; ++k)
            s += " 1 0.5";
        return s + "\n";
    }
    }
}

// Reads the script from memory; the time in seconds and the bytes allocated meanwhile.
double readCounted(const std::string& bytes, size_t& allocated)
{
    std::istringstream in(bytes);
    einit.defaults();
    CScript s;
    allocatedBytes = 0;
    countAllocations = true;
    auto t0 = std::chrono::steady_clock::now();
    s.readScript(in, "bench");
    double t = secondsSince(t0);
    countAllocations = false;
    allocated = allocatedBytes;
    return t;
}

}  // namespace

int main()
{
    std::string dir = makeTempDir();
    std::string path = dir + "/script.txt";
    std::printf("%10s %12s %12s %12s %10s %14s\n", "lines", "reader ms", "plain ms", "ratio",
                "ns/line", "reader lines/s");
    double perLine10k = 0, perLine100k = 0;
    for (int n : {10000, 100000}) {
        writeFile(path, generateScript(n));
        double best = 1e9, bestPlain = 1e9;
        size_t timeline = 0, physical = 0;
        for (int run = 0; run < 7; ++run) {
            bestPlain = std::min(bestPlain, plainRead(path, physical));
            best = std::min(best, scriptRead(path, timeline));
        }
        if (timeline != static_cast<size_t>(n)) {
            std::fprintf(stderr, "bench_script: %zu timeline lines, %d expected\n", timeline, n);
            return 1;
        }
        double perLine = best / n * 1e9;
        (n == 10000 ? perLine10k : perLine100k) = perLine;
        std::printf("%10d %12.2f %12.2f %12.2f %10.1f %14.0f\n", n, best * 1e3, bestPlain * 1e3,
                    best / bestPlain, perLine, n / best);
    }
    std::printf("time per line at 100,000 over that at 10,000: %.2f (1 is linear)\n",
                perLine100k / perLine10k);
    removeTree(dir);

    const char* kinds[] = {"n Defines on one line", "n/20 Defines, then 25n words",
                           "n Defines, each with a constant", "Sync line of 6n pairs"};
    std::printf("\n%-32s %8s %10s %10s %12s %12s %10s %10s\n", "long line", "n", "line KB",
                "ms", "alloc KB", "alloc/line", "ms x", "alloc x");
    for (int kind = 0; kind < 4; ++kind) {
        double lastTime = 0;
        size_t lastAlloc = 0;
        for (int n : {2000, 20000}) {
            std::string bytes = longLine(kind, n);
            double best = 1e9;
            size_t allocated = 0;
            for (int run = 0; run < 3; ++run)
                best = std::min(best, readCounted(bytes, allocated));
            std::printf("%-32s %8d %10.0f %10.2f %12.0f %12.1f", kinds[kind], n,
                        bytes.size() / 1024.0, best * 1e3, allocated / 1024.0,
                        double(allocated) / bytes.size());
            if (lastAlloc)
                std::printf(" %10.1f %10.1f", best / lastTime, double(allocated) / lastAlloc);
            std::printf("\n");
            lastTime = best;
            lastAlloc = allocated;
        }
    }
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak RSS of the whole run: %ld MB\n", usage.ru_maxrss / 1024);
    return 0;
}
