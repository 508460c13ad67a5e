// The JPEG 2000 and GIF readers against their references, in the same run: a 2,048 x 2,048 tiled
// container decoded by its three workers and the caller over the same four quarters decoded one after
// another and joined; the plain reader over the library's own decode of the same JP2 bytes (what is
// left is finding the data, the stream glue and the conversion to RGBA); the GIF reader over giflib's
// slurp of the same file (what is left is composing and copying the frames). Wall time: the container
// is about threads.

#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <openjpeg.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gui/images/environment_image.h"
#include "gui/images/gif_codec.h"
#include "gui/images/j2k_codec.h"
#include "gui/images/tiled_j2k.h"
#include "ratio_reporter.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Must equal the side of the built-in environment image, because data() steps through the decoded
// pixels with it and does not read the decoded width.
constexpr int32_t SIDE = 2048;
constexpr int32_t GIF_SIDE = 256;
constexpr int32_t GIF_FRAMES = 24;

// Writes the lowest byte first whatever the machine's own order: 0x00012345 becomes 45 23 01 00.
void appendLe32(Bytes& out, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        out.push_back(uint8_t(v >> (8 * k)));
}

// Output callback for giflib, with the target vector passed through UserData. It returns the full
// count because giflib takes a smaller one as a write error.
int gifWrite(GifFileType* gif, const GifByteType* data, int count)
{
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + count);
    return count;
}

// Frames of moving stripes over a 64-colour map, each frame a sub-rectangle over the last.
Bytes makeGif()
{
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, gifWrite, &error);
    GifColorType colours[64];
    // The third component wraps round: i = 63 gives 819, which is stored as 51. The map has 64
    // entries because GIF colour maps hold a power of two.
    for (int i = 0; i < 64; ++i)
        colours[i] = GifColorType{uint8_t(i * 4), uint8_t(255 - i * 4), uint8_t(i * 13)};
    ColorMapObject* map = GifMakeMapObject(64, colours);
    // Selects GIF89a, which the graphics control blocks below need. It has to come before the
    // screen descriptor, since that call writes the version header.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, GIF_SIDE, GIF_SIDE, 6, 0, map);
    std::vector<GifPixelType> line(GIF_SIDE);
    for (int f = 0; f < GIF_FRAMES; ++f) {
        // Frame 0 covers the screen and later ones are 128 x 128. Their offset is taken modulo
        // 128, so they always fit: frame 19 starts at 133 % 128 = 5.
        const int side = f == 0 ? GIF_SIDE : GIF_SIDE / 2;
        const int at = f == 0 ? 0 : (f * 7) % (GIF_SIDE / 2);
        // Frames stay in place for the next one to draw over. Odd frames make colour 0
        // transparent, so a reader has to compose them with what lies below, while even frames are
        // opaque.
        GraphicsControlBlock gcb{DISPOSE_DO_NOT, false, 4, f % 2 ? 0 : NO_TRANSPARENT_COLOR};
        GifByteType ext[4];
        // A control block applies to the image that follows it, so it is written before the
        // descriptor.
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(EGifGCBToExtension(&gcb, ext)), ext);
        EGifPutImageDesc(gif, at, at, side, side, false, nullptr);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x)
                line[size_t(x)] = GifPixelType(((x + y * 3 + f * 5) / 6) & 63);
            EGifPutLine(gif, line.data(), side);
        }
    }
    // Closing writes the trailer and frees gif, so the bytes are complete only after this call.
    // The screen descriptor took its own copy of the map, hence the separate release below.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

// The quarters are kept both inside the container and on their own, so the threaded and the
// sequential decode work on identical bytes.
struct Data {
    Bytes container;
    Bytes quarters[4];
    Bytes gif;
};

