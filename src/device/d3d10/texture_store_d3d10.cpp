// Device textures on Direct3D 10.1: a mipmapped texture is made DEFAULT with every level as initial
// data, any other DYNAMIC and written through a discarding map of the texture itself. The view takes
// its format and level count from the created texture's own description.

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "device/d3d10/device_d3d10.h"
#include "device/textures/texture_pixels.h"

namespace {

D3D10_TEXTURE2D_DESC textureDesc(const DeviceTexture& record) {
    D3D10_TEXTURE2D_DESC d{};
    d.Width = uint32_t(record.width);
    d.Height = uint32_t(record.height);
    d.MipLevels = uint32_t(record.mipLevels);
    d.ArraySize = 1;
    d.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    d.SampleDesc = {1, 0};
    d.BindFlags = D3D10_BIND_SHADER_RESOURCE;
    if (record.mipmapped) {
        d.Usage = D3D10_USAGE_DEFAULT;
    } else {
        d.Usage = D3D10_USAGE_DYNAMIC;
        d.CPUAccessFlags = D3D10_CPU_ACCESS_WRITE;
    }
    return d;
}

// The view from what the texture says it is.
void makeView(DeviceTextureBackend& d3d) {
    D3D10_TEXTURE2D_DESC made{};
    d3d.texture->GetDesc(&made);
    const D3D10_SHADER_RESOURCE_VIEW_DESC desc{made.Format, D3D10_SRV_DIMENSION_TEXTURE2D, {0, made.MipLevels}};
    d3d.device->CreateShaderResourceView(d3d.texture.get(), &desc, d3d.view.put());
}

// Every level given at creation: level 0 the pixel copy, each further one the half-size filter of the
// one above. The level buffers are made per call and freed with it.
void buildMipmapped(DeviceTexture& record, DeviceTextureBackend& d3d) {
    std::vector<std::vector<uint8_t>> below;
    std::vector<D3D10_SUBRESOURCE_DATA> initial;
    try {
        below.reserve(size_t(record.mipLevels));
        initial.push_back({record.pixels.get(), uint32_t(record.width) * 4, 0});
        const uint8_t* above = record.pixels.get();
        int32_t w = record.width, h = record.height;
        for (int32_t level = 1; level < record.mipLevels; ++level) {
            below.push_back(devTexHalfMip(above, w, h, 4));
            w /= 2;
            h /= 2;
            above = below.back().data();
            initial.push_back({above, uint32_t(w) * 4, 0});
        }
    } catch (const std::bad_alloc&) {
        return;  // no texture: draws as none
    }
    const D3D10_TEXTURE2D_DESC desc = textureDesc(record);
    if (FAILED(d3d.device->CreateTexture2D(&desc, initial.data(), d3d.texture.put()))) return;
    makeView(d3d);
}

// The whole pixel copy through a discarding map, rows at the mapped pitch rounded down to 4 bytes.
// A failed map leaves the texture as it was.
void writeDynamic(const DeviceTexture& record) {
    if (!record.backend || !record.backend->texture || !record.pixels) return;
    D3D10Texture2D* texture = record.backend->texture.get();
    D3D10_MAPPED_TEXTURE2D mapped{};
    if (FAILED(texture->Map(0, D3D10_MAP_WRITE_DISCARD, 0, &mapped)) || !mapped.pData) return;
    const size_t row = size_t(record.width) * 4, pitch = size_t(mapped.RowPitch) & ~size_t(3);
    for (int32_t y = 0; y < record.height; ++y)
        std::memcpy(static_cast<uint8_t*>(mapped.pData) + pitch * size_t(y), record.pixels.get() + row * size_t(y), row);
    texture->Unmap(0);
}

void buildDynamic(DeviceTexture& record, DeviceTextureBackend& d3d) {
    const D3D10_TEXTURE2D_DESC desc = textureDesc(record);
    if (FAILED(d3d.device->CreateTexture2D(&desc, nullptr, d3d.texture.put()))) return;
    makeView(d3d);
    writeDynamic(record);
}

void buildTexture(DeviceTexture& record) {
    if (!record.backend || !record.backend->device || !record.pixels) return;
    DeviceTextureBackend& d3d = devTexOwnBackend(record);
    if (record.mipmapped)
        buildMipmapped(record, d3d);
    else
        buildDynamic(record, d3d);
}

// The view first, then the texture; an alias keeps its own.
void dropTexture(DeviceTexture& record) {
    if (!record.backend) return;
    DeviceTextureBackend& d3d = devTexOwnBackend(record);
    d3d.view.reset();
    d3d.texture.reset();
}

}  // namespace

void devTexRecordAttach(DeviceTexture& record, RenderDevice& device) {
    devTexOwnBackend(record).device = device.backend->device.get();
}

bool devTextureMade(const DeviceTexture& record) { return record.backend && record.backend->texture; }

DeviceView* devTextureView(const DeviceTexture* record) {
    return record && record->backend ? reinterpret_cast<DeviceView*>(record->backend->view.get()) : nullptr;
}

void devTexRecordInit(DeviceTexture& record) {
    dropTexture(record);
    record.pixels.reset();
    record.alias = 0;
}

void devTexRecordRelease(DeviceTexture& record) {
    dropTexture(record);
    record.pixels.reset();
    record.material.reset();
}

// Option bits 0 and 1 of the flags are taken and not used.
void devTexFromPixels(DeviceTexture& record, int32_t w, int32_t h, const uint8_t* pixels, int32_t srcW,
                      int32_t srcH, uint8_t flags) {
    if (srcW < 1 || srcH < 1 || !pixels || !devTexValidSize(w, h)) return;
    devTexSetShape(record, w, h, flags);
    record.material.reset();  // made again on first use
    dropTexture(record);
    record.pixels = devTexLevelZero(pixels, srcW, srcH, w, h);
    buildTexture(record);
}

void devTexAdoptPixels(DeviceTexture& record, int32_t w, int32_t h, uint8_t* pixels, uint8_t flags) {
    std::shared_ptr<uint8_t[]> owned(pixels, std::free);
    if (!pixels || !devTexValidSize(w, h)) return;
    devTexSetShape(record, w, h, flags);
    record.material.reset();
    dropTexture(record);
    record.pixels = std::move(owned);
    buildTexture(record);
}

// The whole texture is uploaded again, whatever the rectangle.
void devTexUpdateRegion(DeviceTexture& record, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* rgb) {
    if (!devTexWriteRgb(record, x, y, w, h, rgb)) return;
    if (!record.mipmapped) {
        writeDynamic(record);
        return;
    }
    dropTexture(record);
    buildTexture(record);
}
