// Where the generator writes: the magazine folder, and the file formats the reader reads
// (PNG, JPEG, single-image GIF without extensions, 24-bit BMP, raw bytes). Every writer produces
// the same bytes for the same input; a failure ends the generator with a message.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Canvas;

// The magazine folder every relative name is written under; set once by main.
void setOutputRoot(const std::string& root);
// The full path of a magazine name ("DATA/panels/x.png"), its folders created.
std::string outputPath(const std::string& name);

[[noreturn]] void fail(const std::string& message);

// The whole file at `path` (outside the magazine folder), bytes as they are.
std::string readText(const std::string& path);

void writeBytes(const std::string& name, const std::string& bytes);
// RGB PNG of 0x00RRGGBB pixels.
void writePng(const std::string& name, int width, int height, const std::vector<uint32_t>& pixels);
void writePng(const std::string& name, const Canvas& canvas);
// A PNG in which every pixel whose `opaque` entry is 0 is black (the reader's transparent key).
void writeKeyedPng(const std::string& name, const Canvas& canvas, const std::vector<uint8_t>& opaque);
void writeJpeg(const std::string& name, const Canvas& canvas, int quality);
// A GIF87a of palette indices with a 256-entry colour table.
void writeGif(const std::string& name, int width, int height, const std::vector<uint8_t>& indices,
              const std::vector<uint32_t>& palette);
void writeBmp(const std::string& name, const Canvas& canvas);
