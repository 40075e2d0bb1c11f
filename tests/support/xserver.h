// An X server of a test's own, on a free display number, stopped by its process id. The
// constructor returns once the server serves clients and offers GLX (display() is then set),
// or has failed or not got so far within 30 s (display() is empty).
#pragma once

#include <string>
#include <sys/types.h>

class OwnXvfb {
public:
    explicit OwnXvfb(const char* screen = "1024x768x24");   // the screen as Xvfb takes it
    ~OwnXvfb();
    OwnXvfb(const OwnXvfb&) = delete;
    OwnXvfb& operator=(const OwnXvfb&) = delete;
    const std::string& display() const { return display_; }   // ":N", empty when it failed

private:
    pid_t pid_ = -1;
    std::string display_;
};
