#pragma once

// The import state of IMPORT3D and LOADBANK: the builder that collects merged meshes between OPEN and
// CLOSE, the two IMPORT3D switches, the bank slot LOADBANK CLOSE fills and its rest-on-the-ground flag.

#include <cstdint>
#include <string>

struct MeshBuilder;
struct ModelLoader;

extern MeshBuilder* genImportBuilder;  // null while no import is open
extern int32_t genImportMerge, genImportToAdded;
extern int32_t genBankSlot, genBankOnGround;
// How OPEN reads the model file (the fuzz targets put a reader there that opens nothing).
extern void (*genModelLoadFile)(ModelLoader& loader, const char* path);
// Where the line about a model that did not load goes (the engine log; tests catch it).
extern void (*genImportLog)(const char* line);

// The text between the first '(' of word and its matching ')'; false (out empty) when there is none.
bool genParenthesised(const char* word, std::string& out);
// Frees an import builder left open.
void genImportReset();
