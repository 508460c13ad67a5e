// make_module NOTES.txt OUT.mod (--help: the usage)
// Writes a 31-sample, four-channel module ("M.K.") from a text of notes, with instruments
// synthesized here: no recorded sample goes into it. The text, one statement a line ('#' starts a
// comment):
//   title NAME                  the module's title (at most 20 characters)
//   speed N                     ticks per row (1 to 31), set on the first row of the song
//   sample K WAVE [VOLUME]      instrument K (1 to 31): square, triangle, saw or noise; volume 0-64
//   pattern P                   the rows that follow belong to pattern P (0 to 63), 64 at most
//   CELL | CELL | CELL | CELL   one row: "---" nothing, "===" silence the channel, or a note such
//                               as C-2, F#3 (octaves 1 to 3) and an instrument number: "C-2 1"
//   order P P ...               the song: the patterns in the order they play

#include "tool_args.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const USAGE =
    "usage: make_module NOTES.txt OUT.mod\n"
    "Writes a four-channel tracker module (31 samples, \"M.K.\") from the notes in NOTES.txt, with\n"
    "instruments synthesized from simple waves. Statements, one a line ('#' starts a comment):\n"
    "  title NAME | speed N | sample K square|triangle|saw|noise [VOLUME] | pattern P |\n"
    "  CELL | CELL | CELL | CELL (\"---\", \"===\" for silence, or \"C-2 1\": note and sample) |\n"
    "  order P P ...\n"
    "Status 1 when NOTES.txt is refused (with its line) or OUT.mod cannot be written, 2 for a wrong\n"
    "command line.\n";

// The format mark "M.K." stands for this layout: four channels and 64 rows. readNotes sizes its
// patterns with both constants and modBytes writes ROWS * CHANNELS cells of 4 bytes, so a pattern
// takes 1024 bytes in the file.
constexpr int CHANNELS = 4;
constexpr int ROWS = 64;
// Must stay even, because the file gives sample lengths in words of two bytes. At C-2 (period 428)
// a PAL Amiga plays about 8287 samples a second, so 32 of them sound at about 259 Hz, near middle
// C.
constexpr int CYCLE = 32;  // samples in one period of a looped wave

// Amiga periods of C-1 to B-3 at finetune 0.
constexpr std::array<int, 36> PERIODS = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                                         428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                                         214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

// A cell of all zeros is an empty one: sample 0 names no instrument and period 0 no note. readCell
// and modBytes both count on these defaults.
struct Cell {
    int sample = 0, period = 0, command = 0, parameter = 0;
};

// A slot that no sample line fills keeps empty data; its header is still written, with length 0,
// because the file has room for exactly 31.
struct Sample {
    std::vector<int8_t> data;
    int volume = 0;
    bool looped = false;
};

struct Module {
    std::string title;
    // 0 means that no speed line was given; readNotes accepts only 1 to 31.
    int speed = 0;
    std::array<Sample, 31> samples;
    std::vector<std::vector<Cell>> patterns;  // ROWS * CHANNELS cells each
    std::vector<int> order;
};

// Builds one period of a wave, or the whole noise burst, as signed 8-bit samples. An unknown kind
// would give 32 zeros, so readNotes checks the name first.
std::vector<int8_t> wave(const std::string& kind) {
    std::vector<int8_t> out;
    if (kind == "noise") {
        // A short burst that dies away: a drum. The generator is fixed, so every build writes the same file.
        uint32_t state = 12345;
        for (int i = 0; i < 4000; ++i) {
            state = state * 1103515245u + 12345u;
            // The peak falls to about 37% every 700 samples. By sample 4000 it is below half a
            // step and rounds to 0, so the burst ends in silence without a click.
            const double decay = std::exp(-i / 700.0);
            // Takes bits 16 to 23 because the low bits of such a generator repeat after few steps.
            // The factor 0.9 keeps the values within -115 to 114, inside int8_t.
            out.push_back(int8_t(std::lround((int((state >> 16) & 0xff) - 128) * decay * 0.9)));
        }
        return out;
    }
    for (int i = 0; i < CYCLE; ++i) {
        const double t = double(i) / CYCLE;
        double v = 0;
        if (kind == "square") v = t < 0.5 ? 0.5 : -0.5;
        // Rises from -100 at i = 0 through 0 at i = 8 to 100 at i = 16, then falls to -88 at i =
        // 31, one step before the loop starts again at -100.
        if (kind == "triangle") v = t < 0.5 ? 4 * t - 1 : 3 - 4 * t;
        if (kind == "saw") v = 2 * t - 1;
        out.push_back(int8_t(std::lround(v * 100)));
    }
    return out;
}

