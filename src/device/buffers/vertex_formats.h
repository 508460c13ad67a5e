#pragma once

// Vertex formats: the code a buffer's format flags select, its stride, where the setters place each
// attribute (the back end turns a code into its input layout). Plain tables.

#include <cstdint>

#include "device/device_backend.h"

// Format flag bits read by the storage and the builders.
inline constexpr int32_t FORMAT_COLOUR = 0x2;
inline constexpr int32_t FORMAT_UV = 0x4;
inline constexpr int32_t FORMAT_NORMAL = 0x8;
inline constexpr int32_t FORMAT_UV_PAIR = 0x40;
inline constexpr int32_t FORMAT_VERTEX_UV = 0x80;
inline constexpr int32_t FORMAT_WORLD = 0x100;
inline constexpr int32_t FORMAT_LIGHTMAP = 0x200;
inline constexpr int32_t FORMAT_VECTORS = 0x400;
inline constexpr int32_t FORMAT_SECOND_TEXTURE = 0x800;
inline constexpr int32_t FORMAT_STENCIL = 0x1000;
inline constexpr int32_t FORMAT_SOURCES = 0x2000;
inline constexpr int32_t FORMAT_EFFECT_READY = 0x4000;
inline constexpr int32_t FORMAT_SKINNED = 0x8000;
inline constexpr int32_t FORMAT_SECOND_TEXTURE_B = 0x10000;
inline constexpr int32_t FORMAT_ORIENTATION = 0x40000;
inline constexpr int32_t FORMAT_KEYS = 0x80000;
inline constexpr int32_t FORMAT_NO_CAPS = 0x100000;
inline constexpr int32_t FORMAT_NOT_INDEXED = 0x200000;
inline constexpr int32_t FORMAT_SHARED_VERTICES = 0x800000;
inline constexpr int32_t FORMAT_MORPH = 0x1000000;
inline constexpr int32_t FORMAT_FOUR_PAIRS = 0x2000000;
inline constexpr int32_t FORMAT_FIRST_COLOUR = 0x8000000;

// The format code of a set of flags (0 to 10, plus 32 when skinned).
int32_t devFormatCode(int32_t flags);
// devFormatStride (device_backend.h) as the Direct3D 11 and 12 programs have it: bytes per vertex of a
// code, 0 for a code without a layout in memory (such as 42).
int32_t devEngineFormatStride(int32_t code);

// Attributes the setters write.
enum VertexField : int32_t { FIELD_COLOUR, FIELD_UV0, FIELD_UV1, FIELD_UV2, FIELD_UV3, FIELD_COUNT };
// Byte position of an attribute in a vertex of the base format (code modulo 16) before the shift,
// -1 when the format has none. The normal is always at 12 and the position at 0.
int32_t devFieldPosition(int32_t baseFormat, VertexField field);

// Room for the longest element list.
inline constexpr int32_t INPUT_LAYOUT_MAX_ELEMENTS = 7;

// One input element of a code's layout as every graphics interface describes it: semantic and index,
// DXGI format number, input slot and byte offset (0 for a slot's first element, else 0xFFFFFFFF:
// right after the one before); per-vertex data.
struct InputElement {
    const char* semantic;
    uint32_t index;
    uint32_t format;
    uint32_t slot;
    uint32_t offset;
};
inline constexpr uint32_t INPUT_APPEND_ALIGNED = 0xFFFFFFFFu;

// The input elements of a code (flags: the buffer's format flags; 0x80000 adds the second stream to
// code 5) into elements (room for INPUT_LAYOUT_MAX_ELEMENTS); how many, 0 for a code without a layout.
int32_t devInputElements(int32_t code, int32_t flags, InputElement* elements);
