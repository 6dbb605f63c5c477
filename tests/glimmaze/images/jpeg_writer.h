#pragma once
// Writes JPEG fixtures with libjpeg: a picture given by a function of (x, y)
// returning the samples of one pixel, top row first.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

typedef std::function<void(int x, int y, JSAMPLE* samples)> SampleFn;

inline void WriteJpeg(const std::string& path, int width, int height, J_COLOR_SPACE space, int components,
                      const SampleFn& sample, int quality = 100)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    FILE* f = fopen(path.c_str(), "wb");
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row((size_t)width * components);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < width; ++x)
            sample(x, (int)cinfo.next_scanline, &row[(size_t)x * components]);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    fclose(f);
}

// 8 x 8 blocks of flat colour: red, green, blue and white in turn along each
// block row, the pattern shifted by one per block row. Flat blocks survive
// the compression at quality 100 within a step or two.
inline void ColourBlocks(int x, int y, JSAMPLE* s)
{
    static const JSAMPLE colours[4][3] = {{220, 30, 30}, {30, 220, 30}, {30, 30, 220}, {240, 240, 240}};
    const JSAMPLE* c = colours[(x / 8 + y / 8) % 4];
    s[0] = c[0];
    s[1] = c[1];
    s[2] = c[2];
}

inline void ExpectedBlockColour(int x, int y, int rgb[3])
{
    JSAMPLE s[3];
    ColourBlocks(x, y, s);
    rgb[0] = s[0];
    rgb[1] = s[1];
    rgb[2] = s[2];
}
