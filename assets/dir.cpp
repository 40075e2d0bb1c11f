/*
 * Lists the data directory and hands each entry to the texture, object or sound loader, chosen by
 * the end of its path. Names are gathered and sorted before anything loads, so both platform
 * branches load in the same order. The texture and object loaders push records onto the front of
 * the lists in gfx, so this order also fixes the positions their lookups return: after a.jpg and
 * b.jpg, b.jpg is 0 and a.jpg 1.
 */
#include "assets/dir.h"

#include "assets/imageloader.h"
#include "assets/objectloader.h"
#include "shell/init.h"
#include "shell/sound.h"

#include <algorithm>
#include <cstdlib>
#if defined(_WIN32)
#include <windows.h>
#else
#include <dirent.h>
#endif

// Static storage zeroes both heads before any code runs, so the lists start empty.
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
    // Without this, size() - 3 would wrap around and substr would throw.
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
    std::vector<std::string> names;
#if defined(_WIN32)
    // The Win32 listing: "." and "..", then the names in a case-insensitive order, which the
    // byte-order sort below puts right.
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA("data\\*", &entry);
    if (find == INVALID_HANDLE_VALUE)
        return;
    // FindFirstFileA has already filled entry, so the first name is stored before asking for
    // another.
    do
        names.push_back(entry.cFileName);
    while (FindNextFileA(find, &entry));
    FindClose(find);
    const char* const prefix = "data\\";   // five characters, as "data/": the same registry names
#else
    struct dirent** list = nullptr;
    int n = scandir("data", &list, nullptr, alphasort);
    // On failure (-1) list is still null, which free accepts.
    if (n <= 0) {
        std::free(list);
        return;
    }
    for (int i = 0; i < n; i++) {
        names.push_back(list[i]->d_name);
        // scandir allocates each entry separately from the array, so both are freed.
        std::free(list[i]);
    }
    std::free(list);
    const char* const prefix = "data/";
#endif
    for (const std::string& name : sortedNames(names)) {
        std::string path = prefix + name;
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
