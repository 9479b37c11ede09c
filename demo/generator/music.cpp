// The magazine's tunes: four-channel tracker modules whose instruments are synthesised here
// (a plucked bass, major and minor pads, a soft lead, a bell and three drums) and whose notes are
// written bar by bar from a chord progression, a bass figure and a melody.
#include "music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "canvas.h"
#include "output.h"

namespace {
constexpr double PI = 3.14159265358979323846;
// The rate at which a sample plays at the middle C of the tracker's three octaves (period 214).
constexpr double RATE = 7093789.2 / (2 * 214);

// ---- instruments ----

struct Instrument {
    std::string name;
    std::vector<int8_t> data;
    int volume = 64;
    int loopStart = 0, loopLength = 0;  // bytes; 0 length: no loop
};

Instrument finish(const std::string& name, std::vector<double> wave, int volume, int loopStart = 0,
                  int loopLength = 0) {
    double peak = 1e-9;
    for (double v : wave) peak = std::max(peak, std::fabs(v));
    Instrument out;
    out.name = name;
    out.volume = volume;
    // A sample without a loop starts with two silent bytes, as the format's players expect.
    int lead = loopLength > 0 ? 0 : 2;
    out.data.assign(size_t(lead), 0);
    for (double v : wave) out.data.push_back(int8_t(std::lround(v / peak * 118.0)));
    if (out.data.size() % 2) out.data.push_back(0);
    out.loopStart = loopStart + lead;
    out.loopLength = loopLength;
    return out;
}

// A loop of `length` samples in which every partial makes a whole number of cycles, so the loop
// joins without a click; the partials are moved by less than half a cycle per loop to get there.
struct Partial {
    double frequency, amplitude;
};

std::vector<double> periodicWave(const std::vector<Partial>& partials, int attack, int length) {
    std::vector<double> wave(size_t(attack + length));
    for (const Partial& p : partials) {
        double cycles = std::max(1.0, std::round(p.frequency * length / RATE));
        double step = 2 * PI * cycles / length;
        double phase0 = std::fmod(p.frequency * 7.31, 2 * PI);
        for (size_t i = 0; i < wave.size(); ++i) wave[i] += p.amplitude * std::sin(step * double(i) + phase0);
    }
    for (int i = 0; i < attack; ++i) {
        double t = double(i) / attack;
        wave[size_t(i)] *= t * t * (3 - 2 * t);
    }
    return wave;
}

// Harmonics of a note with amplitudes falling as 1/k^slope, up to the sample's upper limit.
void addHarmonics(std::vector<Partial>& partials, double f, double amplitude, double slope, int count) {
    for (int k = 1; k <= count && f * k < RATE * 0.45; ++k) partials.push_back({f * k, amplitude / std::pow(k, slope)});
}

double noteHz(double semitonesFromC4) { return 261.6256 * std::pow(2.0, semitonesFromC4 / 12.0); }

Instrument pluckedBass() {
    // Played two octaves down, so its middle C is the C an octave below the usual bass range.
    std::vector<double> wave(size_t(RATE * 1.3));
    double f = noteHz(0);
    for (size_t i = 0; i < wave.size(); ++i) {
        double t = double(i) / RATE, v = 0;
        for (int k = 1; k <= 9; ++k) v += std::sin(2 * PI * f * k * t) / std::pow(k, 1.4) * std::exp(-t * k * 1.6);
        wave[i] = v * std::exp(-t / 0.9) * std::min(1.0, t * 400);
    }
    return finish("bass", wave, 60);
}

Instrument pad(bool minor) {
    std::vector<Partial> partials;
    double root = noteHz(12);  // middle C of the tracker plays the C above the usual one
    for (int interval : {-12, 0, minor ? 3 : 4, 7, 12}) {
        double f = root * std::pow(2.0, interval / 12.0);
        double a = interval == -12 ? 0.7 : 0.5;
        addHarmonics(partials, f * 0.998, a, 1.2, 6);
        addHarmonics(partials, f * 1.003, a * 0.8, 1.3, 5);
    }
    int attack = int(RATE * 0.3), length = 16384;
    return finish(minor ? "pad minor" : "pad major", periodicWave(partials, attack, length), 40, attack, length);
}

Instrument softLead() {
    std::vector<Partial> partials;
    double f = noteHz(24);
    const double amplitudes[] = {1.0, 0.22, 0.28, 0.08, 0.1, 0.03, 0.04};
    for (int k = 1; k <= 7; ++k)
        if (f * k < RATE * 0.48) partials.push_back({f * k, amplitudes[k - 1]});
    int attack = int(RATE * 0.025), length = 8192;
    return finish("lead", periodicWave(partials, attack, length), 44, attack, length);
}

Instrument bell() {
    std::vector<double> wave(size_t(RATE * 1.6));
    double f = noteHz(24);
    const double ratios[] = {1.0, 2.0, 3.0, 4.17}, amplitudes[] = {1.0, 0.45, 0.2, 0.18},
                 decays[] = {0.9, 0.45, 0.22, 0.12};
    for (size_t i = 0; i < wave.size(); ++i) {
        double t = double(i) / RATE, v = 0;
        for (int k = 0; k < 4; ++k) v += amplitudes[k] * std::sin(2 * PI * f * ratios[k] * t) * std::exp(-t / decays[k]);
        wave[i] = v * std::min(1.0, t * 600);
    }
    return finish("bell", wave, 40);
}

Instrument kick() {
    std::vector<double> wave(size_t(RATE * 0.4));
    double phase = 0;
    for (size_t i = 0; i < wave.size(); ++i) {
        double t = double(i) / RATE;
        phase += 2 * PI * (48 + 110 * std::exp(-t / 0.035)) / RATE;
        wave[i] = std::sin(phase) * std::exp(-t / 0.22);
    }
    return finish("kick", wave, 58);
}

Instrument snare() {
    Random random(7);
    std::vector<double> wave(size_t(RATE * 0.28));
    double low = 0;
    for (size_t i = 0; i < wave.size(); ++i) {
        double t = double(i) / RATE;
        low += (random.range(-1, 1) - low) * 0.55;
        wave[i] = low * std::exp(-t / 0.08) + 0.5 * std::sin(2 * PI * 185 * t) * std::exp(-t / 0.05);
    }
    return finish("snare", wave, 36);
}

Instrument hat() {
    Random random(11);
    std::vector<double> wave(size_t(RATE * 0.07));
    double previous = 0;
    for (size_t i = 0; i < wave.size(); ++i) {
        double t = double(i) / RATE, n = random.range(-1, 1);
        wave[i] = (n - previous) * std::exp(-t / 0.018);
        previous = n;
    }
    return finish("hat", wave, 22);
}

// ---- notes ----

enum SampleId { BASS = 1, PAD_MAJOR, PAD_MINOR, LEAD, BELL, KICK, SNARE, HAT };

// Middle C of the tracker (period 214) is, for each sample, this many semitones above C4.
int sampleOffset(int sample) {
    switch (sample) {
        case BASS: return 0;
        case PAD_MAJOR:
        case PAD_MINOR: return 12;
        case LEAD:
        case BELL: return 24;
        default: return 0;
    }
}

constexpr int PERIODS[36] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                             428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                             214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

// "C4", "F#5", "Bb3" to semitones from C4.
int parseNote(const std::string& name) {
    static const std::map<char, int> letters = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    auto letter = letters.find(name.at(0));
    if (letter == letters.end()) fail("bad note " + name);
    int semitone = letter->second;
    size_t i = 1;
    if (name.at(i) == '#') semitone++, i++;
    else if (name.at(i) == 'b') semitone--, i++;
    return semitone + (std::stoi(name.substr(i)) - 4) * 12;
}

struct Cell {
    int period = 0, sample = 0, effect = 0, param = 0;
};

class Score {
public:
    Score(int rowsPerBar, int barsPerPattern) : rowsPerBar_(rowsPerBar), barsPerPattern_(barsPerPattern) {}