// Looks a note up as octave * 12 + semitone: "C-2" gives 1 * 12 + 0 = 12, period 428, and "B-3"
// gives 35, period 113. No entry of the table is 0, so 0 can say that the text is not a note.
int period(const std::string& note) {
    static const char* const names[12] = {"C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"};
    if (note.size() != 3 || note[2] < '1' || note[2] > '3') return 0;
    for (int k = 0; k < 12; ++k)
        if (note.compare(0, 2, names[k]) == 0) return PERIODS[size_t((note[2] - '1') * 12 + k)];
    return 0;
}

// Carries the position and the first error through the parsing. path is borrowed and must be set
// before fail can run, since it is turned into a string there.
struct Reader {
    const char* path = nullptr;
    int line = 0;
    std::string error;
    // Returns false so that a check can record its message and leave in one statement.
    bool fail(const std::string& what) {
        error = std::string(path) + ":" + std::to_string(line) + ": " + what;
        return false;
    }
};

// Fills only the fields that the text sets, so the cell must come in as a default one; the pattern
// statement sees to that.
bool readCell(Reader& r, const std::string& text, Cell* cell) {
    std::istringstream in(text);
    std::string note;
    in >> note;
    // A blank cell between two bars counts as "---".
    if (note == "---" || note.empty()) return true;
    if (note == "===") {
        // The volume is the command's parameter, which is already 0 in a default cell.
        cell->command = 0xC;  // volume 0
        return true;
    }
    int sample = 0;
    cell->period = period(note);
    if (cell->period == 0) return r.fail("\"" + note + "\" is not a note from C-1 to B-3");
    if (!(in >> sample) || sample < 1 || sample > 31) return r.fail("a note needs a sample number from 1 to 31");
    cell->sample = sample;
    return true;
}

