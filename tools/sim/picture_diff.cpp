// picture-diff: compares two RGB pictures of the simulator's shots.
//
//   picture-diff A.png B.png
//
// Prints the number of pixels that differ at all and the largest difference
// of one channel, in levels. Exit status 0 when the pictures agree within the
// drawing tolerance (no channel off by more than 2 levels, at most 0.01 % of
// the pixels different), 1 when they do not, 2 when a picture cannot be read
// or the sizes differ.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const int MAX_LEVELS = 2;
const double MAX_DIFFERENT_SHARE = 0.0001;

struct Picture {
    unsigned width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

bool Read(const char* path, Picture& out)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path))
        return false;
    image.format = PNG_FORMAT_RGB;
    out.width = image.width;
    out.height = image.height;
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture-diff A.png B.png\n");
        return 2;
    }
    Picture a, b;
    for (int i = 1; i <= 2; i++) {
        if (!Read(argv[i], i == 1 ? a : b)) {
            std::fprintf(stderr, "picture-diff: cannot read %s\n", argv[i]);
            return 2;
        }
    }
    if (a.width != b.width || a.height != b.height) {
        std::fprintf(stderr, "picture-diff: %ux%u against %ux%u\n", a.width, a.height, b.width, b.height);
        return 2;
    }
    const size_t pixels = (size_t)a.width * a.height;
    size_t different = 0;
    int largest = 0;
    for (size_t p = 0; p < pixels; p++) {
        int worst = 0;
        for (int c = 0; c < 3; c++)
            worst = std::max(worst, std::abs(a.rgb[p * 3 + c] - b.rgb[p * 3 + c]));
        if (worst > 0)
            different++;
        largest = std::max(largest, worst);
    }
    const bool within = largest <= MAX_LEVELS && different <= pixels * MAX_DIFFERENT_SHARE;
    std::printf("%zu of %zu pixels differ (%.4f %%), largest difference %d levels: %s\n", different, pixels,
                pixels ? 100.0 * different / pixels : 0.0, largest, within ? "within tolerance" : "OUTSIDE tolerance");
    return within ? 0 : 1;
}
