#pragma once

// One object of a scene put on the clipboard as text for other programs to paste: its mesh, its bone
// tree (world objects) and the pixels of every texture its faces use. The text is
// "VARODIDOZAZU", the upper-case hex of {i32 packed size, i32 raw size, the zlib stream of the
// payload}, then "END" and a NUL. The player never reads it back.

#include <cstdint>
#include <string>

struct ChunkStream;
struct MeshObject;
struct SceneContext;

inline constexpr int32_t COPY_SLOT_COUNT = 448;

// The mesh record of the copy; slotMap has COPY_SLOT_COUNT entries (-1: unmapped), boneData 1 writes
// the blend weights and index bytes.
void meshWriteCopyRecord(const MeshObject* mesh, ChunkStream& stream, const int32_t* slotMap, int32_t boneData);

// The clipboard text of added (isAdded 1) or world object index of the scene. False, with text
// untouched, when the copy is abandoned: a used texture slot not in use or without pixels, a bone
// tree image over 16 MiB, a failed compression.
bool meshCopyText(SceneContext* scene, int32_t isAdded, int32_t index, std::string* text);

// The copy of the main scene's object onto the clipboard; an abandoned copy or a failed write leaves
// the clipboard as it was.
void meshCopyToClipboard(int32_t isAdded, int32_t index);
