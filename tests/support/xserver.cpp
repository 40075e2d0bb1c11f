#include "support/xserver.h"

#include <X11/Xlib.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int msLeft(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Whether a client is served on display and the server offers GLX. Asked in a child process:
// Xlib ends the process that sees the server go away in the middle of a request.
bool serving(const std::string& display)
{
    pid_t pid = fork();
    if (pid == 0) {
        Display* d = XOpenDisplay(display.c_str());
        int opcode = 0, event = 0, error = 0;
        bool glx = d && XQueryExtension(d, "GLX", &opcode, &event, &error);
        if (d)
            XCloseDisplay(d);
        _exit(glx ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// Xvfb writes its display number and the newline after it in two writes, and gives up with a
// fatal error when the second finds the pipe closed. On a busy machine the first read often
// returns the number alone, so the pipe stays open until the newline has come; then the
// display is used only once it serves a client.
OwnXvfb::OwnXvfb(const char* screen)
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0)
            dup2(devnull, 2);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        return;
    }
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    std::string text;
    while (text.find('\n') == std::string::npos) {
        pollfd p = {fds[0], POLLIN, 0};
        int ready = poll(&p, 1, msLeft(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buf[32];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    size_t end = text.find('\n');
    if (end == std::string::npos || end == 0)
        return;
    std::string display = ":" + text.substr(0, end);
    while (waitpid(pid_, nullptr, WNOHANG) == 0) {
        if (serving(display)) {
            display_ = display;
            return;
        }
        if (msLeft(deadline) == 0)
            return;
        usleep(20000);
    }
    pid_ = -1;  // it has ended and been waited for
}

OwnXvfb::~OwnXvfb()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}
