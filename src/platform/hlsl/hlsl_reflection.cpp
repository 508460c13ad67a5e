/*
 * Turns an HlslReflection into a flat byte record and back, and answers name lookups on the
 * result. Writer and reader walk the fields in the same fixed order with no field tags in between,
 * so a change to one side needs the same change on the other and a new format number. Reading goes
 * through a cursor that remembers its first failure, which lets the parsing code run on and test
 * for errors late. The lookups are plain linear scans that return pointers into the caller's
 * vectors.
 */
#include "platform/hlsl/hlsl_reflection.h"

#include <cstring>
#include <strings.h>

namespace {

// "YHLS" then a format number; every number is a little-endian uint32, every text its byte count
// then its bytes.
constexpr uint32_t REFLECTION_TAG = 0x534C4859u;
constexpr uint32_t REFLECTION_VERSION = 1;
// Format 2 is format 1 followed by the SPIR-V words; GLSL output keeps format 1.
constexpr uint32_t REFLECTION_VERSION_SPIRV = 2;

class ByteWriter {
public:
  void u32(uint32_t v) {
    // Shifting, rather than copying memory, fixes the byte order whatever the host: 0x12345678 is
    // stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<unsigned char>(v >> (8 * i)));
  }
  void text(const std::string& s) {
    u32(static_cast<uint32_t>(s.size()));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
  }
  // Moves the buffer out, so this is the writer's last call.
  std::vector<unsigned char> take() { return std::move(bytes_); }

private:
  std::vector<unsigned char> bytes_;
};

// Every read checks the bytes left; after the first failure all reads give zero and ok() is false.
class ByteReader {
public:
  ByteReader(const unsigned char* data, size_t size) : data_(data), size_(size) {}
  bool ok() const { return ok_; }
  bool atEnd() const { return pos_ == size_; }

  uint32_t u32() {
    // pos_ only advances after a check like this one, so it never passes size_ and the unsigned
    // subtraction cannot wrap.
    if (!ok_ || size_ - pos_ < 4) return fail();
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return v;
  }
  std::string text() {
    uint32_t n = u32();
    if (!ok_ || size_ - pos_ < n) {
      fail();
      return {};
    }
    std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return s;
  }
  // A count of records that each take at least minBytes; refused when the rest cannot hold them,
  // so a bad count never drives a large allocation.
  uint32_t count(size_t minBytes) {
    uint32_t n = u32();
    // Dividing the bytes left avoids the overflow that n * minBytes could have. With 100 bytes
    // left and 20 per record, 5 is accepted and 6 refused; a refused count comes back as 0, so the
    // caller's loop does not run.
    if (ok_ && n > (size_ - pos_) / minBytes) return fail();
    return n;
  }

private:
  uint32_t fail() {
    ok_ = false;
    return 0;
  }
  const unsigned char* data_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};

void writeElements(ByteWriter& w, const std::vector<HlslSignatureElement>& elements) {
  w.u32(static_cast<uint32_t>(elements.size()));
  for (const HlslSignatureElement& e : elements) {
    w.text(e.semanticName);
    w.u32(e.semanticIndex);
    w.u32(e.location);
    w.text(e.glslName);
  }
}

void readElements(ByteReader& r, std::vector<HlslSignatureElement>& elements) {
  // 16 is the smallest element: two empty texts of 4 bytes each (just their length) plus two
  // numbers. The minimum must follow the fields written by writeElements.
  uint32_t n = r.count(16);
  for (uint32_t i = 0; i < n && r.ok(); ++i) {
    HlslSignatureElement e;
    e.semanticName = r.text();
    e.semanticIndex = r.u32();
    e.location = r.u32();
    e.glslName = r.text();
    elements.push_back(std::move(e));
  }
}

}  // namespace

std::vector<unsigned char> hlslReflectionWrite(const HlslReflection& reflection) {
  ByteWriter w;
  w.u32(REFLECTION_TAG);
  // The format depends only on whether there are SPIR-V words, so format 2 is never written with
  // an empty list.
  w.u32(reflection.spirv.empty() ? REFLECTION_VERSION : REFLECTION_VERSION_SPIRV);
  w.u32(static_cast<uint32_t>(reflection.stage));
  w.text(reflection.glsl);
  writeElements(w, reflection.inputs);
  writeElements(w, reflection.outputs);
  w.u32(static_cast<uint32_t>(reflection.textures.size()));
  for (const HlslTextureBinding& t : reflection.textures) {
    w.text(t.name);
    w.u32(t.textureRegister);
    // A register of -1 is stored as 0xFFFFFFFF, and the cast back to int32_t in the reader
    // restores it.
    w.u32(static_cast<uint32_t>(t.samplerRegister));
    w.u32(t.textureUnit);
    w.text(t.glslName);
  }
  w.u32(static_cast<uint32_t>(reflection.samplers.size()));
  for (const HlslSamplerBinding& s : reflection.samplers) {
    w.text(s.name);
    w.u32(s.samplerRegister);
  }
  w.u32(static_cast<uint32_t>(reflection.constantBuffers.size()));
  for (const HlslConstantBuffer& b : reflection.constantBuffers) {
    w.text(b.name);
    w.u32(b.bufferRegister);
    w.u32(b.binding);
    w.u32(b.size);
    w.u32(static_cast<uint32_t>(b.members.size()));
    for (const HlslConstantMember& m : b.members) {
      w.text(m.name);
      w.u32(m.offset);
      w.u32(m.size);
      w.u32(m.elements);
      w.u32(m.arrayStride);
    }
  }
  if (!reflection.spirv.empty()) {
    w.u32(static_cast<uint32_t>(reflection.spirv.size()));
    for (uint32_t word : reflection.spirv) w.u32(word);
  }
  return w.take();
}

