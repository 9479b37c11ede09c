/*
 * Produces complete picture files as byte strings for the decoder tests. PNG and JPEG data go
 * through libpng and libjpeg straight into memory, while the reference GIF takes a detour through
 * a temporary file that is read back and deleted. buildGif instead puts a GIF together byte by
 * byte and writes whatever codes and sizes it is given, so broken streams can be made on purpose.
 * pngChunk does the same for single PNG chunks, using be32 for length and checksum. The functions
 * share no state and check little of their input, so buffers must match the stated dimensions.
 */
#include "pictureFixtures.h"

#include <gif_lib.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
// jpeglib.h after cstdio (it needs FILE).
#include <jpeglib.h>

namespace {
// libpng calls this for each piece of output. The io pointer is the string that encodePng
// registered with png_set_write_fn.
void appendToString(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}
void noFlush(png_structp) {}

// Bits of one pixel without row padding: RGB at depth 16 gives 3 * 16 = 48, a palette image at
// depth 4 gives 4.
int bitsPerPixel(const PngImage& im) {
    int channels = im.colourType == PNG_COLOR_TYPE_GRAY || im.colourType == PNG_COLOR_TYPE_PALETTE ? 1
                   : im.colourType == PNG_COLOR_TYPE_GRAY_ALPHA                                    ? 2
                   : im.colourType == PNG_COLOR_TYPE_RGB                                           ? 3
                                                                                                   : 4;
    return channels * im.bitDepth;
}
}  // namespace

std::string encodePng(const PngImage& im) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point. A fixture that can't be encoded ends
    // the whole test program.
    if (setjmp(png_jmpbuf(png))) std::abort();
    png_set_write_fn(png, &out, appendToString, noFlush);
    png_set_IHDR(png, info, im.width, im.height, im.bitDepth, im.colourType,
                 im.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (size_t i = 0; i + 2 < im.palette.size(); i += 3)
        palette.push_back({im.palette[i], im.palette[i + 1], im.palette[i + 2]});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!im.transparency.empty())
        png_set_tRNS(png, info, const_cast<png_bytep>(im.transparency.data()), int(im.transparency.size()), nullptr);
    png_write_info(png, info);
    // Rows are padded to whole bytes: 5 pixels of 4 bits are 20 bits, and (20 + 7) / 8 gives 3
    // bytes. im.rows must hold height rows of this size.
    size_t rowBytes = (size_t(im.width) * bitsPerPixel(im) + 7) / 8;
    std::vector<png_bytep> rows(im.height);
    for (int y = 0; y < im.height; ++y) rows[y] = const_cast<png_bytep>(im.rows.data() + y * rowBytes);
    // Runs all the passes itself when the image is interlaced, which is why it gets pointers to
    // all rows at once.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string encodeJpeg(int width, int height, int components, const std::vector<uint8_t>& samples, int quality,
                       bool progressive) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The standard error manager ends the process on a fatal error, so no return values are
    // checked below.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // Starting from null and 0 makes libjpeg allocate the buffer itself. It belongs to this
    // function afterwards and is released with free().
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    // Must be set before jpeg_set_defaults, which picks the file's colour space from it; the
    // quality in turn has to follow the defaults.
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline, which both selects the row and ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + size_t(cinfo.next_scanline) * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string out(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return out;
}

std::string buildGif(const GifCodes& s) {
    std::string f = s.signature;
    // The logical screen is a fixed 16 x 16, low byte first, whatever size the image descriptor
    // below gives.
    f += std::string("\x10\x00\x10\x00", 4);
    f += char(s.packed);
    f += std::string("\x00\x00", 2);
    std::string table = s.colourTable;
    if (table.empty())
        for (int i = 0; i < (2 << (s.packed & 7)); ++i) table += std::string(3, char(i));
    f += table;
    f += s.beforeImage;
    f += ',';
    f += std::string(4, '\0');
    f += char(s.width & 0xff);
    f += char(s.width >> 8);
    f += char(s.height & 0xff);
    f += char(s.height >> 8);
    f += char(s.imagePacked);
    f += s.localTable;
    f += char(s.minCodeSize);
    std::string data;
    // Codes enter above the bits still waiting, and full bytes leave at the bottom. Codes 4, 1, 5
    // of 3 bits give 4 + (1 << 3) + (5 << 6) = 0x14c, hence the bytes 0x4c and 0x01.
    uint32_t acc = 0;
    int bits = 0;
    for (auto [code, size] : s.codes) {
        acc |= uint32_t(code) << bits;
        bits += size;
        while (bits >= 8) {
            data += char(acc & 0xff);
            acc >>= 8;
            bits -= 8;
        }
    }
    // The last incomplete byte is filled up with zero bits.
    if (bits > 0) data += char(acc & 0xff);
    // 300 data bytes become sub-blocks of 255 and 45. Without data no sub-block is written.
    for (size_t i = 0; i < data.size(); i += 255) {
        size_t n = std::min<size_t>(255, data.size() - i);
        f += char(n);
        f += data.substr(i, n);
    }
    // The length is given because the first byte is a zero, which would end an ordinary C string.
    if (s.terminate) f += std::string("\x00\x3b", 2);
    return f;
}

std::string encodeGifReference(int width, int height, int colours, const std::vector<uint8_t>& indices) {
    char path[] = "/tmp/qwgifXXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) std::abort();
    // mkstemp is wanted just for the unique name; giflib opens the file again by its path.
    close(fd);
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path, false, &error);
    std::vector<GifColorType> colourList(colours);
    for (int i = 0; i < colours; ++i)
        colourList[i] = {GifByteType(i * 7), GifByteType(255 - i), GifByteType(i * 3 + 1)};
    // giflib returns null unless the number of colours is a power of two, and the check below then
    // aborts.
    ColorMapObject* map = GifMakeMapObject(colours, colourList.data());
    if (!gif || !map) std::abort();
    EGifPutScreenDesc(gif, width, height, 8, 0, map);
    EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
    for (int y = 0; y < height; ++y)
        EGifPutLine(gif, const_cast<GifPixelType*>(indices.data() + size_t(y) * width), width);
    // Closing writes the end of the file and releases gif, so it must come before the file is read
    // back.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    FILE* in = std::fopen(path, "rb");
    std::string out;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) out.append(buf, n);
    std::fclose(in);
    unlink(path);
    return out;
}

std::string be32(uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string pngChunk(const std::string& type, const std::string& data) {
    std::string body = type + data;
    // The checksum covers type and data but not the length. An empty IEND chunk, for instance,
    // ends in ae 42 60 82.
    uint32_t crc = 0xffffffffu;
    for (unsigned char c : body) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    return be32(uint32_t(data.size())) + body + be32(~crc);
}
