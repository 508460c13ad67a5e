#pragma once

// The handlers of the runtime library, by family, and their rows' declaration texts.

#include "host/builtin_registration.h"
#include "host/builtin_text.h"

#include <cstdint>

using RuntimeIntRow = BuiltinIntRow;
using RuntimeFloatRow = BuiltinFloatRow;
using RuntimeContextRow = BuiltinContextRow;
using RuntimeRowList = BuiltinRowList;

RuntimeRowList runBuiltinRows();    // run control, player parameters, program files
RuntimeRowList timeBuiltinRows();   // clocks and waiting
RuntimeRowList inputBuiltinRows();  // keyboard, mouse, pads
RuntimeRowList logBuiltinRows();    // log lines
RuntimeRowList codeBuiltinRows();   // run-time code, calls by name or handle, searches
RuntimeRowList threadBuiltinRows(); // script threads and waits for parallel functions
RuntimeRowList stringBuiltinRows();       // strings, string arrays, tokenizers, grids
RuntimeRowList textExtractBuiltinRows();  // brackets, quotes, markers, word boundaries
RuntimeRowList dictionaryBuiltinRows();   // the 64 dictionaries
RuntimeRowList scanFormatBuiltinRows();   // scanning, printing, evaluating texts
RuntimeRowList listArrayBuiltinRows();    // list arrays, sorts and searches of arrays
RuntimeRowList platformBuiltinRows();     // platform, screen and render-target queries, log rows
RuntimeRowList programBuiltinRows();      // program resets, main-program calls, compile switch
RuntimeRowList methodBuiltinRows();       // object methods, the wait for object workers
RuntimeRowList scriptTextBuiltinRows();   // object script texts read by line, code-line search
RuntimeRowList ruleLineBuiltinRows();     // tests of the current rule line
RuntimeRowList settingsBuiltinRows();     // physics environment defaults, projection depth factor
RuntimeRowList scalarMathsBuiltinRows();  // scalar maths beyond the shared formula natives, value packing
RuntimeRowList randomBuiltinRows();       // table and real random draws, array shakes, noise reset
RuntimeRowList vectorBuiltinRows();       // vectors, frames, headings, the sampling box
RuntimeRowList matrixBuiltinRows();       // matrices and Euler angles in script layout
RuntimeRowList quaternionBuiltinRows();   // quaternions
RuntimeRowList projectionBuiltinRows();       // points through the camera matrices, object projections
RuntimeRowList intersectionBuiltinRows();     // planes, rays against objects, inside tests, 2D crossings
RuntimeRowList longerDirectionBuiltinRows();  // farthest neighbour of a vertex
RuntimeRowList pointSetBuiltinRows();         // triangulation, scattering, blend weights, base project

RuntimeRowList associationBuiltinRows();     // constants and samplers of the 64 script effects
RuntimeRowList selectedObjectBuiltinRows();  // fields of the selected object
RuntimeRowList variableQueryBuiltinRows();   // sizes, handles and indexes of variables by name
RuntimeRowList memoryBuiltinRows();          // copies, fills, byte arithmetic, raw and shared buffers
RuntimeRowList objectBufferBuiltinRows();    // scene objects packed into texts and back
RuntimeRowList fileBuiltinRows();            // script files by handle, whole-file reads, existence tests
RuntimeRowList machineStateBuiltinRows();    // the globals saved to and restored from a state
RuntimeRowList pathBuiltinRows();            // paths taken apart, extensions added
RuntimeRowList folderBuiltinRows();          // the working folder, imports, copies, listings
RuntimeRowList compressBuiltinRows();        // zlib buffers, the final-pass blend, matrices, texture option

RuntimeRowList soundBuiltinRows();       // sound effects by sound number, the device
RuntimeRowList musicBuiltinRows();       // music numbers and player, module cells, renders, OGG, stopModule
RuntimeRowList synchroBuiltinRows();     // beats, ramps and the oscillator from the music's levels
RuntimeRowList waveMemoryBuiltinRows();  // wave slots, silence segments, composed sounds
RuntimeRowList netBuiltinRows();         // group connections by program number, labelled values, discovery
RuntimeRowList webBuiltinRows();         // HTTP downloads, the party service, queries into rows
RuntimeRowList packHeaderBuiltinRows();      // scene pack headers read for browsing
RuntimeRowList cloneFileBuiltinRows();       // the clone slots to and from script files
RuntimeRowList listFileBuiltinRows();        // the list arrays to and from script files
RuntimeRowList imageSaveBuiltinRows();       // script pixel buffers written as PNG and TGA files
RuntimeRowList fontBuiltinRows();            // the 16 script fonts, the selection, the 3D-text font
RuntimeRowList textDrawBuiltinRows();        // 2D texts and formatted texts
RuntimeRowList textParamBuiltinRows();       // the values of the formatted texts' placeholders
RuntimeRowList textAnimBuiltinRows();        // the 128 animation slots, playAnim, key zoom, selected object
RuntimeRowList consoleBuiltinRows();         // the text console: printing, scrolling, reading back, drawing
RuntimeRowList interfaceBuiltinRows();       // the 512 immediate-mode interface panels

// The pointer in render-target pixels (client pixels scaled to the target).
void runtimePointerInTarget(float& x, float& y);

// Every animation slot's state set to 1 (after each compile); the text colour and size back to 1.
void animSlotsProgramCompiled();
void animTextDefaultsReset();

RuntimeRowList dialogBuiltinRows();      // dialogs, widget creators, placement, dialog bindings
RuntimeRowList messageBoxBuiltinRows();  // the one-button message box
RuntimeRowList windowingBuiltinRows();   // toolkit set-up, frame pass, appearance, keyboard, progress
RuntimeRowList menuBuiltinRows();        // menus, menu bars, the fonts menu, menu and toolbar bindings
RuntimeRowList toolbarBuiltinRows();     // the toolbar's strip, buttons and function
RuntimeRowList widgetContentBuiltinRows();  // widget values, texts, list entries, marked files, pictures
RuntimeRowList fileSelectorBuiltinRows();   // file controls' directories and chosen paths
