#pragma once

// Files in folders of the player's own: a private folder made with a unique name, files created only
// where no name exists yet (never through a symbolic link), and files read back only when they are
// regular files of this user. What swap files and the player's temporary folder need.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Makes the folder and every missing folder above it, each new one with `mode` (0700 for private
// ones); folders that exist are kept as they are. False, with the system's reason in `why`, when
// the path is not a folder afterwards.
bool folderMakeWithParents(const std::string& path, unsigned mode, std::string* why);

// Makes "<parent>/<prefix>XXXXXX" (mode 0700) and returns its path without a trailing slash; "" when
// it cannot be made. parent may end in "/".
std::string privateFolderCreate(const std::string& parent, const std::string& prefix);
// Deletes the entries of the folder (not following links, not descending) and then the folder.
// False when something could not be removed.
bool privateFolderRemove(const std::string& folder);

// Creates path (mode 0600) only when no entry of that name exists, not following a link, and writes
// all n bytes. On any failure a file this call created is removed again and false returned.
bool privateFileWriteNew(const std::string& path, const void* bytes, size_t n);
// Reads the whole file, when it is a regular file owned by this user and not a link. False, with out
// empty, otherwise or on a read error.
bool privateFileRead(const std::string& path, std::vector<uint8_t>& out);
// Removes the entry (a link itself, never its target). False when nothing was removed.
bool privateFileRemove(const std::string& path);
