// PNG through libpng and JPEG through libjpeg, both from memory, both with their error exits
// turned into result codes so that a damaged file can never take the game down, and both
// strict: a damaged or oversized picture is refused, not shown with filler.
#include "platform/ImageCodec.h"

#include <bit>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <png.h>
#include <jpeglib.h>
#include <jerror.h>

namespace plat::detail {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

bool SizeAcceptable(uint32_t w, uint32_t h) {
    return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide;
}

bool WithinPixelBudget(uint32_t w, uint32_t h) {
    return SizeAcceptable(w, h) && uint64_t(w) * h <= kMaxImagePixels;
}

// ---- PNG ---------------------------------------------------------------------------------

struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void PngRead(png_structp png, png_bytep out, png_size_t count) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > src->size - src->pos) png_error(png, "truncated file");
    std::memcpy(out, src->data + src->pos, count);
    src->pos += count;
}

// The largest block libpng asked for in this thread's last decode: what a bomb would cost.
thread_local size_t t_largestPngRequest = 0;

png_voidp PngMalloc(png_structp, png_alloc_size_t size) {
    if (size > t_largestPngRequest) t_largestPngRequest = size;
    return std::malloc(size);
}
void PngFree(png_structp, png_voidp block) { std::free(block); }

void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

// The pixels go straight into out.argb: libpng lays each pixel out as the bytes of one 32-bit
// ARGB value in memory, so no second copy of a large picture is ever held.
// Palette pictures are unpacked by hand rather than by libpng: its expansion gives an index
// past the palette's end a black pixel, and such a picture is damaged. The indices are read one
// byte a pixel into the start of each output row and widened in place, back to front, so a
// pixel's four bytes never overwrite an index still to be read.
bool ExpandPaletteRows(png_structp png, png_infop info, std::vector<uint32_t>& argb, uint32_t w, uint32_t h) {
    png_colorp palette = nullptr;
    int paletteSize = 0;
    if (png_get_PLTE(png, info, &palette, &paletteSize) == 0 || paletteSize <= 0) return false;
    png_bytep transparency = nullptr;
    int transparent = 0;
    if (png_get_tRNS(png, info, &transparency, &transparent, nullptr) == 0) transparent = 0;
    for (uint32_t y = 0; y < h; ++y) {
        uint32_t* row = argb.data() + size_t(y) * w;
        const uint8_t* indices = reinterpret_cast<const uint8_t*>(row);
        for (uint32_t x = w; x-- > 0;) {
            const int i = indices[x];
            if (i >= paletteSize) return false;
            const uint32_t a = i < transparent ? transparency[i] : 0xFFu;
            const png_color& c = palette[i];
            row[x] = a << 24 | uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
        }
    }
    return true;
}

// The pixels go straight into out.argb: libpng lays each pixel out as the bytes of one 32-bit
// ARGB value in memory, so no second copy of a large picture is ever held.
HRESULT DecodePng(const uint8_t* data, size_t size, DecodedImage& out) {
    t_largestPngRequest = 0;
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning, nullptr,
                                               PngMalloc, PngFree);
    if (!png) return E_OUTOFMEMORY;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return E_OUTOFMEMORY;
    }
    PngSource src{data, size, 0};
    // Declared before setjmp so the longjmp back here leaves it in a defined state.
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return E_INVALIDDATA;
    }
    png_set_read_fn(png, &src, PngRead);
    // Before the header is read: libpng counts a chunk longer than its limit (and damage such as
    // image data failing its checksum) as a mere warning, and would then allocate whatever a
    // chunk claims or hand out wrong pixels. For the game a damaged picture is no picture.
    png_set_benign_errors(png, 0);
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
    png_read_info(png, info);

    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    if (!WithinPixelBudget(w, h)) png_error(png, "picture too large");
    const int colorType = png_get_color_type(png, info);
    const bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);
    const bool paletted = colorType == PNG_COLOR_TYPE_PALETTE;

    if (paletted) {
        png_set_packing(png);   // one byte an index at every bit depth
    } else {
        // Every other variant (grey, low bit depths, 16 bits, transparency chunk) to 8 bits and
        // four channels, in the byte order of an ARGB value on this machine.
        png_set_expand(png);
        png_set_scale_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        if constexpr (kLittleEndian) png_set_bgr(png);
        else png_set_swap_alpha(png);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * (paletted ? 1 : 4)) png_error(png, "unexpected row layout");

    out.argb.resize(size_t(w) * h);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = reinterpret_cast<png_bytep>(out.argb.data() + size_t(y) * w);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    if (paletted && !ExpandPaletteRows(png, info, out.argb, w, h)) png_error(png, "palette index past the palette");
    png_destroy_read_struct(&png, &info, nullptr);

    out.width = w;
    out.height = h;
    out.hasAlpha = alpha;
    out.format = ImageFileFormat::Png;
    return S_OK;
}

