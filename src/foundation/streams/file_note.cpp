#include "foundation/streams/file_note.h"

#include "foundation/note_once.h"

void noteUnreadableFile(const char* builtin, const char* name, const std::string& why)
{
    const std::string file = name ? name : "";
    // A name of any length is one file, but the note shows only its start.
    constexpr size_t SHOWN = 200;
    const std::string shown = file.size() > SHOWN ? file.substr(0, SHOWN) + "..." : file;
    noteOnce("file " + file, std::string(builtin) + ": \"" + shown + "\" cannot be read: " + (why.empty() ? "refused" : why));
}
