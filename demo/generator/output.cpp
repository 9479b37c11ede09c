/*
 * Encodes pixels and raw bytes into files below one shared root folder. A writer resolves its name
 * with outputPath, which also makes the folders, then creates the file through createOutput,
 * encodes row by row and checks the final close, since buffered data may reach the disk only then.
 * The BMP writer instead builds the whole file in memory and hands it to writeBytes. Errors that
 * are noticed go to fail, which ends the process, so callers get no status back. setOutputRoot has
 * to run before the first write, or files land under the current directory.
 */
#include "output.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "canvas.h"

namespace {
std::string gRoot = ".";

// Generated files are meant to be copied and read by other users, so they are made readable to all
// (0644, less what the umask takes away) whatever a library would choose.
int createOutput(const std::string& path) {
    // O_TRUNC empties an existing file, so a shorter new version leaves no old bytes at its end.
    // The mode counts only when the file is created; an existing one keeps its own.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail("cannot create " + path);
    return fd;
}

// A FILE* closed at scope end.
struct File {
    explicit File(const std::string& path) : f(fdopen(createOutput(path), "wb")) {
        if (!f) fail("cannot create " + path);
    }
    ~File() {
        if (f) std::fclose(f);
    }
    // fclose flushes what is still buffered, so a full disk may show only here, while the
    // destructor ignores the result. Clearing f before the check keeps the destructor from closing
    // it a second time.
    void close(const std::string& path) {
        bool ok = std::fclose(f) == 0;
        f = nullptr;
        if (!ok) fail("cannot write " + path);
    }
    FILE* f;
};
}  // namespace

void setOutputRoot(const std::string& root) { gRoot = root; }

std::string outputPath(const std::string& name) {
    std::filesystem::path path = std::filesystem::path(gRoot) / name;
    std::filesystem::create_directories(path.parent_path());
    return path.string();
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read " + path);
    std::stringstream s;
    // For an empty file this sets only the fail state of s, and the result is still the empty
    // string.
    s << in.rdbuf();
    return s.str();
}

void fail(const std::string& message) {
    std::fprintf(stderr, "demo generator: %s\n", message.c_str());
    // exit does not unwind the stack, so no File destructor of a calling writer runs; a partly
    // written output stays on disk.
    std::exit(1);
}

void writeBytes(const std::string& name, const std::string& bytes) {
    std::string path = outputPath(name);
    File file(path);
    // With an item size of 1 the result counts bytes, and empty input passes as 0 == 0, leaving an
    // empty file.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.f) != bytes.size()) fail("cannot write " + path);
    file.close(path);
}