// ---- JPEG --------------------------------------------------------------------------------

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

// libjpeg reports damaged data (a data segment cut short, a bad code, a file that ends early) as
// a warning and goes on with filler, so a broken picture would be shown as if it were fine:
// every such warning fails the decode. Only notes that say nothing about the pixels pass.
void JpegMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;   // trace messages
    const int code = cinfo->err->msg_code;
    if (code == JWRN_JFIF_MAJOR || code == JWRN_BOGUS_ICC) return;
    JpegErrorExit(cinfo);
}

uint32_t Argb(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | r << 16 | g << 8 | b; }

// CMYK rows, read into the output row as four bytes a pixel, become ARGB in place. Files with
// the Adobe marker (what picture editors write, and every YCCK file) store the ink inverted.
void CmykRowToArgb(uint32_t* row, uint32_t w, bool inverted) {
    for (uint32_t x = 0; x < w; ++x) {
        uint8_t p[4];
        std::memcpy(p, &row[x], 4);
        uint32_t c = p[0], m = p[1], y = p[2], k = p[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        row[x] = Argb((c * k + 127) / 255, (m * k + 127) / 255, (y * k + 127) / 255);
    }
}

HRESULT DecodeJpeg(const uint8_t* data, size_t size, DecodedImage& out) {
    jpeg_decompress_struct cinfo{};
    JpegError err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    err.mgr.emit_message = JpegMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return E_INVALIDDATA;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (!WithinPixelBudget(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return E_INVALIDDATA;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // Four bytes a pixel either way, so every row is decoded into its place in the output.
    if (cmyk) cinfo.out_color_space = JCS_CMYK;
    else cinfo.out_color_space = kLittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_start_decompress(&cinfo);
    const uint32_t w = cinfo.output_width, h = cinfo.output_height;
    if (cinfo.output_components != 4 || !WithinPixelBudget(w, h)) {
        jpeg_destroy_decompress(&cinfo);
        return E_INVALIDDATA;
    }
    const bool inverted = cinfo.saw_Adobe_marker;
    out.argb.resize(size_t(w) * h);
    while (cinfo.output_scanline < h) {
        uint32_t* target = out.argb.data() + size_t(cinfo.output_scanline) * w;
        JSAMPROW row = reinterpret_cast<JSAMPROW>(target);
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
            jpeg_destroy_decompress(&cinfo);
            return E_INVALIDDATA;
        }
        if (cmyk) CmykRowToArgb(target, w, inverted);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);

    out.width = w;
    out.height = h;
    out.hasAlpha = false;
    out.format = ImageFileFormat::Jpeg;
    return S_OK;
}

} // namespace

size_t LargestPngRequest() { return t_largestPngRequest; }

HRESULT DecodeImageBytes(const uint8_t* data, size_t size, DecodedImage& out) {
    out = DecodedImage{};
    if (!data) return E_INVALIDDATA;
    HRESULT hr = E_INVALIDDATA;
    if (size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0)
        hr = DecodePng(data, size, out);
    else if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        hr = DecodeJpeg(data, size, out);
    if (FAILED(hr)) out = DecodedImage{};
    return hr;
}

// ---- Writing -----------------------------------------------------------------------------

bool EncodePNG(FILE* file, const uint32_t* argb, uint32_t width, uint32_t height) {
    if (!file || !argb || !SizeAcceptable(width, height)) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<uint8_t> row(size_t(width) * 4);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t* src = argb + size_t(y) * width;
        for (uint32_t x = 0; x < width; ++x) {
            row[x * 4 + 0] = uint8_t(src[x] >> 16);
            row[x * 4 + 1] = uint8_t(src[x] >> 8);
            row[x * 4 + 2] = uint8_t(src[x]);
            row[x * 4 + 3] = uint8_t(src[x] >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool EncodeJPEG(FILE* file, const uint32_t* argb, uint32_t width, uint32_t height, int quality) {
    if (!file || !argb || !SizeAcceptable(width, height)) return false;
    jpeg_compress_struct cinfo{};
    JpegError err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    std::vector<uint8_t> row(size_t(width) * 3);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality < 1 ? 1 : (quality > 100 ? 100 : quality), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < height) {
        const uint32_t* src = argb + size_t(cinfo.next_scanline) * width;
        for (uint32_t x = 0; x < width; ++x) {
            row[x * 3 + 0] = uint8_t(src[x] >> 16);
            row[x * 3 + 1] = uint8_t(src[x] >> 8);
            row[x * 3 + 2] = uint8_t(src[x]);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace plat::detail
