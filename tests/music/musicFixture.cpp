/*
 * Writes small but complete MOD and XM modules byte by byte and prepares the surroundings the
 * music tests run in. Both formats carry the same square wave and take their length from the same
 * rows and speed, so tuneFrames can predict how long either of them sounds. The put helpers append
 * to one growing string, which makes the order of the calls the file layout: a field left out or
 * of the wrong width shifts everything behind it. MusicTest uses the stop of the controller to end
 * each test in a known state.
 */
#include "musicFixture.h"

#include <cstdint>

#include "input/SetupSettings.h"
#include "music/Music.h"
#include "music/musicController.h"
#include "resfs/ResourceFile.h"

namespace {

// Fixed by the "M.K." mark, which stands for four channels; the XM header and both pattern loops
// use the same number.
constexpr int CHANNELS = 4;
// Has to be even, as a MOD gives sample lengths in words of two bytes: 32 is stored as 16.
constexpr int SAMPLE_BYTES = 32;

void put16be(std::string& s, int v) {
    s += char((v >> 8) & 0xff);
    s += char(v & 0xff);
}
void put16le(std::string& s, int v) {
    s += char(v & 0xff);
    s += char((v >> 8) & 0xff);
}
void put32le(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xff);
}
// Cuts or zero-fills the text to exactly size bytes, so that the fields behind it stay at their
// offsets.
void putText(std::string& s, const std::string& text, size_t size) {
    std::string field = text.substr(0, size);
    field.resize(size, '\0');
    s += field;
}

// One period of a square wave, signed 8-bit.
std::vector<int8_t> squareWave() {
    std::vector<int8_t> wave(SAMPLE_BYTES);
    for (int i = 0; i < SAMPLE_BYTES; ++i) wave[size_t(i)] = i < SAMPLE_BYTES / 2 ? 64 : -64;
    return wave;
}

}  // namespace

std::string modBytes(const TuneShape& shape) {
    std::string s;
    putText(s, "test tune", 20);
    // A MOD of this kind has room for 31 samples of 30 bytes each, used or not. With the title,
    // the order table and the mark, the patterns begin at 20 + 31 * 30 + 2 + 128 + 4 = 1084.
    for (int i = 0; i < 31; ++i) {
        putText(s, i == 0 ? "square" : "", 22);
        const int words = i == 0 ? SAMPLE_BYTES / 2 : 0;
        put16be(s, words);
        s += char(0);                    // finetune
        s += char(i == 0 ? 64 : 0);      // volume
        put16be(s, 0);                   // loop start
        put16be(s, i == 0 ? words : 1);  // loop length: the whole sample
    }
    s += char(1);    // one order
    s += char(127);  // restart byte
    std::string orders(128, '\0');
    s += orders;
    s += "M.K.";
    // A MOD pattern is stored with 64 rows whatever the shape asks for; a shorter song is made by
    // the break below.
    for (int row = 0; row < 64; ++row) {
        for (int channel = 0; channel < CHANNELS; ++channel) {
            int sample = 0, period = 0, effect = 0, param = 0;
            if (row == 0 && channel == 0) {
                sample = 1;
                period = 428;
            }
            // Effect F sets the ticks per row only for values below 32, as larger ones set the
            // tempo, so shape.speed has to stay within 1 to 31.
            if (row == 0 && channel == 1) {
                effect = 0xf;
                param = shape.speed;
            }
            if (row == shape.rows - 1 && shape.rows < 64 && channel == 3) effect = 0xd;
            // The sample number is split over the first and third bytes, around a 12-bit period.
            // Sample 1 at period 428 (0x1AC) becomes 01 AC 10 00.
            s += char((sample & 0xf0) | (period >> 8));
            s += char(period & 0xff);
            s += char(((sample & 0x0f) << 4) | effect);
            s += char(param);
        }
    }
    for (int8_t v : squareWave()) s += char(v);
    return s;
}

std::string xmBytes(const TuneShape& shape) {
    std::string s = "Extended Module: ";
    putText(s, "test tune", 20);
    s += char(0x1a);
    putText(s, "tests", 20);
    put16le(s, 0x0104);
    // Four bytes for this field, eight 16-bit fields and the 256 bytes of the order table: 4 + 16
    // + 256 = 276.
    put32le(s, 276);  // header size, counted from this field
    put16le(s, 1);    // song length
    put16le(s, 0);    // restart position
    put16le(s, CHANNELS);
    put16le(s, 1);  // patterns
    put16le(s, 1);  // instruments
    put16le(s, 1);  // linear frequencies
    put16le(s, shape.speed);
    put16le(s, 125);  // BPM
    s += std::string(256, '\0');

    put32le(s, 9);  // pattern header size
    s += char(0);   // packing type
    put16le(s, shape.rows);
    // An unpacked cell takes five bytes, so 8 rows of 4 channels give 160. The size must match
    // what the loop writes, or a loader would look for the instrument in the wrong place.
    put16le(s, shape.rows * CHANNELS * 5);
    for (int row = 0; row < shape.rows; ++row)
        for (int channel = 0; channel < CHANNELS; ++channel) {
            const bool note = row == 0 && channel == 0;
            s += char(note ? 49 : 0);  // C-4
            s += char(note ? 1 : 0);
            s += std::string(3, '\0');
        }

    const size_t instrument = s.size();
    put32le(s, 263);  // instrument header size
    putText(s, "square", 22);
    s += char(0);
    put16le(s, 1);    // samples
    put32le(s, 40);   // sample header size
    // The resize counts from where the instrument began, so the header comes out at the 263 bytes
    // it declares, however many were written by hand.
    s.resize(instrument + 263, '\0');  // key map, envelopes, vibrato, fade-out: all zero
    put32le(s, SAMPLE_BYTES);
    put32le(s, 0);             // loop start
    put32le(s, SAMPLE_BYTES);  // loop length
    s += char(64);             // volume
    s += char(0);              // finetune
    s += char(1);              // forward loop, 8-bit
    s += char(128);            // panning
    s += char(0);              // relative note
    s += char(0);
    putText(s, "square", 22);
    int8_t previous = 0;
    for (int8_t v : squareWave()) {
        // XM stores each sample value as the difference from the one before: 64, fifteen zeros,
        // -128, fifteen zeros. The loader adds them up to the same wave the MOD holds directly.
        s += char(int8_t(v - previous));
        previous = v;
    }
    return s;
}

size_t tuneFrames(const TuneShape& shape, int rate) {
    // Multiplies before dividing, so a tick that is no whole number of frames is not cut short
    // each time: at 11025 Hz one tick is 220.5 frames, and 24 of them make 5292.
    return size_t(shape.rows) * size_t(shape.speed) * size_t(rate) / 50;
}

void writeModuleList(const std::string& countLine, const std::vector<std::string>& names) {
    std::string text = countLine + "\n";
    for (const std::string& name : names) text += name + "\n";
    writeFile("msx.txt", text);
}

void MusicTest::SetUp() {
    setSetupDefaults(theSetup);
    ResourceFile::resetForTests();
    writeFile("data.rs", "");
    setMusicBackEndForTests(nullptr);
}

void MusicTest::TearDown() {
    // Stops before the back-end is withdrawn, so that the shutdown goes to the one that was
    // started.
    Music::stop();
    setMusicBackEndForTests(nullptr);
    ResourceFile::resetForTests();
}