    int rowsPerBar() const { return rowsPerBar_; }
    void ensureBars(int bars) {
        size_t rows = size_t(bars) * rowsPerBar_;
        if (cells_.size() < rows) cells_.resize(rows);
    }
    Cell& at(int bar, int row, int channel) {
        ensureBars(bar + 1);
        return cells_[size_t(bar) * rowsPerBar_ + row][size_t(channel)];
    }
    // A note of a sample, `semitones` from C4, with its volume.
    void note(int bar, int row, int channel, int sample, int semitones, int volume) {
        int index = semitones - sampleOffset(sample) + 24;  // 0 = the tracker's lowest C
        while (index < 0) index += 12;
        while (index > 35) index -= 12;
        Cell& c = at(bar, row, channel);
        c.period = PERIODS[index];
        c.sample = sample;
        c.effect = 0xC;
        c.param = volume;
    }
    void effect(int bar, int row, int channel, int effect, int param) {
        Cell& c = at(bar, row, channel);
        c.effect = effect;
        c.param = param;
    }
    int bars() const { return int(cells_.size()) / rowsPerBar_; }

    std::vector<std::vector<std::array<Cell, 4>>> patterns(int speed, int tempo) {
        std::vector<std::vector<std::array<Cell, 4>>> out;
        int patternRows = rowsPerBar_ * barsPerPattern_;
        for (size_t start = 0; start < cells_.size(); start += size_t(patternRows)) {
            std::vector<std::array<Cell, 4>> rows(64);
            int used = int(std::min(cells_.size() - start, size_t(patternRows)));
            for (int r = 0; r < used; ++r) rows[size_t(r)] = cells_[start + size_t(r)];
            // Players start at speed 6 and tempo 125; only other values are written.
            if (start == 0 && speed != 6) setFree(rows[0], 0xF, speed);
            if (start == 0 && tempo != 125) setFree(rows[0], 0xF, tempo);
            if (used < 64) setFree(rows[size_t(used - 1)], 0xD, 0);
            out.push_back(rows);
        }
        return out;
    }

private:
    // Puts an effect on the first channel of the row that has none.
    static void setFree(std::array<Cell, 4>& row, int effect, int param) {
        for (Cell& c : row)
            if (c.effect == 0 && c.param == 0) {
                c.effect = effect;
                c.param = param;
                return;
            }
        fail("no free channel for a pattern effect");
    }

