/*
 * Runs programs as child processes and gives tests throwaway folders to work in. runProcess forks,
 * gathers the child's two output streams through pipes until both close or time runs out, then
 * reaps the child. playerEnvironment builds entries that depend on how runProcess applies them in
 * the child. enterShowFolder and leaveShowFolder share one saved working directory, so the pair
 * must not be nested.
 */
#include "support/process.h"

#include "assets/dir.h"
#include "support/scenefixture.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Makes one read, so the caller must know that fd is ready. End of file or a real error clears
// open; an interrupted or empty read leaves it set for another try.
void drain(int fd, std::string& into, bool& open)
{
    char buf[4096];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0)
        into.append(buf, static_cast<size_t>(n));
    else if (n == 0 || (errno != EINTR && errno != EAGAIN))
        open = false;
}

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& cwd,
                         const std::vector<std::string>& env, int timeoutMs,
                         void (*onStart)(int pid, void* ctx), void* ctx)
{
    ProcessResult result;
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0)
        return result;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0)
            dup2(devnull, 0);
        // _exit skips the exit handlers and stdio buffers copied from the parent, which would
        // otherwise run or be written twice.
        if (chdir(cwd.c_str()) != 0)
            _exit(127);
        // putenv keeps the pointer it is given, hence the copy. With glibc an entry without "="
        // removes the variable, and a later entry for the same name wins.
        for (const std::string& e : env)
            putenv(strdup(e.c_str()));
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // No PATH search is made, and a relative argv[0] is resolved from cwd, since chdir has
        // already happened.
        execv(args[0], args.data());
        _exit(127);
    }
    // While the parent held these write ends open, its reads would never reach end of file.
    close(outPipe[1]);
    close(errPipe[1]);
    // Runs before any output is read and before the deadline is set, so its own time does not
    // count against timeoutMs.
    if (onStart)
        onStart(pid, ctx);
    bool outOpen = true, errOpen = true;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (outOpen || errOpen) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) {
            result.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
        // poll ignores a negative descriptor, so a stream that has closed no longer wakes the
        // loop.
        fds[0].fd = outOpen ? outPipe[0] : -1;
        fds[1].fd = errOpen ? errPipe[0] : -1;
        if (poll(fds, 2, static_cast<int>(left)) < 0 && errno != EINTR)
            break;
        // Any event counts, not just POLLIN: a hang-up must reach drain too, so that it sees the
        // end of file.
        if (fds[0].revents)
            drain(outPipe[0], result.out, outOpen);
        if (fds[1].revents)
            drain(errPipe[0], result.err, errOpen);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(outPipe[0]);
    close(errPipe[0]);
    // After a timeout status stays at -1, even if the child managed to exit normally before the
    // kill.
    if (WIFEXITED(status) && !result.timedOut)
        result.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    return result;
}

bool processRunning(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    // The name may itself hold a parenthesis, so the last one is sought: in "42 (a) b) Z" it is at
    // 8 and the state at 10.
    size_t close = line.rfind(')');   // the state follows the command name in parentheses
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

std::vector<std::string> playerEnvironment(const std::string& display,
                                           const std::vector<std::string>& settings)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; e++) {
        std::string entry = *e;
        if (entry.rfind("SDL_", 0) == 0)
            env.push_back(entry.substr(0, entry.find('=')));  // a name alone removes it
    }
    env.push_back(display.empty() ? std::string("DISPLAY") : "DISPLAY=" + display);
    env.insert(env.end(), settings.begin(), settings.end());
    return env;
}

std::string commandOutput(const std::string& command)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

std::string makeTempDir()
{
    char templ[] = "/tmp/orvalin-test-XXXXXX";
    char* dir = mkdtemp(templ);
    return dir ? std::string(dir) : std::string();
}

void removeTree(const std::string& path)
{
    // Limits the recursive delete to paths with makeTempDir's prefix; an empty path, as from a
    // failed enterShowFolder, is ignored.
    if (path.rfind("/tmp/orvalin-test-", 0) != 0)
        return;
    std::string cmd = "rm -rf '" + path + "'";
    if (std::system(cmd.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", path.c_str());
}

namespace {
std::string showFolderOldCwd;
}

std::string enterShowFolder(bool withData)
{
    char buf[4096];
    showFolderOldCwd = getcwd(buf, sizeof buf) ? buf : "/";
    std::string dir = makeTempDir();
    if (dir.empty())
        return dir;
    if (withData)
        mkdir((dir + "/data").c_str(), 0755);
    if (chdir(dir.c_str()) != 0)
        return std::string();
    clearRegistries();
    return dir;
}

void leaveShowFolder(const std::string& dir)
{
    clearRegistries();
    // Goes back before the delete, so that the process is not left in a removed directory.
    if (chdir(showFolderOldCwd.c_str()) != 0)
        std::fprintf(stderr, "could not go back to %s\n", showFolderOldCwd.c_str());
    removeTree(dir);
}

std::string playerPath()
{
    return PLAYER_PATH;
}
