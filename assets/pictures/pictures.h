#pragma once
// The generator's pictures. Each function paints one picture, row 0 on top.
#include <string>

#include "assets/pictures/picture_kit.h"

namespace pictures {

Image MakeWood();       // wall sides: warm planks with grain, 256 x 256, tiles
Image MakeWallTop();    // wall tops: bevelled stone cap with an inlay, 256 x 256
Image MakeFloorTile();  // floor tile, seen at 30 % opacity, 256 x 256
Image MakeLandscape();  // tiling nebula for the background planes, 512 x 512
Image MakeEnemySkin();   // Enemy1.bmp: half the skin, mapped mirrored, 256 x 256
Image MakeEnemySheet();  // the whole skin unrolled (the splash's enemies), 256 x 256
Image MakeHeroEnvironment();  // sphere-map environment, 256 x 256
Image MakeShadow();     // grey disc whose mean turns into opacity, 128 x 128
// The title picture, 2048 x 1024, painted for a 16:10 window. fontPattern is
// a fontconfig pattern for the text face.
Image MakeSplash(const std::string& fontPattern);

// Environment colour seen in direction (x, y, z) of eye space (y up, the
// viewer looking along -z); shared by the sphere map and the splash's hero.
Color HeroEnvironment(float x, float y, float z);

// Writes the C++ source defining g_appIconRgba (32 x 32 RGBA, top row first).
bool WriteAppIconSource(const std::string& path);
// The same icon at size x size pixels, RGBA, top row first: at 32 exactly the
// table above; larger sizes are the same shapes sampled 4 x 4 per pixel.
std::vector<uint8_t> PaintAppIcon(int size);

}  // namespace pictures
