#include "assets/objectloader.h"

#include "assets/dir.h"

#include <sys/stat.h>

SObjects::SObjects()
    : objName{}, mapName{}, vertexCount(0), polygonCount(0), hasCamera(false), cameraParams{},
      hasCameraRange(false), cameraRange{}, hasMapping(false), hasFaces(false), next(nullptr)
{
}

int getObjectNum(std::string name)
{
    int position = 0;
    for (SObjects* o = gfx.objects; o; o = o->next, position++)
        if (o->name == name)
            return position;
    return -1;
}

int filelength(int fd)
{
    struct stat st {};
    fstat(fd, &st);
    return static_cast<int>(st.st_size);
}
