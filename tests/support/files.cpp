// Whole-file reads and writes of the test fixtures, the same on Linux and Windows.
#include "support/process.h"

#include <fstream>
#include <sstream>

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

std::string readFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