// The environment image's four quarters, encoded at the generator's ratio, as a container.
const Data& data()
{
    // Built on the first call and kept until exit. main makes that call before the benchmarks
    // start, so this long set-up is in no timing.
    static const Data d = [] {
        Data d;
        ImageRecord whole;
        imgDecodeJ2kMemory(environmentImage, environmentImageSize, &whole, 0);
        // The layout is a nine-byte tag including its zero, then for each quarter a four-byte
        // length and its JPEG 2000 data.
        d.container.assign({'M', 'B', 'T', 'T', 'I', 'L', 'E', 'S', 0});
        for (int q = 0; q < 4; ++q) {
            // A quarter is every second pixel of every second row, not a corner of the image. The
            // low bit of q picks the row offset and the high bit the column: in quarter 2, pixel
            // (3, 5) comes from (7, 10) of the whole.
            const int32_t oy = q & 1, ox = q >> 1, w = SIDE / 2, h = SIDE / 2;
            Bytes px(size_t(w) * h * 4);
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x)
                    std::memcpy(&px[(size_t(y) * w + x) * 4],
                                whole.pixels + ((size_t(2 * y + oy) * SIDE) + size_t(2 * x + ox)) * 4, 4);
            // The record borrows px, which lives until the end of this round, by which time the
            // encoder has filled its output.
            const ImageRecord part{px.data(), w, h, 0, 0};
            j2kEncode(part, 2, d.quarters[q]);
            appendLe32(d.container, uint32_t(d.quarters[q].size()));
            d.container.insert(d.container.end(), d.quarters[q].begin(), d.quarters[q].end());
        }
        // The decoder's pixels come from malloc and belong to the caller, so they are freed here,
        // after the last quarter has been copied out.
        std::free(whole.pixels);
        d.gif = makeGif();
        return d;
    }();
    return d;
}

