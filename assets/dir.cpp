// Placeholder until the asset loaders land: hands the music files of data/ to the sound.
#include "assets/dir.h"

#include "shell/init.h"
#include "shell/sound.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>

SGfx gfx;

std::vector<std::string> sortedNames(std::vector<std::string> names)
{
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& n) { return n == "." || n == ".."; }),
                names.end());
    std::sort(names.begin(), names.end());
    return names;
}

void CInit::dir()
{
    struct dirent** list = nullptr;
    int n = scandir("data", &list, nullptr, alphasort);
    if (n <= 0)
        return;
    std::vector<std::string> names;
    for (int i = 0; i < n; i++) {
        names.push_back(list[i]->d_name);
        std::free(list[i]);
    }
    std::free(list);
    for (const std::string& name : sortedNames(names)) {
        std::string path = "data/" + name;
        std::string ending = path.substr(path.size() - 3);
        if (ending == "mp3" || ending == "MP3" || ending == "ogg" || ending == "OGG" ||
            ending == ".xm" || ending == ".XM" || ending == ".it" || ending == ".IT")
            sound.init(const_cast<char*>(path.c_str()));
    }
}