    int rowsPerBar_, barsPerPattern_;
    std::vector<std::array<Cell, 4>> cells_;
};

// A chord symbol: root and whether it is minor ("Am", "F", "Bb", "G#m").
struct Chord {
    int root;  // semitones from C4, within the octave below middle C
    bool minor;
};

Chord parseChord(const std::string& symbol) {
    bool minor = symbol.size() > 1 && symbol.back() == 'm';
    std::string root = minor ? symbol.substr(0, symbol.size() - 1) : symbol;
    int semitones = parseNote(root + "4") - 12;
    return {semitones, minor};
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Melody tokens, one per step of `stepRows` rows: a note name, "-" to hold (with vibrato when
// asked), "." for nothing, "^" to stop the note.
void writeMelody(Score& score, int firstBar, int channel, int sample, int volume, int stepRows, int vibrato,
                 const std::string& tokens) {
    int step = 0;
    for (const std::string& t : words(tokens)) {
        int row = step * stepRows, bar = firstBar + row / score.rowsPerBar();
        row %= score.rowsPerBar();
        if (t == "^") score.effect(bar, row, channel, 0xC, 0);
        else if (t == "-") {
            if (vibrato) score.effect(bar, row, channel, 0x4, vibrato);
        } else if (t != ".") score.note(bar, row, channel, sample, parseNote(t), volume);
        ++step;
    }
}

// A figure over chord tones, one token per step: 1 root, 3 third, 5 fifth, 8 octave, 10 the third
// an octave up, 12 the fifth an octave up, "-" hold, "." nothing.
void writeFigure(Score& score, int bar, int channel, int sample, int volume, int stepRows, int octave,
                 const Chord& chord, const std::string& figure) {
    int step = 0;
    for (const std::string& t : words(figure)) {
        if (t != "-" && t != ".") {
            int degree = std::stoi(t);
            int third = chord.minor ? 3 : 4;
            int interval = degree == 1 ? 0 : degree == 3 ? third : degree == 5 ? 7 : degree == 8 ? 12
                           : degree == 10 ? 12 + third : 19;
            score.note(bar, step * stepRows, channel, sample, chord.root + interval + octave * 12, volume);
        }
        ++step;
    }
}

void writeDrums(Score& score, int bar, int channel, const std::string& pattern) {
    for (size_t row = 0; row < pattern.size() && int(row) < score.rowsPerBar(); ++row) {
        char c = pattern[row];
        if (c == 'K') score.note(bar, int(row), channel, KICK, 0, 60);
        else if (c == 'S') score.note(bar, int(row), channel, SNARE, 0, 40);
        else if (c == 'H') score.note(bar, int(row), channel, HAT, 0, 22);
        else if (c == 'h') score.note(bar, int(row), channel, HAT, 0, 12);
    }
}

void writePads(Score& score, int channel, int volume, const std::vector<std::string>& chords) {
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        Chord c = parseChord(chords[bar]);
        score.note(int(bar), 0, channel, c.minor ? PAD_MINOR : PAD_MAJOR, c.root, volume);
    }
}

// ---- the module file ----

std::string moduleFile(const std::string& title, const std::vector<Instrument>& instruments, Score& score, int speed,
                       int tempo) {
    std::string out;
    auto text = [&](const std::string& s, size_t size) {
        std::string field = s.substr(0, size);
        field.resize(size, '\0');
        out += field;
    };
    auto word = [&](int v) {
        out += char((v >> 8) & 0xff);
        out += char(v & 0xff);
    };
    text(title, 20);
    for (int i = 0; i < 31; ++i) {
        if (i < int(instruments.size())) {
            const Instrument& s = instruments[size_t(i)];
            text(s.name, 22);
            word(int(s.data.size() / 2));
            out += char(0);
            out += char(s.volume);
            word(s.loopLength > 0 ? s.loopStart / 2 : 0);
            word(s.loopLength > 0 ? s.loopLength / 2 : 1);
        } else {
            text("", 22);
            word(0);
            out += char(0);
            out += char(0);
            word(0);
            word(1);
        }
    }
    auto patterns = score.patterns(speed, tempo);
    if (patterns.size() > 64) fail("tune too long: " + title);
    out += char(patterns.size());
    out += char(127);
    for (int i = 0; i < 128; ++i) out += char(i < int(patterns.size()) ? i : 0);
    out += "M.K.";
    for (const auto& rows : patterns)
        for (const auto& row : rows)
            for (const Cell& c : row) {
                out += char((c.sample & 0xf0) | ((c.period >> 8) & 0x0f));
                out += char(c.period & 0xff);
                out += char(((c.sample & 0x0f) << 4) | (c.effect & 0x0f));
                out += char(c.param);
            }
    for (const Instrument& s : instruments) out.append(reinterpret_cast<const char*>(s.data.data()), s.data.size());
    return out;
}

std::vector<Instrument> instruments() {
    return {pluckedBass(), pad(false), pad(true), softLead(), bell(), kick(), snare(), hat()};
}

// ---- the tunes ----

// Bright, mid-tempo C major: pad, bouncing bass, a singing lead, light drums.
std::string morning(const std::vector<Instrument>& kit) {
    Score score(16, 4);
    std::vector<std::string> chords = words(
        "C Am F G  C Am F G  C Am Dm G  C Am Dm G  F G Em Am  F G C C  C Am F G  C Am Dm G  C C");
    writePads(score, 1, 26, chords);
    for (size_t bar = 0; bar < chords.size(); ++bar)
        writeFigure(score, int(bar), 0, BASS, 50, 2, -1, parseChord(chords[bar]), "1 - - 5 8 - 5 -");
    const char* melodyA =
        "G5 - E5 - C5 - E5 G5  A5 - - - G5 - E5 -  F5 - A5 - C6 - A5 F5  G5 - - - - - D5 - "
        "E5 - G5 - C6 - B5 -  A5 - E5 - C5 - E5 -  F5 - E5 - D5 - A4 -  B4 - D5 - G5 - - ^ ";
    const char* melodyB =
        "A5 - - - C6 - A5 -  B5 - - - D6 - B5 -  G5 - - - B5 - G5 E5  A5 - - - - - - ^ "
        "F5 - A5 - C6 - D6 -  D6 - C6 - B5 - G5 -  C6 - - - G5 - E5 -  C6 - - - - - - ^ ";
    writeMelody(score, 8, 2, LEAD, 40, 2, 0x32, melodyA);
    writeMelody(score, 16, 2, LEAD, 42, 2, 0x32, melodyB);
    writeMelody(score, 24, 2, LEAD, 38, 2, 0x32, melodyA);
    for (int bar = 0; bar < int(chords.size()); ++bar) {
        if (bar < 4 || bar >= 32) writeDrums(score, bar, 3, "K.......h.......");
        else if (bar % 8 == 7) writeDrums(score, bar, 3, "K.h.S.h.K.h.S.SS");
        else writeDrums(score, bar, 3, "K.h.S.h.K.h.S.h.");
    }
    return moduleFile("Morning on the Pond", kit, score, 6, 125);
}

// Slow and dreamy in A minor: pad, deep bass notes, bell arpeggios and a lead with vibrato.
std::string tidepool(const std::vector<Instrument>& kit) {
    Score score(16, 4);
    std::vector<std::string> chords =
        words("Am F C G  Am F C E  Am F C G  Am F E Am  Am F C E");
    writePads(score, 1, 22, chords);
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        Chord c = parseChord(chords[bar]);
        writeFigure(score, int(bar), 0, BASS, 44, 4, -1, c, "1 - - 5");
        writeFigure(score, int(bar), 2, BELL, 26, 2, 1, c, "1 5 8 10 12 10 8 5");
    }
    const char* melody =
        ". . . . E5 - A5 -  C6 - - - - - B5 A5  G5 - - - - - E5 -  D5 - - - - - - ^ "
        ". . . . E5 - A5 B5  C6 - - - D6 - C6 -  B5 - - - G5 - E5 -  G#5 - - - - - - ^ "
        "A5 - - - C6 - E6 -  D6 - C6 - A5 - - -  G5 - - - C6 - B5 -  B5 - - - - - - ^ "
        "A5 - - - E5 - A5 -  F5 - - - A5 - C6 -  B5 - - - G#5 - - -  A5 - - - - - - ^ ";
    writeMelody(score, 0, 3, LEAD, 34, 2, 0x43, melody);
    return moduleFile("Tidepool", kit, score, 8, 125);
}

// Quick and bright in D dorian: driving bass, chord stabs, lead and full drums.
std::string amberRun(const std::vector<Instrument>& kit) {
    Score score(16, 4);
    std::vector<std::string> chords = words(
        "Dm G Dm C  Dm G Dm C  Dm G Bb C  Dm G Bb C  Dm G Dm C  Bb C Dm Dm  Dm G Dm C");
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        Chord c = parseChord(chords[bar]);
        writeFigure(score, int(bar), 0, BASS, 52, 2, -1, c, "1 1 8 1 1 8 5 1");
        if (bar >= 4) writeFigure(score, int(bar), 1, BELL, 24, 2, 1, c, ". 5 . 8 . 5 . 10");
        if (bar < 2) writeDrums(score, int(bar), 3, "K...h...K...h.h.");
        else if (bar % 4 == 3) writeDrums(score, int(bar), 3, "K.H.S.H.K.H.S.SS");
        else writeDrums(score, int(bar), 3, "K.H.S.H.K.KHS.H.");
    }
    const char* melodyA =
        "D5 - F5 - A5 - F5 A5  B5 - A5 - G5 - D5 -  F5 - A5 - D6 - C6 A5  G5 - E5 - C5 - E5 - "
        "D5 - F5 - A5 - C6 -  D6 - C6 - B5 - G5 -  F5 - A#5 - D6 - C6 A#5  C6 - - - E5 - G5 - ";
    const char* melodyB =
        "A5 A5 - F5 - D5 - F5  G5 - B5 - D6 - B5 -  A5 - F5 - D5 - A4 -  C5 - E5 - G5 - C6 - "
        "D6 - - - A#5 - F5 -  E5 - G5 - C6 - E6 -  D6 - - - A5 - F5 -  D5 - - - - - - ^ ";
    writeMelody(score, 4, 2, LEAD, 40, 2, 0, melodyA);
    writeMelody(score, 12, 2, LEAD, 42, 2, 0, melodyB);
    writeMelody(score, 20, 2, LEAD, 38, 2, 0, melodyA);
    return moduleFile("Amber Run", kit, score, 6, 140);
}