// Handles one statement a line and stops at the first refusal. Checks that need the whole text,
// such as whether an ordered pattern exists, wait until after the loop, so an order line may stand
// before its patterns.
bool readNotes(Reader& r, std::istream& in, Module* m) {
    std::string text;
    int pattern = -1, row = 0;
    while (std::getline(in, text)) {
        ++r.line;
        if (const size_t hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream words(text);
        std::string word;
        if (!(words >> word)) continue;
        if (word == "title") {
            std::getline(words >> std::ws, m->title);
            if (m->title.size() > 20) return r.fail("a title has at most 20 characters");
        } else if (word == "speed") {
            if (!(words >> m->speed) || m->speed < 1 || m->speed > 31) return r.fail("speed needs 1 to 31");
        } else if (word == "sample") {
            // With nothing after the wave name, the extraction below fails and leaves this 64,
            // full volume.
            int k = 0, volume = 64;
            std::string kind;
            if (!(words >> k >> kind) || k < 1 || k > 31) return r.fail("sample needs a number from 1 to 31 and a wave");
            if (kind != "square" && kind != "triangle" && kind != "saw" && kind != "noise")
                return r.fail("\"" + kind + "\" is not square, triangle, saw or noise");
            if ((words >> volume) && (volume < 0 || volume > 64)) return r.fail("a volume is 0 to 64");
            // A second sample line for the same number replaces the first.
            Sample& s = m->samples[size_t(k - 1)];
            s.data = wave(kind);
            s.volume = volume;
            s.looped = kind != "noise";
        } else if (word == "pattern") {
            if (!(words >> pattern) || pattern < 0 || pattern > 63) return r.fail("pattern needs a number from 0 to 63");
            // Numbers may skip: "pattern 2" alone makes three entries, with 0 and 1 left empty. An
            // empty entry is how the order check below recognizes a pattern that was never given.
            if (size_t(pattern) >= m->patterns.size()) m->patterns.resize(size_t(pattern) + 1);
            // Naming a pattern again clears its earlier rows. Rows that are not written stay
            // empty, so a short pattern still plays all 64.
            m->patterns[size_t(pattern)].assign(ROWS * CHANNELS, Cell{});
            row = 0;
        } else if (word == "order") {
            // Several order lines add up. In "order 0 1 x" the loop stops at x with text still
            // unread, which the eof test then refuses.
            int p = 0;
            while (words >> p) m->order.push_back(p);
            if (!words.eof()) return r.fail("order takes pattern numbers");
        } else {
            // A first word that is no statement is taken for a row, so a misspelled statement is
            // reported as a bad row.
            if (pattern < 0) return r.fail("a row stands before the first pattern line");
            if (row >= ROWS) return r.fail("a pattern has at most 64 rows");
            std::vector<std::string> cells;
            std::istringstream split(text);
            // A line ending right after its third bar gives only three cells and is refused; a
            // space after that bar makes a fourth, blank one.
            for (std::string c; std::getline(split, c, '|');) cells.push_back(c);
            if (cells.size() != CHANNELS) return r.fail("a row has four cells separated by '|'");
            for (int c = 0; c < CHANNELS; ++c)
                if (!readCell(r, cells[size_t(c)], &m->patterns[size_t(pattern)][size_t(row * CHANNELS + c)])) return false;
            ++row;
        }
    }
    // From here on an error carries the number of the last line read.
    if (m->order.empty()) return r.fail("no order line: the song is empty");
    for (const int p : m->order)
        if (p < 0 || size_t(p) >= m->patterns.size() || m->patterns[size_t(p)].empty())
            return r.fail("the order names pattern " + std::to_string(p) + ", which no pattern line makes");
    // The file's order table has 128 entries of one byte.
    if (m->order.size() > 128) return r.fail("the order holds at most 128 patterns");
    return true;
}

// Module files are big-endian: 2000 is written as 07 D0. Bits above the low 16 are dropped; the
// largest value passed here is 2000, the noise length in words.
void putWord(std::vector<uint8_t>& out, size_t v) {
    out.push_back(uint8_t((v >> 8) & 0xff));
    out.push_back(uint8_t(v & 0xff));
}

// Works on its own copy, so the speed command added below does not reach the caller's module.
// Needs a module that readNotes accepted: the order must hold at least one pattern, and each one
// named must have its cells.
std::vector<uint8_t> modBytes(Module m) {
    if (m.speed > 0 && m.patterns[size_t(m.order[0])][0].command == 0) {
        m.patterns[size_t(m.order[0])][0].command = 0xF;
        m.patterns[size_t(m.order[0])][0].parameter = m.speed;
    }
    std::vector<uint8_t> out;
    std::string title = m.title;
    // Pads with zeros to the fixed field width; readNotes has refused longer titles, so nothing is
    // cut.
    title.resize(20, '\0');
    out.insert(out.end(), title.begin(), title.end());
    for (const Sample& s : m.samples) {
        out.insert(out.end(), 22, 0);
        // Lengths count words: 16 for a looped wave, 2000 for the noise.
        putWord(out, s.data.size() / 2);
        out.push_back(0);  // finetune
        out.push_back(uint8_t(s.volume));
        putWord(out, 0);
        // A loop length of one word means no loop in this format.
        putWord(out, s.looped ? s.data.size() / 2 : 1);
    }
    out.push_back(uint8_t(m.order.size()));
    out.push_back(127);
    for (size_t i = 0; i < 128; ++i) out.push_back(i < m.order.size() ? uint8_t(m.order[i]) : 0);
    out.insert(out.end(), {'M', '.', 'K', '.'});
    int highest = 0;
    // Players work out the number of patterns from the highest one in the order table, so exactly
    // 0 to that number must follow. With "order 0 2", pattern 1 is written too, and a pattern 5 is
    // left out.
    for (const int p : m.order) highest = p > highest ? p : highest;
    for (int p = 0; p <= highest; ++p) {
        const std::vector<Cell>& cells = m.patterns[size_t(p)];
        for (int i = 0; i < ROWS * CHANNELS; ++i) {
            const Cell c = cells.empty() ? Cell{} : cells[size_t(i)];
            // The sample number is split over two bytes around the 12-bit period. Sample 17 (0x11)
            // at period 428 (0x1AC) without a command becomes 11 AC 10 00.
            out.push_back(uint8_t((c.sample & 0xf0) | ((c.period >> 8) & 0x0f)));
            out.push_back(uint8_t(c.period & 0xff));
            out.push_back(uint8_t(((c.sample & 0x0f) << 4) | (c.command & 0x0f)));
            out.push_back(uint8_t(c.parameter));
        }
    }
    // The data must follow in header order, since a player finds each sample by adding up the
    // lengths before it.
    for (const Sample& s : m.samples)
        for (const int8_t v : s.data) out.push_back(uint8_t(v));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args("make_module", USAGE, {});
    if (!args.read(argc, argv, 2, 2)) return args.status();
    if (!toolReadableFile(args, args.file(0))) return TOOL_REFUSED;
    std::ifstream in(args.file(0));
    Reader reader;
    reader.path = args.file(0);
    Module module;
    // The text is checked in full before OUT is opened, so a refused one leaves an existing file
    // as it was.
    if (!readNotes(reader, in, &module)) return args.refuse(reader.error);
    const std::vector<uint8_t> bytes = modBytes(module);
    FILE* f = std::fopen(args.file(1), "wb");
    bool written = f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that it runs even after a short write. It also flushes the last
    // buffered bytes, so a full disk may show only here.
    if (f != nullptr) written = std::fclose(f) == 0 && written;
    if (!written) return args.refuse(std::string(args.file(1)) + ": cannot be written");
    return TOOL_OK;
}
