/*
 * Keeps a pack's files in the scene's linked list, each with its own copy of the bytes, and finds
 * them again by the last part of their stored path. A search also moves the list's cursor.
 */
#include "scene/pack/embedded_files.h"

#include <cstdlib>
#include <cstring>

#include "scene/scene_context.h"

const char* pathBaseName(const char* path)
{
    const char* base = path;
    // Starting at the second character keeps a leading separator: "/a" stays "/a", while "/a/b"
    // gives "b".
    for (const char* p = path + (path[0] != 0 ? 1 : 0); *p != 0; ++p)
        if (*p == '/' || *p == '\\')
            base = p + 1;
    return base;
}

const char* embeddedFileBaseName(const EmbeddedFile* file) { return pathBaseName(file->path); }

EmbeddedFile* sceneFindEmbeddedFile(SceneContext* scene, const char* name)
{
    LinkedList<EmbeddedFile*>& list = scene->embeddedFiles;
    int32_t index = 0;
    for (ListNode<EmbeddedFile*>* n = list.first; n != nullptr; n = n->next, ++index) {
        list.cursorNode = n;
        list.cursorIndex = index;
        if (n->value != nullptr && std::strcmp(embeddedFileBaseName(n->value), name) == 0)
            return n->value;
    }
    list.cursorNode = nullptr;
    list.cursorIndex = -1;
    return nullptr;
}

EmbeddedFile* sceneAddEmbeddedFile(SceneContext* scene, const char* path, const uint8_t* data, int32_t size)
{
    EmbeddedFile* file = new EmbeddedFile{};
    std::strncpy(file->path, path, sizeof file->path - 1);
    file->size = size > 0 ? size : 0;
    // The extra byte keeps the request above zero for an empty file, whose data pointer is not
    // read.
    file->data = static_cast<uint8_t*>(std::malloc(size_t(file->size) + 1));
    if (file->size > 0)
        std::memcpy(file->data, data, size_t(file->size));
    listAppend(scene->embeddedFiles, file);
    return file;
}