// A slow waltz in F: pad, bass on the first beat, bell and a quiet lead.
std::string lullaby(const std::vector<Instrument>& kit) {
    Score score(12, 4);
    std::vector<std::string> chords = words("F C Dm Bb  F C Bb C  F C Dm Bb  F C C F");
    writePads(score, 1, 20, chords);
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        Chord c = parseChord(chords[bar]);
        writeFigure(score, int(bar), 0, BASS, 40, 2, -1, c, "1 - - - 5 -");
        writeFigure(score, int(bar), 2, BELL, 22, 2, 1, c, ". 5 8 10 8 5");
    }
    const char* melody =
        "A5 - - - C6 -  G5 - - - E5 -  F5 - - - A5 -  D6 - - - C6 -  A5 - - - F5 -  G5 - E5 - C5 -  "
        "D5 - F5 - A#5 -  G5 - - - - ^  C6 - - - A5 -  G5 - - - C6 -  A5 - - - F5 -  F5 - D5 - F5 -  "
        "A5 - - - C6 -  E6 - D6 - C6 -  G5 - - - E5 -  F5 - - - - ^ ";
    writeMelody(score, 0, 3, LEAD, 30, 2, 0x33, melody);
    return moduleFile("Moss Lullaby", kit, score, 6, 100);
}
}  // namespace

void makeTunes(const std::string& folder) {
    std::vector<Instrument> kit = instruments();
    writeBytes(folder + "/morning.mod", morning(kit));
    writeBytes(folder + "/tidepool.mod", tidepool(kit));
    writeBytes(folder + "/amberrun.mod", amberRun(kit));
    writeBytes(folder + "/lullaby.mod", lullaby(kit));
}
