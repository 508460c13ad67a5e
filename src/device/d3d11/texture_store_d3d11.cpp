// Device textures on Direct3D 11: a mipmapped texture is made whole with its levels, any other is
// dynamic and rewritten through a discarding map.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "device/d3d11/device_d3d11.h"
#include "device/textures/texture_pixels.h"

namespace {

D3D11_TEXTURE2D_DESC textureDesc(const DeviceTexture& record) {
    D3D11_TEXTURE2D_DESC d{};
    d.Width = uint32_t(record.width);
    d.Height = uint32_t(record.height);
    d.MipLevels = uint32_t(record.mipLevels);
    d.ArraySize = 1;
    d.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    d.SampleDesc = {1, 0};
    d.BindFlags = D3D11_BIND_SHADER_RESOURCE;
    if (record.mipmapped) {
        d.Usage = D3D11_USAGE_DEFAULT;
    } else {
        d.Usage = D3D11_USAGE_DYNAMIC;
        d.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
    }
    return d;
}

void makeView(DeviceTexture& record, DeviceTextureBackend& d3d) {
    D3D11_SHADER_RESOURCE_VIEW_DESC desc{DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_SRV_DIMENSION_TEXTURE2D,
                                         {0, uint32_t(record.mipLevels)}};
    d3d.device->CreateShaderResourceView(d3d.texture.get(), &desc, d3d.view.put());
}

// A mipmapped texture is immutable to the CPU: it is made with every level given, each level the
// half-size filter of the one above.
void buildMipmapped(DeviceTexture& record, DeviceTextureBackend& d3d) {
    std::vector<std::vector<uint8_t>> below;
    std::vector<D3D11_SUBRESOURCE_DATA> initial;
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
    D3D11_TEXTURE2D_DESC desc = textureDesc(record);
    if (FAILED(d3d.device->CreateTexture2D(&desc, initial.data(), d3d.texture.put()))) return;
    makeView(record, d3d);
}

// A texture without a mip chain is dynamic: its contents are rewritten whole through a discarding map.
void writeDynamic(DeviceTexture& record) {
    const DeviceTextureBackend& d3d = textureD3D11(record);
    if (!d3d.texture || !d3d.context || !record.pixels) return;
    D3D11_MAPPED_SUBRESOURCE mapped{};
    if (FAILED(d3d.context->Map(d3d.texture.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped)) || !mapped.pData)
        return;
    size_t row = size_t(record.width) * 4;
    for (int32_t y = 0; y < record.height; ++y)
        std::memcpy(static_cast<uint8_t*>(mapped.pData) + size_t(mapped.RowPitch) * size_t(y),
                    record.pixels.get() + row * size_t(y), row);
    d3d.context->Unmap(d3d.texture.get(), 0);
}

// Made with its pixels as the initial contents: no cleared texture written over at once.
void buildDynamic(DeviceTexture& record, DeviceTextureBackend& d3d) {
    D3D11_TEXTURE2D_DESC desc = textureDesc(record);
    const D3D11_SUBRESOURCE_DATA initial{record.pixels.get(), uint32_t(record.width) * 4, 0};
    if (FAILED(d3d.device->CreateTexture2D(&desc, &initial, d3d.texture.put()))) return;
    makeView(record, d3d);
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
    DeviceTextureBackend& d3d = devTexOwnBackend(record);
    d3d.device = device.backend->device.get();
    d3d.context = device.backend->context.get();
}

bool devTextureMade(const DeviceTexture& record) { return record.backend && record.backend->texture; }

DeviceView* devTextureView(const DeviceTexture* record) {
    return record && record->backend ? deviceViewOf(record->backend->view.get()) : nullptr;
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

void devTexFromPixels(DeviceTexture& record, int32_t w, int32_t h, const uint8_t* pixels, int32_t srcW,
                      int32_t srcH, uint8_t flags) {
    if (srcW < 1 || srcH < 1 || !pixels || !devTexValidSize(w, h)) return;
    devTexSetShape(record, w, h, flags);
    // Level 0 is the record's CPU copy itself: the largest textures are not held twice.
    record.pixels = devTexLevelZero(pixels, srcW, srcH, w, h);
    buildTexture(record);
}

void devTexAdoptPixels(DeviceTexture& record, int32_t w, int32_t h, uint8_t* pixels, uint8_t flags) {
    std::shared_ptr<uint8_t[]> owned(pixels, std::free);
    if (!pixels || !devTexValidSize(w, h)) return;
    devTexSetShape(record, w, h, flags);
    record.pixels = std::move(owned);
    buildTexture(record);
}

void devTexUpdateRegion(DeviceTexture& record, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* rgb) {
    if (!devTexWriteRgb(record, x, y, w, h, rgb)) return;
    if (!record.mipmapped) {
        writeDynamic(record);
        return;
    }
    dropTexture(record);
    buildTexture(record);
}
