/*
 * Keeps compiled shader blobs on disk, each in a file named by a 128-bit hash of the compile's
 * inputs. The folder and the driver text are process-wide settings behind one mutex; the folder
 * gives the path and the driver text enters the hash, so both belong in place before the first
 * lookup. Loading and storing derive the same path and key from the input. A load checks header,
 * sizes, payload hash and reflection before it hands anything out, and a store writes a temporary
 * file and renames it. Failures stay quiet: a load returns false and a store gives up.
 */
#include "platform/hlsl/hlsl_cache.h"

#include <glslang/build_info.h>
#include <spirv_cross/spirv_cross_c.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/hlsl/hlsl_reflection.h"

namespace {

// Raised whenever the compile itself changes what it writes for the same input.
constexpr const char* BRIDGE_VERSION = "hlsl-bridge 1";
constexpr char MAGIC[8] = {'Y', 'U', 'B', 'H', 'L', 'S', 'C', '1'};
// Magic, then five 64-bit fields: the two key halves, code size, message size and payload hash, so
// 8 + 5 * 8 = 48 bytes. hlslCacheStore writes them in this order and hlslCacheLoad reads them at
// fixed offsets, so a change to the layout must be made in both.
constexpr size_t HEADER_BYTES = sizeof(MAGIC) + 5 * sizeof(uint64_t);
// Far above any compiled program; a larger file is not read.
constexpr uint64_t ENTRY_LIMIT = uint64_t(64) << 20;

// Guards cacheFolder and driverText. Readers copy the string out under the lock and work on the
// copy, so no file access or hashing of the inputs happens while it is held.
std::mutex settingsLock;
std::string cacheFolder;
std::string driverText;
std::atomic<uint32_t> temporaryCounter{0};

std::string settingFolder() {
  std::lock_guard<std::mutex> hold(settingsLock);
  return cacheFolder;
}

// Two independent 64-bit FNV-1a streams, the second from another basis and mixed at the end.
struct KeyHash {
  uint64_t a = 0xcbf29ce484222325ull;
  uint64_t b = 0x84222325cbf29ce4ull;
  void add(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      a = (a ^ p[i]) * 0x100000001b3ull;
      b = (b ^ p[i]) * 0x100000001b3ull;
      // Multiplication carries only upwards, so this shift brings high bits back into the low ones
      // after each byte; it also makes b evolve differently from a.
      b ^= b >> 29;
    }
  }
  // Each part with its length first, so no two inputs run together into one stream.
  void part(std::string_view text) {
    // With the length in front, "ab" then "c" hashes differently from "a" then "bc".
    const uint64_t n = text.size();
    add(&n, sizeof n);
    add(text.data(), text.size());
  }
};

uint64_t payloadHash(const std::vector<unsigned char>& code, const std::vector<unsigned char>& errors) {
  KeyHash h;
  h.add(code.data(), code.size());
  h.add(errors.data(), errors.size());
  return h.a ^ (h.b * 0x9e3779b97f4a7c15ull);
}

const std::string& bridgeVersion() {
  // Built once, on the first call; the language makes that initialisation safe across threads.
  static const std::string text = [] {
    unsigned major = 0, minor = 0, patch = 0;
    spvc_get_version(&major, &minor, &patch);
    char line[160];
    std::snprintf(line, sizeof line, "%s glslang %d.%d.%d spirv-cross %u.%u.%u", BRIDGE_VERSION, GLSLANG_VERSION_MAJOR,
                  GLSLANG_VERSION_MINOR, GLSLANG_VERSION_PATCH, major, minor, patch);
    return std::string(line);
  }();
  return text;
}

KeyHash inputHash(const HlslCacheInput& input) {
  KeyHash h;
  std::string driver;
  {
    std::lock_guard<std::mutex> hold(settingsLock);
    driver = driverText;
  }
  // The order of the parts is part of the key: moving, adding or dropping one renames every entry,
  // and existing files are no longer found.
  h.part(bridgeVersion());
  h.part(driver);
  h.part(input.target);
  h.part(input.entryPoint);
  h.part(std::string_view(reinterpret_cast<const char*>(&input.flags1), sizeof input.flags1));
  h.part(input.sourceName);
  h.part(input.source);
  // GLSL keys stay as they were before there was another output.
  if (input.output == HlslOutput::SPIRV) h.part("spir-v");
  return h;
}

