#pragma once

// JPEG 2000 inputs for the readers: records encoded by the block writer, and codestreams written by
// the library directly with component layouts the writer never makes (2 components, 16-bit samples,
// subsampled chroma).

#include <openjpeg.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/images/j2k_codec.h"
#include "png_fixtures.h"

// A w x h record (4 bytes a pixel, or 1 when grey) of smooth colour with a little texture.
inline Bytes smoothPixels(int32_t w, int32_t h, int32_t channels)
{
    Bytes px(size_t(w) * size_t(h) * size_t(channels));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            for (int32_t k = 0; k < channels; ++k)
                px[(size_t(y) * size_t(w) + size_t(x)) * size_t(channels) + size_t(k)] =
                    uint8_t(128.0 + 90.0 * std::sin((x + 7 * k) / 9.0) * std::cos((y - 5 * k) / 7.0) + ((x * y) & 3));
    return px;
}

inline ImageRecord viewOf(Bytes& px, int32_t w, int32_t h, bool grey = false, bool alpha = false)
{
    ImageRecord r;
    r.pixels = px.data();
    r.width = w;
    r.height = h;
    r.isGrey = grey;
    r.hasAlpha = alpha;
    return r;
}

inline Bytes encodeJp2(const ImageRecord& r, int32_t quality)
{
    Bytes out;
    j2kEncode(r, quality, out);
    return out;
}

// A raw codestream from the library with `comps` components of the given precision, the components
// after the first subsampled by dx in both directions.
inline Bytes libraryCodestream(uint32_t comps, uint32_t w, uint32_t h, uint32_t prec, uint32_t dx = 1)
{
    std::vector<opj_image_cmptparm_t> parts(comps);
    for (uint32_t k = 0; k < comps; ++k) {
        parts[k] = opj_image_cmptparm_t{};
        parts[k].dx = parts[k].dy = k == 0 ? 1 : dx;
        parts[k].w = (w + parts[k].dx - 1) / parts[k].dx;
        parts[k].h = (h + parts[k].dy - 1) / parts[k].dy;
        parts[k].prec = prec;
    }
    opj_image_t* image = opj_image_create(comps, parts.data(), comps >= 3 ? OPJ_CLRSPC_SRGB : OPJ_CLRSPC_GRAY);
    image->x1 = w;
    image->y1 = h;
    for (uint32_t k = 0; k < comps; ++k)
        for (uint32_t i = 0; i < parts[k].w * parts[k].h; ++i)
            image->comps[k].data[i] = OPJ_INT32((i * 37 + k * 11) % (1u << prec));
    opj_cparameters_t p;
    opj_set_default_encoder_parameters(&p);
    p.numresolution = 2;
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_J2K);
    const std::string path = tempPath("library.j2k");
    opj_stream_t* stream = opj_stream_create_default_file_stream(path.c_str(), OPJ_FALSE);
    const bool ok = opj_setup_encoder(codec, &p, image) && opj_start_compress(codec, image, stream) &&
                    opj_encode(codec, stream) && opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    return ok ? readFile(path) : Bytes{};
}

inline void appendLe32(Bytes& out, int32_t v)
{
    for (int k = 0; k < 4; ++k)
        out.push_back(uint8_t(uint32_t(v) >> (8 * k)));
}

inline Bytes blockOf(const Bytes& data)
{
    Bytes out;
    appendLe32(out, int32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}
