#pragma once

// The system fonts folder: the platform's font directories (fontconfig's, else /usr/share/fonts),
// each listed flat with its font files, and the look-up of a font file by name. A name found in no
// font directory resolves to fontconfig's best match for its family (the name without extension),
// so "tahoma.ttf" gives a sans-serif face on a system without it.

#include <string>
#include <vector>

struct FontDirectory {
    std::string path;
    std::vector<std::string> files;  // plain file names, sorted
};

// Every font directory that exists, each once.
std::vector<FontDirectory> platformFontDirectories();
// Puts these folders in the place of the platform's font directories (tests, benchmarks); an empty
// list goes back to the platform's.
void platformFontDirectoriesOverride(std::vector<std::string> paths);
// The path of the font file name (a plain name, compared without case) in a font directory; else the
// best match of its family; empty when neither gives a file.
std::string platformFontPath(const char* name);