bool hlslReflectionRead(const void* data, size_t size, HlslReflection& out) {
  out = HlslReflection{};
  if (data == nullptr) return false;
  ByteReader r(static_cast<const unsigned char*>(data), size);
  if (r.u32() != REFLECTION_TAG) return false;
  const uint32_t version = r.u32();
  if (version != REFLECTION_VERSION && version != REFLECTION_VERSION_SPIRV) return false;
  // Parsed into a local and moved to out only after the last check, so a record that fails halfway
  // leaves out empty.
  HlslReflection x;
  uint32_t stage = r.u32();
  // Checked before the cast, so no value outside the enum gets into stage.
  if (stage > static_cast<uint32_t>(HlslStage::PIXEL)) return false;
  x.stage = static_cast<HlslStage>(stage);
  x.glsl = r.text();
  readElements(r, x.inputs);
  readElements(r, x.outputs);
  uint32_t n = r.count(20);
  for (uint32_t i = 0; i < n && r.ok(); ++i) {
    HlslTextureBinding t;
    t.name = r.text();
    t.textureRegister = r.u32();
    t.samplerRegister = static_cast<int32_t>(r.u32());
    t.textureUnit = r.u32();
    t.glslName = r.text();
    x.textures.push_back(std::move(t));
  }
  n = r.count(8);
  for (uint32_t i = 0; i < n && r.ok(); ++i) {
    HlslSamplerBinding s;
    s.name = r.text();
    s.samplerRegister = r.u32();
    x.samplers.push_back(std::move(s));
  }
  // Three numbers, the name's length and the member count make 20 bytes, the size of a buffer with
  // no name and no members.
  n = r.count(20);
  for (uint32_t i = 0; i < n && r.ok(); ++i) {
    HlslConstantBuffer b;
    b.name = r.text();
    b.bufferRegister = r.u32();
    b.binding = r.u32();
    b.size = r.u32();
    uint32_t members = r.count(20);
    for (uint32_t k = 0; k < members && r.ok(); ++k) {
      HlslConstantMember m;
      m.name = r.text();
      m.offset = r.u32();
      m.size = r.u32();
      m.elements = r.u32();
      m.arrayStride = r.u32();
      b.members.push_back(std::move(m));
    }
    x.constantBuffers.push_back(std::move(b));
  }
  if (version == REFLECTION_VERSION_SPIRV) {
    const uint32_t words = r.count(4);
    // Covers both a failed count and a stored zero, since format 2 promises at least one word.
    if (words == 0) return false;
    x.spirv.reserve(words);
    for (uint32_t i = 0; i < words && r.ok(); ++i) x.spirv.push_back(r.u32());
  }
  // The loops above stop quietly on a failed read, and it is caught here. Leftover bytes are
  // refused too, so a format 1 record with SPIR-V words after it does not pass.
  if (!r.ok() || !r.atEnd()) return false;
  out = std::move(x);
  return true;
}

// The pointer refers into buffer.members and lasts only until that vector changes or is destroyed.
const HlslConstantMember* hlslFindConstantMember(const HlslConstantBuffer& buffer, const std::string& name) {
  for (const HlslConstantMember& m : buffer.members)
    if (m.name == name) return &m;
  return nullptr;
}

// Name and index are passed apart: TEXCOORD1 is found with "texcoord" and 1.
const HlslSignatureElement* hlslFindSignatureElement(const std::vector<HlslSignatureElement>& elements,
                                                     const std::string& semanticName, uint32_t semanticIndex) {
  for (const HlslSignatureElement& e : elements)
    if (e.semanticIndex == semanticIndex && strcasecmp(e.semanticName.c_str(), semanticName.c_str()) == 0) return &e;
  return nullptr;
}

// Case matters, and the length test comes before n[3] is read: "Shd4" matches, "Shd0", "Shd12" and
// "shd" do not.
bool hlslShadowMapName(const std::string& n) {
  return n == "Shd" || (n.size() == 4 && n.compare(0, 3, "Shd") == 0 && n[3] >= '1' && n[3] <= '4');
}
