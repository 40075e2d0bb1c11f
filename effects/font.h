// Bitmap-font text overlay: an 8 by 13 font for codes 32 to 126 in display lists.
#pragma once

#include <string>

extern const unsigned char rasters[95][13];   // bottom row first, bit 7 leftmost
extern int fontOffset;                        // first of the 128 display lists

void makeRasterFont();
void myinit();
void myReshape();
void printString(std::string s);
void display();
void DrawGLScene();
