// PNG through libpng and JPEG through libjpeg, both from memory, both with their error exits
// turned into result codes so that a damaged file can never take the game down.
#include "platform/ImageCodec.h"

#include <csetjmp>
#include <cstring>
#include <png.h>
#include <jpeglib.h>
#include <jerror.h>

namespace plat::detail {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool SizeAcceptable(uint32_t w, uint32_t h) {
    return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide;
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

void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

HRESULT DecodePng(const uint8_t* data, size_t size, DecodedImage& out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png) return E_OUTOFMEMORY;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return E_OUTOFMEMORY;
    }
    PngSource src{data, size, 0};
    // Declared before setjmp so the longjmp back here leaves them in a defined state.
    std::vector<uint8_t> rgba;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return E_INVALIDDATA;
    }
    png_set_read_fn(png, &src, PngRead);
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_read_info(png, info);

    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    const bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);

    // Every variant (grey, palette, low bit depths, 16 bits, transparency chunk) to 8-bit RGBA.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unexpected row layout");

    rgba.resize(size_t(w) * h * 4);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = rgba.data() + size_t(y) * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    out.width = w;
    out.height = h;
    out.hasAlpha = alpha;
    out.format = ImageFileFormat::Png;
    out.argb.resize(size_t(w) * h);
    for (size_t i = 0; i < out.argb.size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        out.argb[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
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

// A picture cut short decodes "successfully" with grey filler in libjpeg; the game would show
// it as if it were fine, so the premature end counts as a damaged file.
void JpegMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) JpegErrorExit(cinfo);
}

HRESULT DecodeJpeg(const uint8_t* data, size_t size, DecodedImage& out) {
    jpeg_decompress_struct cinfo{};
    JpegError err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    err.mgr.emit_message = JpegMessage;
    std::vector<uint8_t> rgb;   // before setjmp, see DecodePng
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return E_INVALIDDATA;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (!SizeAcceptable(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return E_INVALIDDATA;
    }
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const uint32_t w = cinfo.output_width, h = cinfo.output_height;
    if (cinfo.output_components != 3) {
        jpeg_destroy_decompress(&cinfo);
        return E_INVALIDDATA;
    }
    rgb.resize(size_t(w) * h * 3);
    while (cinfo.output_scanline < h) {
        JSAMPROW row = rgb.data() + size_t(cinfo.output_scanline) * w * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);

    out.width = w;
    out.height = h;
    out.hasAlpha = false;
    out.format = ImageFileFormat::Jpeg;
    out.argb.resize(size_t(w) * h);
    for (size_t i = 0; i < out.argb.size(); ++i) {
        const uint8_t* p = &rgb[i * 3];
        out.argb[i] = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    return S_OK;
}

} // namespace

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