void putU64(std::vector<unsigned char>& out, uint64_t v) {
  // Lowest byte first whatever the machine's byte order: 0x0102 is written as 02 01 followed by
  // six zeros. getU64 reverses it by starting from the highest byte.
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

uint64_t getU64(const unsigned char* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

bool readWhole(const std::string& path, std::vector<unsigned char>* bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  struct stat info {};
  // The size is taken from the open handle, so it belongs to the file being read even if another
  // process renames a new entry over the path meanwhile. Directories and devices are refused by
  // the regular file test.
  bool ok = ::fstat(::fileno(file), &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
            uint64_t(info.st_size) <= ENTRY_LIMIT;
  if (ok) {
    bytes->resize(size_t(info.st_size));
    // A short read means the file shrank, and a byte after the expected end means it grew; both
    // count as failure. An empty file passes here and is refused by the caller's header check.
    ok = std::fread(bytes->data(), 1, bytes->size(), file) == bytes->size() && std::fgetc(file) == EOF;
  }
  std::fclose(file);
  return ok;
}

}  // namespace

void hlslCacheSetFolder(const std::string& folder) {
  std::string clean = folder;
  while (clean.size() > 1 && clean.back() == '/') clean.pop_back();
  if (!clean.empty()) {
    ::mkdir(clean.c_str(), 0700);
    // Programs are only taken from a folder of this user's that no one else can write to.
    struct stat info {};
    // The result of mkdir is not looked at, because an existing folder makes it fail too; this
    // check decides instead. lstat does not follow a symbolic link, so a link to a folder is
    // refused as well.
    if (::lstat(clean.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
      clean.clear();
  }
  std::lock_guard<std::mutex> hold(settingsLock);
  cacheFolder = clean;
}

std::string hlslCacheFolder() { return settingFolder(); }

void hlslCacheSetDriverText(const std::string& text) {
  std::lock_guard<std::mutex> hold(settingsLock);
  driverText = text;
}

std::string hlslCacheFolderFromEnvironment(const char* cacheSwitch, const char* cacheHome, const char* home) {
  if (cacheSwitch && std::strcmp(cacheSwitch, "0") == 0) return "";
  if (cacheHome && cacheHome[0] == '/') return std::string(cacheHome) + "/YUB";
  if (!home || home[0] != '/') return "";
  // hlslCacheSetFolder creates only the last path component, so .cache has to be made here first.
  const std::string parent = std::string(home) + "/.cache";
  ::mkdir(parent.c_str(), 0700);
  return parent + "/YUB";
}

std::string hlslCacheEntryPath(const HlslCacheInput& input) {
  const std::string folder = settingFolder();
  if (folder.empty()) return "";
  const KeyHash h = inputHash(input);
  char name[48];
  std::snprintf(name, sizeof name, "/%016llx%016llx.hlslc", static_cast<unsigned long long>(h.a),
                static_cast<unsigned long long>(h.b));
  return folder + name;
}

bool hlslCacheLoad(const HlslCacheInput& input, HlslBlobPtr* code, HlslBlobPtr* errors) {
  const std::string path = hlslCacheEntryPath(input);
  if (path.empty()) return false;
  std::vector<unsigned char> bytes;
  if (!readWhole(path, &bytes) || bytes.size() < HEADER_BYTES) return false;
  const unsigned char* p = bytes.data();
  if (std::memcmp(p, MAGIC, sizeof MAGIC) != 0) return false;
  p += sizeof MAGIC;
  const KeyHash h = inputHash(input);
  // The key is stored inside the entry too, so a file copied or renamed to another entry's name is
  // refused.
  if (getU64(p) != h.a || getU64(p + 8) != h.b) return false;
  const uint64_t codeSize = getU64(p + 16), errorSize = getU64(p + 24), hash = getU64(p + 32);
  // Each size is bounded before the sum is formed, so the addition cannot wrap around and match a
  // small file by accident.
  if (codeSize > ENTRY_LIMIT || errorSize > ENTRY_LIMIT || HEADER_BYTES + codeSize + errorSize != bytes.size())
    return false;
  const unsigned char* body = bytes.data() + HEADER_BYTES;
  std::vector<unsigned char> codeBytes(body, body + codeSize);
  std::vector<unsigned char> errorBytes(body + codeSize, body + codeSize + errorSize);
  if (payloadHash(codeBytes, errorBytes) != hash) return false;
  // Message text is read as a C string by hlslBlobText, so it must end with a zero.
  if (!errorBytes.empty() && errorBytes.back() != 0) return false;
  // The decoded reflection is thrown away; it only proves that the blob can be read. *code is
  // assigned after this last check, so a miss leaves both outputs untouched.
  HlslReflection check;
  if (!hlslReflectionRead(codeBytes.data(), codeBytes.size(), check)) return false;
  auto made = std::make_unique<HlslBlob>();
  made->bytes = std::move(codeBytes);
  *code = std::move(made);
  if (errors != nullptr && !errorBytes.empty()) {
    auto text = std::make_unique<HlslBlob>();
    text->bytes = std::move(errorBytes);
    *errors = std::move(text);
  }
  return true;
}

void hlslCacheStore(const HlslCacheInput& input, const HlslBlob& code, const HlslBlob* errors) {
  const std::string path = hlslCacheEntryPath(input);
  if (path.empty()) return;
  static const std::vector<unsigned char> none;
  const std::vector<unsigned char>& errorBytes = errors ? errors->bytes : none;
  const KeyHash h = inputHash(input);
  std::vector<unsigned char> out(MAGIC, MAGIC + sizeof MAGIC);
  out.reserve(HEADER_BYTES + code.bytes.size() + errorBytes.size());
  putU64(out, h.a);
  putU64(out, h.b);
  putU64(out, code.bytes.size());
  putU64(out, errorBytes.size());
  putU64(out, payloadHash(code.bytes, errorBytes));
  out.insert(out.end(), code.bytes.begin(), code.bytes.end());
  out.insert(out.end(), errorBytes.begin(), errorBytes.end());
  char suffix[64];
  // Process id and counter keep writers apart, both between processes and between threads of one
  // process, for example ".4242.0.part" and ".4242.1.part".
  std::snprintf(suffix, sizeof suffix, ".%ld.%u.part", static_cast<long>(::getpid()),
                temporaryCounter.fetch_add(1, std::memory_order_relaxed));
  const std::string part = path + suffix;
  std::FILE* file = std::fopen(part.c_str(), "wb");
  if (!file) return;
  const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  // fclose comes first so that the file is closed even after a short write, and because buffered
  // data may fail only then. The rename replaces an older entry in one step, so readers meet
  // either the old file or the complete new one.
  if (std::fclose(file) == 0 && written && std::rename(part.c_str(), path.c_str()) == 0) return;
  std::remove(part.c_str());
}
