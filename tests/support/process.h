// Running the player (or any program) as a child process in a folder of its own.
#pragma once

#include <string>
#include <vector>

struct ProcessResult {
    int status = -1;        // exit status, or -1 when killed by a signal or timed out
    int signal = 0;         // the signal that ended it, if any
    bool timedOut = false;
    std::string out;        // standard output
    std::string err;        // standard error
};

// Starts argv[0] with the extra environment settings ("NAME=value") in cwd; kills it after
// timeoutMs. onStart, when given, runs in the parent with the child's pid once it runs.
ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& cwd,
                         const std::vector<std::string>& env = {}, int timeoutMs = 20000,
                         void (*onStart)(int pid, void* ctx) = nullptr, void* ctx = nullptr);

// Whether the process is still running: one that has ended but not yet been waited for (as
// runProcess's child is while onStart runs) is not.
bool processRunning(int pid);

// Settings for runProcess's env that leave a player run nothing of this process's own
// environment that chooses SDL's drivers or its window: every SDL_ variable is removed, DISPLAY
// is set to display (removed when display is empty), and then come the given settings.
std::vector<std::string> playerEnvironment(const std::string& display,
                                           const std::vector<std::string>& settings = {});

// The standard output of a shell command; empty when it cannot be run.
std::string commandOutput(const std::string& command);

// A new empty folder under /tmp, removed by removeTree.
std::string makeTempDir();
void removeTree(const std::string& path);

// A new temporary folder, made the working directory, with an empty data/ when withData is
// set; both asset registries are emptied. leaveShowFolder goes back, empties the registries
// again and removes the folder.
std::string enterShowFolder(bool withData = true);
void leaveShowFolder(const std::string& dir);

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
// The text with a carriage return put before each line feed, as Windows editors write it.
std::string withCrLf(const std::string& text);

// The path of the built player program.
std::string playerPath();
