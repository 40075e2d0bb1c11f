// The file helpers of support/process.h for the tests built for Windows, which run under wine:
// temporary folders in the system's temporary folder and the show folder (whole-file reads and
// writes are in files.cpp). Processes are started only by the tests on the Linux side, so here
// runProcess gives status -1 and commandOutput nothing.
#include "support/process.h"

#include "support/scenefixture.h"

#include <windows.h>

#include <cstdio>

namespace {

constexpr const char* kTempPrefix = "orvalin-test-";

void removeAll(const std::string& path)
{
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((path + "\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = entry.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string child = path + "\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeAll(child);
            else
                DeleteFileA(child.c_str());
        } while (FindNextFileA(find, &entry));
        FindClose(find);
    }
    RemoveDirectoryA(path.c_str());
}

std::string showFolderOldCwd;

}  // namespace

ProcessResult runProcess(const std::vector<std::string>&, const std::string&,
                         const std::vector<std::string>&, int, void (*)(int, void*), void*)
{
    return ProcessResult{};
}

std::string commandOutput(const std::string&)
{
    return std::string();
}

std::string makeTempDir()
{
    char base[MAX_PATH];
    DWORD n = GetTempPathA(sizeof base, base);
    if (n == 0 || n >= sizeof base)
        return std::string();
    std::string stem = std::string(base) + kTempPrefix + std::to_string(GetCurrentProcessId());
    for (int i = 0; i < 10000; i++) {
        std::string dir = stem + "-" + std::to_string(i);
        if (CreateDirectoryA(dir.c_str(), nullptr))
            return dir;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    return std::string();
}

void removeTree(const std::string& path)
{
    if (path.find(kTempPrefix) == std::string::npos)
        return;
    removeAll(path);
}

std::string enterShowFolder(bool withData)
{
    char buf[MAX_PATH];
    DWORD n = GetCurrentDirectoryA(sizeof buf, buf);
    showFolderOldCwd = n > 0 && n < sizeof buf ? buf : "C:\\";
    std::string dir = makeTempDir();
    if (dir.empty())
        return dir;
    if (withData)
        CreateDirectoryA((dir + "\\data").c_str(), nullptr);
    if (!SetCurrentDirectoryA(dir.c_str()))
        return std::string();
    clearRegistries();
    return dir;
}

void leaveShowFolder(const std::string& dir)
{
    clearRegistries();
    if (!SetCurrentDirectoryA(showFolderOldCwd.c_str()))
        std::fprintf(stderr, "could not go back to %s\n", showFolderOldCwd.c_str());
    removeTree(dir);
}

std::string playerPath()
{
    return std::string();
}
