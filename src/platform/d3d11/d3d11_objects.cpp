/*
 * Keeps the reference counts of device objects and hands their GL names on when they die. The last
 * Release runs a destructor on whichever thread dropped it, so destructors make no GL calls and
 * only queue names and serials in the shared graveyard. Whoever calls take() receives both lists.
 */
#include "platform/d3d11/d3d11_objects.h"

namespace {
std::atomic<uint64_t> liveObjects{0};
std::atomic<uint64_t> nextSerial{1};
}  // namespace

void GpuGraveyard::bury(Kind kind, uint32_t name) {
    // 0 means no GL object was made, so destructors can pass their name unchecked.
    if (name == 0) return;
    std::lock_guard<std::mutex> hold(lock_);
    names_.push_back({kind, name});
}

void GpuGraveyard::buryObject(uint64_t serial) {
    std::lock_guard<std::mutex> hold(lock_);
    serials_.push_back(serial);
}

void GpuGraveyard::take(std::vector<Entry>* names, std::vector<uint64_t>* serials) {
    std::lock_guard<std::mutex> hold(lock_);
    // The swap keeps the lock short; whatever the caller's vectors held is discarded by the clears
    // below.
    names->swap(names_);
    serials->swap(serials_);
    names_.clear();
    serials_.clear();
}

D3D11Unknown::D3D11Unknown() : serial_(nextSerial.fetch_add(1)) { liveObjects.fetch_add(1); }

D3D11Unknown::~D3D11Unknown() { liveObjects.fetch_sub(1); }

uint32_t D3D11Unknown::AddRef() { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }

uint32_t D3D11Unknown::Release() {
    // fetch_sub returns the old count, hence the - 1; acq_rel lets the deleting thread see other
    // holders' writes.
    uint32_t left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
}

uint64_t d3d11LiveObjectCount() { return liveObjects.load(); }

D3D11Resource::~D3D11Resource() {
    if (!graveyard) return;
    graveyard->bury(kind_ == D3D11ResourceKind::BUFFER ? GpuGraveyard::BUFFER : GpuGraveyard::TEXTURE, glName);
    graveyard->buryObject(serial());
}

D3D11View::~D3D11View() {
    if (!graveyard) return;
    // The texture reference is released after this body, so the framebuffer is queued before its
    // texture.
    graveyard->bury(GpuGraveyard::FRAMEBUFFER, glFramebuffer);
    graveyard->buryObject(serial());
}

D3D11SamplerState::~D3D11SamplerState() {
    if (graveyard) graveyard->bury(GpuGraveyard::SAMPLER, glName);
}

D3D11InputLayout::~D3D11InputLayout() {
    if (graveyard) graveyard->bury(GpuGraveyard::VERTEX_ARRAY, glVertexArray);
}

D3D11Shader::~D3D11Shader() {
    if (!graveyard) return;
    graveyard->bury(GpuGraveyard::SHADER, glShader);
    graveyard->buryObject(serial());
}

uint32_t dxgiFormatSize(DXGI_FORMAT format) {
    switch (format) {
    case DXGI_FORMAT_R32G32B32A32_FLOAT: return 16;
    case DXGI_FORMAT_R32G32B32_FLOAT: return 12;
    case DXGI_FORMAT_R32G32_FLOAT: return 8;
    case DXGI_FORMAT_R8G8B8A8_UNORM:
    case DXGI_FORMAT_R8G8B8A8_UINT:
    case DXGI_FORMAT_B8G8R8A8_UNORM:
    case DXGI_FORMAT_D32_FLOAT:
    case DXGI_FORMAT_R32_FLOAT:
    case DXGI_FORMAT_R32_UINT:
    case DXGI_FORMAT_D24_UNORM_S8_UINT: return 4;
    case DXGI_FORMAT_D16_UNORM:
    case DXGI_FORMAT_R16_UINT: return 2;
    // Unlisted formats give 0, which makes D3D11Texture2D::rowPitch 0 too.
    default: return 0;
    }
}
