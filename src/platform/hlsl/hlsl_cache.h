#pragma once

// Compiled programs kept between runs. The same effect text compiles to the same blob at every
// start, so a successful hlslCompile is written to a folder, one file an input, and read back the
// next time the same input comes. An entry is named and checked by a hash of everything the output
// depends on (the source, its name, entry point, target and flags, the bridge's own version and the
// GL driver's strings) and holds its own length and payload hash: an entry that is short, long,
// damaged, made for another input or not a compiled program is ignored and written anew. With no
// folder set (the default) nothing is read or written.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/hlsl/hlsl_compiler.h"

// The folder entries go into; "" turns the cache off. The folder is made when missing (its parent
// must exist); one that is not this user's own, or that others may write to, leaves the cache off.
// Set before the first compile.
void hlslCacheSetFolder(const std::string& folder);
std::string hlslCacheFolder();

// Text that names the GL driver the output runs on (vendor, renderer, version); part of every key.
void hlslCacheSetDriverText(const std::string& text);

// The player's folder: "" when the environment turns the cache off (YUB_SHADER_CACHE=0), else
// $XDG_CACHE_HOME/YUB, else $HOME/.cache/YUB, else "".
std::string hlslCacheFolderFromEnvironment(const char* cacheSwitch, const char* cacheHome, const char* home);

// What a compile's output depends on, as one text, and the file name of its entry.
struct HlslCacheInput {
  std::string_view source;
  std::string_view sourceName;
  std::string_view entryPoint;
  std::string_view target;
  uint32_t flags1 = 0;
  HlslOutput output = HlslOutput::GLSL;  // SPIR-V entries are keyed apart from GLSL ones
};
std::string hlslCacheEntryPath(const HlslCacheInput& input);

// The entry for `input`, checked, into *code (and *errors when it held warnings); false when there
// is none that can be trusted, or the cache is off.
bool hlslCacheLoad(const HlslCacheInput& input, HlslBlobPtr* code, HlslBlobPtr* errors);

// Writes the entry for `input` (whole or not at all: written beside and renamed into place).
void hlslCacheStore(const HlslCacheInput& input, const HlslBlob& code, const HlslBlob* errors);
