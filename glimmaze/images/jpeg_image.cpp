#include "glimmaze/images/jpeg_image.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <jerror.h>

#include "glimmaze/images/texture.h"
#include "platform/gl/wgl.h"

// The file a decode reads from: the name is kept in a fixed field of 256
// bytes; the file is open from Open until the reader is destroyed.
class CJpegFileReader {
public:
    CJpegFileReader() : m_file(nullptr) { m_name[0] = 0; }
    ~CJpegFileReader() { if (m_file) fclose(m_file); }

    // False for a name that does not fit the field or a file that cannot be opened.
    bool Open(const char* fileName)
    {
        if (!fileName || strlen(fileName) >= sizeof m_name)
            return false;
        strcpy(m_name, fileName);
        m_file = fopen(m_name, "rb");
        return m_file != nullptr;
    }
    size_t Read(void* buffer, size_t count) { return fread(buffer, 1, count, m_file); }

private:
    char m_name[256];
    FILE* m_file;
};

namespace {

const size_t SOURCE_BUFFER_SIZE = 4096;

// The data source: compressed bytes from the reader through a 4096-byte buffer.
struct ReaderSource {
    jpeg_source_mgr pub;
    CJpegFileReader* reader;
    JOCTET buffer[SOURCE_BUFFER_SIZE];
    boolean startOfFile;
};

void InitSource(j_decompress_ptr cinfo)
{
    reinterpret_cast<ReaderSource*>(cinfo->src)->startOfFile = TRUE;
}

// Empty input is fatal; a later end of file is a warning followed by an
// inserted end-of-image marker, so the decode ends normally.
boolean FillInputBuffer(j_decompress_ptr cinfo)
{
    ReaderSource* src = reinterpret_cast<ReaderSource*>(cinfo->src);
    size_t count = src->reader->Read(src->buffer, SOURCE_BUFFER_SIZE);
    if (count == 0) {
        if (src->startOfFile)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = (JOCTET)0xFF;
        src->buffer[1] = (JOCTET)JPEG_EOI;
        count = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = count;
    src->startOfFile = FALSE;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* src = cinfo->src;
    while (count > (long)src->bytes_in_buffer) {
        count -= (long)src->bytes_in_buffer;
        FillInputBuffer(cinfo);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= count;
}

void TermSource(j_decompress_ptr) {}

void AttachSource(j_decompress_ptr cinfo, CJpegFileReader* reader)
{
    ReaderSource* src = static_cast<ReaderSource*>(
        (*cinfo->mem->alloc_small)((j_common_ptr)cinfo, JPOOL_PERMANENT, sizeof(ReaderSource)));
    src->pub.init_source = InitSource;
    src->pub.fill_input_buffer = FillInputBuffer;
    src->pub.skip_input_data = SkipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = TermSource;
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
    src->reader = reader;
    cinfo->src = &src->pub;
}

// The standard error manager whose fatal exit formats the message into the
// image's error text and jumps back to the decode.
struct JumpingErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jumpBack;
    std::string* errorText;
};

void ErrorExit(j_common_ptr cinfo)
{
    JumpingErrorManager* err = reinterpret_cast<JumpingErrorManager*>(cinfo->err);
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    err->errorText->assign(message[0] ? message : "JPEG error");
    longjmp(err->jumpBack, 1);
}

inline unsigned char ClampLow(int value) { return (unsigned char)(value < 0 ? 0 : value); }

}  // namespace

CJpegImage::CJpegImage() : m_width(0), m_height(0), m_loaded(false) {}

CJpegImage::~CJpegImage()
{
    Release();
}

void CJpegImage::Release()
{
    if (!m_loaded)
        return;
    std::vector<unsigned char>().swap(m_pixels);
    std::vector<unsigned char>().swap(m_palette);
}

bool CJpegImage::Load(const char* fileName)
{
    CJpegFileReader reader;
    if (!reader.Open(fileName))
        return false;
    Release();
    m_loaded = true;
    m_width = 0;
    m_height = 0;
    m_errorText.clear();
    Decode(reader);
    return m_errorText.empty();
}

// Every object alive between setjmp and a fatal error's longjmp is a plain C
// record or a member of this image, so the jump skips no destructor.
void CJpegImage::Decode(CJpegFileReader& reader)
{
    jpeg_decompress_struct cinfo;
    memset(&cinfo, 0, sizeof cinfo);
    JumpingErrorManager err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.errorText = &m_errorText;
    if (setjmp(err.jumpBack)) {
        jpeg_destroy_decompress(&cinfo);
        return;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = MAX_DECODER_MEMORY;
    AttachSource(&cinfo, &reader);
    jpeg_read_header(&cinfo, TRUE);
    RefuseOversize(&cinfo);
    jpeg_start_decompress(&cinfo);
    m_width = (int)cinfo.image_width;
    m_height = (int)cinfo.image_height;
    AllocateBuffers(&cinfo);
    ReadRows(&cinfo);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

// A picture no texture can hold is refused from its header, before the
// decoder or the image allocates anything for it.
void CJpegImage::RefuseOversize(jpeg_decompress_struct* cinfo)
{
    const JDIMENSION limit = (JDIMENSION)MaxTextureSide();
    if (cinfo->image_width > limit || cinfo->image_height > limit)
        ERREXIT1(cinfo, JERR_IMAGE_TOO_BIG, (unsigned)std::max(cinfo->image_width, cinfo->image_height));
}

void CJpegImage::AllocateBuffers(jpeg_decompress_struct* cinfo)
{
    const bool grey = cinfo->out_color_space == JCS_GRAYSCALE;
    const size_t bytes = (size_t)m_width * m_height * (grey ? 1 : 3);
    bool ok = bytes <= MAX_PIXEL_BYTES;
    if (ok) {
        try {
            if (grey) {
                m_palette.resize(256 * 4);
                for (int i = 0; i < 256; ++i) {
                    m_palette[4 * i + 0] = m_palette[4 * i + 1] = m_palette[4 * i + 2] = (unsigned char)i;
                    m_palette[4 * i + 3] = 0;
                }
            }
            m_pixels.assign(bytes, 0);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    if (!ok)
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 1);
}

void CJpegImage::ReadRows(jpeg_decompress_struct* cinfo)
{
    const size_t rowSize = (size_t)cinfo->output_width * cinfo->output_components;
    JSAMPARRAY row = (*cinfo->mem->alloc_sarray)((j_common_ptr)cinfo, JPOOL_IMAGE, (JDIMENSION)rowSize, 1);
    const J_COLOR_SPACE space = cinfo->out_color_space;
    const size_t outBytes = (size_t)cinfo->output_width * (space == JCS_GRAYSCALE ? 1 : 3);
    size_t offset = 0;
    while (cinfo->output_scanline < cinfo->output_height) {
        jpeg_read_scanlines(cinfo, row, 1);
        if (offset + outBytes > m_pixels.size())
            break;
        const JSAMPLE* in = row[0];
        unsigned char* out = &m_pixels[offset];
        if (space == JCS_RGB || space == JCS_GRAYSCALE) {
            memcpy(out, in, outBytes);
        } else if (space == JCS_CMYK) {
            for (JDIMENSION x = 0; x < cinfo->output_width; ++x, in += 4, out += 3) {
                const int t = 255 - in[3];
                out[0] = ClampLow(in[0] - t);
                out[1] = ClampLow(in[1] - t);
                out[2] = ClampLow(in[2] - t);
            }
        } else {
            break;
        }
        offset += outBytes;
    }
}

void UploadJpegTexture(const CJpegImage& image, GLuint* textureName, GLint wrap)
{
    static const unsigned char spare[3] = {0, 0, 0};
    const int bpp = image.BytesPerPixel();
    int width = std::max(image.m_width, 0);
    int height = 0;
    if (width > 0)
        height = (int)std::min<size_t>((size_t)std::max(image.m_height, 0), image.PixelBytes() / ((size_t)width * bpp));
    if (width == 0 || height == 0) {
        UploadRgbTexture(textureName, wrap, 0, 0, spare);
        return;
    }
    if (bpp == 3) {
        UploadRgbTexture(textureName, wrap, width, height, image.m_pixels.data());
        return;
    }
    std::vector<unsigned char> rgb((size_t)width * height * 3);
    for (size_t i = 0; i < (size_t)width * height; ++i)
        rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = image.m_pixels[i];
    UploadRgbTexture(textureName, wrap, width, height, rgb.data());
}
