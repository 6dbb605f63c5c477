#pragma once
// A JPEG picture decoded with libjpeg into plain pixels, top row first.
#include <GL/gl.h>

#include <cstddef>
#include <string>
#include <vector>

class CJpegImage {
public:
    CJpegImage();
    virtual ~CJpegImage();

    // Decodes the named file. True exactly when the decode finished without
    // a fatal library error. A missing file, or a name of 256 characters or
    // more, leaves the image unchanged and returns false. A file cut short
    // after its start decodes with the library's end-of-file warning and
    // counts as success. After a fatal error, m_width, m_height and the
    // buffers hold what decoding had reached; rows never decoded are black.
    bool Load(const char* fileName);

    // 3 for colour pictures (red, green, blue), 1 for greyscale.
    int BytesPerPixel() const { return m_palette.empty() ? 3 : 1; }
    // Bytes held in m_pixels; less than m_width * m_height * BytesPerPixel()
    // only when the picture's memory could not be had.
    size_t PixelBytes() const { return m_pixels.size(); }

    int m_width;
    int m_height;
    std::vector<unsigned char> m_pixels;
    std::vector<unsigned char> m_palette;  // greyscale: entry i = i, i, i, 0
    bool m_loaded;
    std::string m_errorText;  // the library's message for the fatal error, or empty

    // The largest picture decoded, in bytes of m_pixels; larger pictures
    // fail with a fatal error before any row is read. A picture wider or
    // higher than a texture can be (MaxTextureSide) fails as soon as its
    // header is read, with the library's "too big" error.
    static const size_t MAX_PIXEL_BYTES = (size_t)1 << 28;
    // The decoder's own working memory (progressive pictures keep all their
    // coefficients); beyond it the decode fails.
    static const long MAX_DECODER_MEMORY = 64L << 20;

private:
    void Release();
    void Decode(class CJpegFileReader& reader);
    void RefuseOversize(struct jpeg_decompress_struct* cinfo);
    void AllocateBuffers(struct jpeg_decompress_struct* cinfo);
    void ReadRows(struct jpeg_decompress_struct* cinfo);
};

// Uploads a decoded picture by the standard texture recipe into a new texture
// name. A greyscale picture is expanded to RGB first. Never reads beyond the
// pixels held: only the complete rows present are uploaded, and a picture
// without any goes up as 0 x 0 from a spare pixel, which GLU rejects.
void UploadJpegTexture(const CJpegImage& image, GLuint* textureName, GLint wrap);
