/*
 * Keys the note by file name alone, so another builtin or reason shares the key.
 */
#include "foundation/file_note.h"

#include "foundation/note_once.h"

void noteUnreadableFile(const char* builtin, const char* name, const std::string& why)
{
    const std::string file = name ? name : "";
    noteOnce("file " + file, std::string(builtin) + ": \"" + file + "\" cannot be read: " + (why.empty() ? "refused" : why));
}
