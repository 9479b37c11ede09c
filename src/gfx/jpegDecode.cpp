// JPEG through libjpeg-turbo: baseline, progressive and greyscale, straight into B, G, R, X.
#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>
// after jpeglib.h, whose types it names
#include <jerror.h>

#include <csetjmp>

#include "gfx/pictureDecoders.h"

namespace {

// Every 8x8 block of the first component costs at least one bit with Huffman coding;
// arithmetic coding can go below that, so it gets more room.
constexpr uint64_t PIXELS_PER_BYTE_HUFFMAN = 512;
constexpr uint64_t PIXELS_PER_BYTE_ARITHMETIC = 8192;
// A stream of more scans than any encoder writes only burns time.
constexpr int MAX_SCANS = 500;

struct JpegFailure {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

void failQuietly(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegFailure*>(cinfo->err)->jump, 1); }

// Warnings about damaged data are survived, but a file that ends early is a failed load.
void failOnTruncation(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) failQuietly(cinfo);
}

void limitScans(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->is_decompressor && d->input_scan_number > MAX_SCANS) failQuietly(cinfo);
}

struct JpegJob {
    FILE* file;
    uint64_t size;
    uint32_t* pixels;  // owned by the caller once set, also after a failure
    int width;
    int height;
};

bool sizeJustified(const jpeg_decompress_struct& cinfo, uint64_t fileSize) {
    uint64_t pixels = uint64_t(cinfo.image_width) * cinfo.image_height;
    uint64_t perByte = cinfo.arith_code ? PIXELS_PER_BYTE_ARITHMETIC : PIXELS_PER_BYTE_HUFFMAN;
    return pictureSizeAllowed(cinfo.image_width, cinfo.image_height, 4) && pixels <= fileSize * perByte;
}

// setjmp lives here: no object with a destructor in this scope.
bool runJpeg(JpegJob* job) {
    jpeg_decompress_struct cinfo;
    JpegFailure failure;
    jpeg_progress_mgr progress;
    cinfo.err = jpeg_std_error(&failure.mgr);
    failure.mgr.error_exit = failQuietly;
    failure.mgr.emit_message = failOnTruncation;
    if (setjmp(failure.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    progress.progress_monitor = limitScans;
    cinfo.progress = &progress;
    jpeg_stdio_src(&cinfo, job->file);
    jpeg_read_header(&cinfo, TRUE);
    if (!sizeJustified(cinfo, job->size)) failQuietly(reinterpret_cast<j_common_ptr>(&cinfo));
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    JDIMENSION w = cinfo.output_width, h = cinfo.output_height;
    if (cinfo.output_components != 4 || w == 0 || h == 0) failQuietly(reinterpret_cast<j_common_ptr>(&cinfo));
    job->width = int(w);
    job->height = int(h);
    job->pixels = allocatePictureBlock(int(w), int(h));
    if (!job->pixels) failQuietly(reinterpret_cast<j_common_ptr>(&cinfo));
    while (cinfo.output_scanline < h) {
        JSAMPROW rows[8];
        int count = 0;
        for (; count < 8 && cinfo.output_scanline + count < h; ++count)
            rows[count] = reinterpret_cast<JSAMPROW>(job->pixels + size_t(cinfo.output_scanline + count) * w);
        if (jpeg_read_scanlines(&cinfo, rows, JDIMENSION(count)) == 0)
            failQuietly(reinterpret_cast<j_common_ptr>(&cinfo));
    }
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

uint32_t* decodeJpeg(FILE* file, uint64_t size, int* width, int* height) {
    JpegJob job{file, size, nullptr, 0, 0};
    if (!runJpeg(&job)) {
        freePictureBlock(job.pixels);
        return nullptr;
    }
    *width = job.width;
    *height = job.height;
    return job.pixels;
}
