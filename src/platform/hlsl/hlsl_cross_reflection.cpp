/*
 * Wraps the SPIRV-Cross C interface for the code that builds reflections: it owns the context,
 * turns failed calls into text or empty lists, and copies signatures and constant buffer layouts
 * into the project's own structures. The lists only point at memory held by the context, so
 * HlslCrossContext must outlive them, while the collected elements and members are copies that
 * stay valid afterwards.
 */
#include "platform/hlsl/hlsl_cross_reflection.h"

#include <cctype>

HlslCrossContext::HlslCrossContext() {
  // A null ctx_ marks the failure; the caller must test get() before using it, and the destructor
  // and lastError rely on the same mark.
  if (spvc_context_create(&ctx_) != SPVC_SUCCESS) ctx_ = nullptr;
  // Errors are read back with the last-error call; the default callback would print them.
  if (ctx_ != nullptr) spvc_context_set_error_callback(ctx_, [](void*, const char*) {}, nullptr);
}

HlslCrossContext::~HlslCrossContext() {
  if (ctx_ != nullptr) spvc_context_destroy(ctx_);
}

std::string HlslCrossContext::lastError() const {
  const char* e = ctx_ != nullptr ? spvc_context_get_last_error_string(ctx_) : nullptr;
  return e != nullptr && *e != 0 ? e : "SPIR-V to GLSL translation failed";
}

HlslResourceList hlslResourceList(spvc_resources resources, spvc_resource_type type) {
  HlslResourceList list;
  // A failed query gives an empty list, which callers cannot tell from a module without such
  // resources.
  if (spvc_resources_get_resource_list_for_type(resources, type, &list.items, &list.count) != SPVC_SUCCESS) {
    list.items = nullptr;
    list.count = 0;
  }
  return list;
}

namespace {

// "TEXCOORD1" -> ("TEXCOORD", 1); the trailing digits of a semantic are its index.
void splitSemantic(const std::string& semantic, std::string& name, uint32_t& index) {
  size_t digits = semantic.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(semantic[digits - 1]))) --digits;
  name = semantic.substr(0, digits);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The index stays 0 without trailing digits. For "TEXCOORD12" the scan stops at 8, leaving "12"
  // to be parsed; at most four digits get that far, so the value never exceeds 9999.
  index = 0;
  // Longer digit runs than any semantic index are kept in the name rather than overflowing.
  if (digits < semantic.size() && semantic.size() - digits <= 4) index = static_cast<uint32_t>(std::stoul(semantic.substr(digits)));
  else name = semantic;
}

}  // namespace

void hlslCollectSignature(spvc_compiler compiler, HlslResourceList list, std::vector<HlslSignatureElement>& out) {
  for (size_t i = 0; i < list.count; ++i) {
    const spvc_reflected_resource& r = list.items[i];
    // Elements are appended in list order with these resources left out. hlslSpirvToGlsl repeats
    // the same test in the same order to fill in the GLSL names, so the two filters must stay
    // alike.
    if (!spvc_compiler_has_decoration(compiler, r.id, SpvDecorationLocation)) continue;
    HlslSignatureElement e;
    const char* semantic = spvc_compiler_get_decoration_string(compiler, r.id, SpvDecorationHlslSemanticGOOGLE);
    splitSemantic(semantic != nullptr ? semantic : "", e.semanticName, e.semanticIndex);
    e.location = spvc_compiler_get_decoration(compiler, r.id, SpvDecorationLocation);
    out.push_back(std::move(e));
  }
}

// On false, b may already hold its size and some members, so the caller must discard it.
bool hlslCollectConstantBuffer(spvc_compiler compiler, const spvc_reflected_resource& r, HlslConstantBuffer& b) {
  spvc_type type = spvc_compiler_get_type_handle(compiler, r.base_type_id);
  size_t size = 0;
  if (spvc_compiler_get_declared_struct_size(compiler, type, &size) != SPVC_SUCCESS) return false;
  b.size = static_cast<uint32_t>(size);
  unsigned memberCount = spvc_type_get_num_member_types(type);
  for (unsigned k = 0; k < memberCount; ++k) {
    HlslConstantMember m;
    const char* name = spvc_compiler_get_member_name(compiler, r.base_type_id, k);
    m.name = name != nullptr ? name : "";
    unsigned offset = 0;
    size_t memberSize = 0;
    // Offset, size and array stride are asked of the struct with a member index, since layout
    // belongs to the struct's members and not to the member's type.
    if (spvc_compiler_type_struct_member_offset(compiler, type, k, &offset) != SPVC_SUCCESS ||
        spvc_compiler_get_declared_struct_member_size(compiler, type, k, &memberSize) != SPVC_SUCCESS)
      return false;
    m.offset = offset;
    m.size = static_cast<uint32_t>(memberSize);
    spvc_type memberType = spvc_compiler_get_type_handle(compiler, spvc_type_get_member_type(type, k));
    // Members that are not arrays keep the default elements and arrayStride. A float4 a[3] in a
    // constant buffer gives 3 elements with a stride of 16 bytes.
    if (spvc_type_get_num_array_dimensions(memberType) > 0) {
      m.elements = spvc_type_get_array_dimension(memberType, 0);
      unsigned stride = 0;
      if (spvc_compiler_type_struct_member_array_stride(compiler, type, k, &stride) == SPVC_SUCCESS) m.arrayStride = stride;
    }
    b.members.push_back(std::move(m));
  }
  return true;
}

