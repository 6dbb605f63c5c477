// glz_picturegen pictures GAME_DIR   writes every picture the game opens
// glz_picturegen icon SOURCE_FILE    writes the C++ source of the game's icon
// glz_picturegen menu-icons DIR      writes the icon for the desktop's menu,
//                                    DIR/glimmaze-N.png at N = 32, 64, 128, 256
// glz_picturegen windows-icon FILE   writes the programs' Windows icon, FILE.ico
//                                    at 16, 24, 32, 48, 64, 128 and 256 pixels
// Deterministic: the same build writes the same bytes.
// Exit code 0 on success, 1 on a usage or write error.
#include <cstdio>
#include <exception>
#include <string>

#include "assets/pictures/pictures.h"

using namespace pictures;

namespace {

bool Bmp(const std::string& dir, const char* name, const Image& image) {
    if (WriteBmp(image, dir + "/" + name))
        return true;
    std::fprintf(stderr, "glz_picturegen: cannot write %s/%s\n", dir.c_str(), name);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode != "pictures" && mode != "icon" && mode != "menu-icons" && mode != "windows-icon") {
        std::fprintf(stderr,
                     "usage: glz_picturegen pictures GAME_DIR | icon SOURCE_FILE | menu-icons DIR | windows-icon FILE\n");
        return 1;
    }
    const std::string target = argv[2];
    try {
        if (mode == "icon") {
            if (WriteAppIconSource(target))
                return 0;
            std::fprintf(stderr, "glz_picturegen: cannot write %s\n", target.c_str());
            return 1;
        }
        if (mode == "windows-icon") {
            std::vector<IconImage> images;
            for (int size : {16, 24, 32, 48, 64, 128, 256})
                images.push_back({size, PaintAppIcon(size)});
            if (WriteIco(images, target))
                return 0;
            std::fprintf(stderr, "glz_picturegen: cannot write %s\n", target.c_str());
            return 1;
        }
        if (mode == "menu-icons") {
            for (int size : {32, 64, 128, 256}) {
                std::string path = target + "/glimmaze-" + std::to_string(size) + ".png";
                if (!WritePng(PaintAppIcon(size), size, size, path)) {
                    std::fprintf(stderr, "glz_picturegen: cannot write %s\n", path.c_str());
                    return 1;
                }
            }
            return 0;
        }
        bool ok = Bmp(target, "wood.bmp", MakeWood()) && Bmp(target, "top.bmp", MakeWallTop()) &&
                  Bmp(target, "board.bmp", MakeFloorTile()) && Bmp(target, "LandScape.bmp", MakeLandscape()) &&
                  Bmp(target, "Enemy1.bmp", MakeEnemySkin()) && Bmp(target, "Hero.bmp", MakeHeroEnvironment()) &&
                  Bmp(target, "Shadow.bmp", MakeShadow());
        if (ok && !WriteJpeg(MakeSplash("Liberation Sans:bold"), target + "/First.jpg", 92)) {
            std::fprintf(stderr, "glz_picturegen: cannot write %s/First.jpg\n", target.c_str());
            ok = false;
        }
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "glz_picturegen: %s\n", e.what());
        return 1;
    }
}
