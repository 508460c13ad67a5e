#pragma once

// SPIRV-Cross, read for what both outputs reflect: one context per compile (so threads never share
// one), the resource lists of a module, its signature by semantic and its constant buffers with
// their members' offsets.

#include <spirv_cross_c.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/hlsl/hlsl_reflection.h"

// Owns one SPIRV-Cross context; everything made from it dies with it.
class HlslCrossContext {
public:
  HlslCrossContext();
  ~HlslCrossContext();
  HlslCrossContext(const HlslCrossContext&) = delete;
  HlslCrossContext& operator=(const HlslCrossContext&) = delete;
  spvc_context get() const { return ctx_; }
  std::string lastError() const;

private:
  spvc_context ctx_ = nullptr;
};

struct HlslResourceList {
  const spvc_reflected_resource* items = nullptr;
  size_t count = 0;
};

HlslResourceList hlslResourceList(spvc_resources resources, spvc_resource_type type);

// The stage inputs or outputs with a location, by semantic (SV_ system values held by built-ins have
// none and are left out).
void hlslCollectSignature(spvc_compiler compiler, HlslResourceList list, std::vector<HlslSignatureElement>& out);

// The buffer's size and members; false when SPIRV-Cross cannot say.
bool hlslCollectConstantBuffer(spvc_compiler compiler, const spvc_reflected_resource& r, HlslConstantBuffer& b);
