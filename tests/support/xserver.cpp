/*
 * Starts Xvfb in a child process, lets it pick a free display and report the number through a
 * pipe, and ends and reaps it in the destructor.
 */
#include "support/xserver.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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
    // With the parent's write end closed, a child that dies gives end of file at once instead of
    // the ten-second wait.
    close(fds[1]);
    pollfd p = {fds[0], POLLIN, 0};
    char buf[32] = {};
    if (pid_ > 0 && poll(&p, 1, 10000) > 0) {
        ssize_t n = read(fds[0], buf, sizeof buf - 1);
        std::string number(buf, n > 0 ? static_cast<size_t>(n) : 0);
        number = number.substr(0, number.find('\n'));
        if (!number.empty())
            display_ = ":" + number;
    }
    close(fds[0]);
}

OwnXvfb::~OwnXvfb()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}