void tiledWithWorkers(benchmark::State& state)
{
    const Data& d = data();
    for (auto _ : state) {
        ImageRecord r;
        imgDecodeTiledJ2k(d.container.data(), d.container.size(), &r, 0);
        benchmark::DoNotOptimize(r.pixels);
        std::free(r.pixels);
    }
}
BENCHMARK(tiledWithWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();

void quartersOneByOne(benchmark::State& state)
{
    const Data& d = data();
    for (auto _ : state) {
        ImageRecord q[4], r;
        for (int i = 0; i < 4; ++i)
            imgDecodeJ2kMemory(d.quarters[i].data(), d.quarters[i].size(), &q[i], 0);
        // Joining is part of the timing because the container decoder also has to deliver one
        // whole image. The result has its own buffer, so it and the four parts are freed
        // separately.
        imgJoinTilesRgba(&r, q);
        benchmark::DoNotOptimize(r.pixels);
        std::free(r.pixels);
        for (ImageRecord& part : q)
            std::free(part.pixels);
    }
}
BENCHMARK(quartersOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

void j2kDecodeMemory(benchmark::State& state)
{
    for (auto _ : state) {
        ImageRecord r;
        imgDecodeJ2kMemory(environmentImage, environmentImageSize, &r, 0);
        benchmark::DoNotOptimize(r.pixels);
        std::free(r.pixels);
    }
}
BENCHMARK(j2kDecodeMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// A read position over borrowed bytes, used as the user data of both the OpenJPEG stream and the
// giflib reader. The bytes must outlive it.
struct Cursor {
    const uint8_t* data;
    size_t size, pos;
};

// At the end OpenJPEG expects -1 cast to its size type, not 0. Before that a short read is fine:
// with 10 bytes left, a request for 65,536 copies 10 and returns 10.
OPJ_SIZE_T cursorRead(void* buffer, OPJ_SIZE_T n, void* user)
{
    auto* c = static_cast<Cursor*>(user);
    if (c->pos >= c->size)
        return OPJ_SIZE_T(-1);
    n = n < c->size - c->pos ? n : c->size - c->pos;
    std::memcpy(buffer, c->data + c->pos, n);
    c->pos += n;
    return n;
}

OPJ_OFF_T cursorSkip(OPJ_OFF_T n, void* user)
{
    auto* c = static_cast<Cursor*>(user);
    // The sum is done in the signed type so that a negative skip moves back. A skip past the end
    // is not clamped here; the next cursorRead reports it as the end of the data.
    c->pos = size_t(OPJ_OFF_T(c->pos) + n);
    return n;
}

OPJ_BOOL cursorSeek(OPJ_OFF_T to, void* user)
{
    static_cast<Cursor*>(user)->pos = size_t(to);
    return OPJ_TRUE;
}

// The library alone: header and decode of the same bytes into its own planar image.
void libraryDecode(benchmark::State& state)
{
    for (auto _ : state) {
        // Cursor, codec and stream are made afresh in every iteration, since a codec and its
        // stream serve one decode. Their set-up is therefore part of the library's time.
        Cursor cursor{environmentImage, environmentImageSize, 0};
        opj_dparameters_t p;
        opj_set_default_decoder_parameters(&p);
        opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_JP2);
        opj_setup_decoder(codec, &p);
        opj_stream_t* stream = opj_stream_create(65536, OPJ_TRUE);
        // No free function is given because the cursor is a local variable that the stream must
        // not release.
        opj_stream_set_user_data(stream, &cursor, nullptr);
        // The library cannot measure a callback stream itself. It uses this length to work out how
        // many bytes are left while it reads the JP2 boxes.
        opj_stream_set_user_data_length(stream, cursor.size);
        opj_stream_set_read_function(stream, cursorRead);
        opj_stream_set_skip_function(stream, cursorSkip);
        opj_stream_set_seek_function(stream, cursorSeek);
        opj_image_t* image = nullptr;
        // Reading the header creates the image with its sizes, and opj_decode then fills in the
        // samples, so the order is fixed.
        opj_read_header(stream, codec, &image);
        opj_decode(codec, stream, image);
        opj_end_decompress(codec, stream);
        benchmark::DoNotOptimize(image);
        opj_stream_destroy(stream);
        opj_destroy_codec(codec);
        opj_image_destroy(image);
    }
}
BENCHMARK(libraryDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void gifDecode(benchmark::State& state)
{
    const Data& d = data();
    for (auto _ : state) {
        GifAnimation* a = imgDecodeGif(d.gif.data(), d.gif.size());
        benchmark::DoNotOptimize(a);
        gifAnimationFree(a);
    }
}
BENCHMARK(gifDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Unlike cursorRead this returns 0 at the end, since giflib compares the returned count with the
// one it asked for. The position moves by what was copied, so it cannot pass the size.
int gifRead(GifFileType* gif, GifByteType* buffer, int n)
{
    auto* c = static_cast<Cursor*>(gif->UserData);
    const size_t count = size_t(n) < c->size - c->pos ? size_t(n) : c->size - c->pos;
    std::memcpy(buffer, c->data + c->pos, count);
    c->pos += count;
    return int(count);
}

void giflibSlurp(benchmark::State& state)
{
    const Data& d = data();
    for (auto _ : state) {
        Cursor cursor{d.gif.data(), d.gif.size(), 0};
        int error = 0;
        GifFileType* gif = DGifOpen(&cursor, gifRead, &error);
        DGifSlurp(gif);
        // The frames belong to gif and go with DGifCloseFile, so they are handed to DoNotOptimize
        // before the close.
        benchmark::DoNotOptimize(gif->SavedImages);
        DGifCloseFile(gif, &error);
    }
}
BENCHMARK(giflibSlurp)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Fetching the data here builds it ahead of the runs and provides the sizes for the line
    // printed below.
    const Data& d = data();
    std::printf("container: %d x %d RGB, %zu bytes; JP2 %zu bytes; GIF %d x %d, %d frames, %zu bytes\n", SIDE, SIDE,
                d.container.size(), environmentImageSize, GIF_SIDE, GIF_SIDE, GIF_FRAMES, d.gif.size());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // These benchmarks are registered with UseRealTime, so their names end in "/real_time", and
    // the reporter is made without the processor-time argument.
    reporter.printRatio("tiled container", "three workers and the caller / four quarters one after another",
                        "tiledWithWorkers/real_time", "quartersOneByOne/real_time");
    reporter.printRatio("JPEG 2000 decode", "imgDecodeJ2kMemory / the library's own decode",
                        "j2kDecodeMemory/real_time", "libraryDecode/real_time");
    reporter.printRatio("GIF decode", "imgDecodeGif / giflib's slurp", "gifDecode/real_time",
                        "giflibSlurp/real_time");
    benchmark::Shutdown();
    return 0;
}