void writePng(const std::string& name, int width, int height, const std::vector<uint32_t>& pixels) {
    std::string path = outputPath(name);
    File file(path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row(size_t(width) * 3);
    // libpng reports an error by jumping back here with a non-zero value. The row buffer is built
    // before this point, so the jump never skips its construction.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fail("cannot write " + path);
    }
    png_init_io(png, file.f);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A pixel 0x00123456 becomes the bytes 0x12, 0x34, 0x56; each cast keeps the low eight
            // bits.
            uint32_t p = pixels[size_t(y) * width + x];
            row[size_t(x) * 3] = png_byte(p >> 16);
            row[size_t(x) * 3 + 1] = png_byte(p >> 8);
            row[size_t(x) * 3 + 2] = png_byte(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    file.close(path);
}

void writePng(const std::string& name, const Canvas& canvas) {
    writePng(name, canvas.width(), canvas.height(), canvas.pixels());
}

void writeKeyedPng(const std::string& name, const Canvas& canvas, const std::vector<uint8_t>& opaque) {
    writePng(name, canvas.width(), canvas.height(), canvas.keyedPixels(opaque));
}

void writeJpeg(const std::string& name, const Canvas& canvas, int quality) {
    std::string path = outputPath(name);
    File file(path);
    std::vector<uint32_t> pixels = canvas.pixels();
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The standard handler prints a message and exits on a fatal error, so the calls below return
    // no status to test. It is set before the compressor is created because creation can already
    // report through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file.f);
    cinfo.image_width = JDIMENSION(canvas.width());
    cinfo.image_height = JDIMENSION(canvas.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality follows because the
    // defaults would overwrite it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(canvas.width()) * 3);
    // The library advances next_scanline with each row it takes, so the loop needs no counter of
    // its own.
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint32_t* p = pixels.data() + size_t(cinfo.next_scanline) * canvas.width();
        for (int x = 0; x < canvas.width(); ++x) {
            row[size_t(x) * 3] = JSAMPLE(p[x] >> 16);
            row[size_t(x) * 3 + 1] = JSAMPLE(p[x] >> 8);
            row[size_t(x) * 3 + 2] = JSAMPLE(p[x]);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    file.close(path);
}

void writeGif(const std::string& name, int width, int height, const std::vector<uint8_t>& indices,
              const std::vector<uint32_t>& palette) {
    std::string path = outputPath(name);
    int error = 0;
    // The library's own file opening makes the file private (0600); the handle it is given is ours.
    GifFileType* gif = EGifOpenFileHandle(createOutput(path), &error);
    if (!gif) fail("cannot create " + path);
    // A plain GIF87a: the reader takes the bytes after the colour table for the image descriptor.
    EGifSetGifVersion(gif, false);
    GifColorType colours[256];
    for (int i = 0; i < 256; ++i) {
        // The table always has 256 entries: with a 16-colour palette, 16 to 255 become black, and
        // colours past 256 are dropped.
        uint32_t c = i < int(palette.size()) ? palette[size_t(i)] : 0;
        colours[i] = {GifByteType(c >> 16), GifByteType(c >> 8), GifByteType(c)};
    }
    ColorMapObject* map = GifMakeMapObject(256, colours);
    bool ok = map && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(static_cast<size_t>(width));
    for (int y = 0; ok && y < height; ++y) {
        for (int x = 0; x < width; ++x) row[size_t(x)] = indices[size_t(y) * width + x];
        ok = EGifPutLine(gif, row.data(), width) == GIF_OK;
    }
    GifFreeMapObject(map);
    // The close comes first in the test so that it also runs after a failed row.
    if (EGifCloseFile(gif, &error) != GIF_OK || !ok) fail("cannot write " + path);
}

void writeBmp(const std::string& name, const Canvas& canvas) {
    int w = canvas.width(), h = canvas.height();
    // BMP rows are padded to a multiple of four bytes: a width of 5 gives 15, rounded up to 16,
    // while a width of 4 stays at 12.
    int rowBytes = (w * 3 + 3) & ~3;
    std::string bytes;
    // Writes the low byte first by shifting, so the result does not depend on the machine's byte
    // order.
    auto u16 = [&](uint32_t v) {
        bytes += char(v & 0xff);
        bytes += char((v >> 8) & 0xff);
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    bytes += "BM";
    u32(uint32_t(54 + rowBytes * h));
    u32(0);
    u32(54);
    u32(40);
    u32(uint32_t(w));
    // A positive height means the rows are stored bottom-up, which is why the loop below starts at
    // the last one.
    u32(uint32_t(h));
    u16(1);
    u16(24);
    u32(0);
    u32(uint32_t(rowBytes * h));
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    std::vector<uint32_t> pixels = canvas.pixels();
    for (int y = h - 1; y >= 0; --y) {
        // Zero filling gives the padding bytes a fixed value; the colours go in as blue, green,
        // red.
        std::string row(size_t(rowBytes), '\0');
        for (int x = 0; x < w; ++x) {
            uint32_t p = pixels[size_t(y) * w + x];
            row[size_t(x) * 3] = char(p & 0xff);
            row[size_t(x) * 3 + 1] = char((p >> 8) & 0xff);
            row[size_t(x) * 3 + 2] = char((p >> 16) & 0xff);
        }
        bytes += row;
    }
    writeBytes(name, bytes);
}
