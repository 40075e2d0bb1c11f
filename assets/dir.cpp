/*
 * Scans the data folder and hands each entry to the loader that its path's ending selects. Names
 * are sorted before any load, so the order does not depend on the directory or locale. Textures
 * and objects end up in the registries headed by gfx, where each load becomes the new head: the
 * last name in order sits at position 0.
 */
#include "assets/dir.h"

#include "assets/imageloader.h"
#include "assets/objectloader.h"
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
    // std::string compares its bytes as unsigned values, a prefix first.
    std::sort(names.begin(), names.end());
    return names;
}

DataKind dataKind(const std::string& path)
{
    struct Ending {
        const char* text;
        DataKind kind;
    };
    static const Ending endings[] = {
        {"jpg", DataKind::Texture}, {"JPG", DataKind::Texture}, {"3ds", DataKind::Object},
        {"mp3", DataKind::Music},   {"MP3", DataKind::Music},   {"ogg", DataKind::Music},
        {"OGG", DataKind::Music},   {".xm", DataKind::Music},   {".XM", DataKind::Music},
        {".it", DataKind::Music},   {".IT", DataKind::Music},
    };
    // Without this guard size() - 3 would wrap round for a shorter path and substr would throw.
    if (path.size() < 3)
        return DataKind::None;
    std::string ending = path.substr(path.size() - 3);
    for (const Ending& e : endings)
        if (ending == e.text)
            return e.kind;
    return DataKind::None;
}

void CInit::dir()
{
    struct dirent** list = nullptr;
    int n = scandir("data", &list, nullptr, alphasort);
    // A failed scan gives -1, and like an empty one it loads nothing.
    if (n <= 0) {
        std::free(list);
        return;
    }
    std::vector<std::string> names;
    for (int i = 0; i < n; i++) {
        names.push_back(list[i]->d_name);
        // scandir allocates each entry separately from the array, so both are freed, the entry
        // once its name is copied.
        std::free(list[i]);
    }
    std::free(list);
    for (const std::string& name : sortedNames(names)) {
        std::string path = "data/" + name;
        switch (dataKind(path)) {
        case DataKind::Texture:
            loadTexture(path);
            break;
        case DataKind::Object:
            Load3DS(path);
            break;
        case DataKind::Music:
            sound.init(path.data());
            break;
        case DataKind::None:
            break;
        }
    }
}
