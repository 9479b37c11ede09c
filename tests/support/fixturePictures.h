// Picture fixtures written by the tests themselves: PNG files from 0x00RRGGBB pixels and plain
// single-image GIF files (palette indices, no extensions) for masks and plasma maps.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes an RGB PNG of width x height pixels (row after row, 0x00RRGGBB).
void writePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels);
// A PNG of one colour.
void writeSolidPng(const std::string& path, int width, int height, uint32_t colour);
// Writes a GIF87a with a 256-entry grey palette whose pixels are the given palette indices.
void writeGif(const std::string& path, int width, int height, const std::vector<uint8_t>& indices);
