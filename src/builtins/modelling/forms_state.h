#pragma once

// The forms editor's state beside the modelling tools' form records: the current form is the tools'
// `formSelected` (its set `formSelectedSetIndex`), the view `formView`; the rest lives here. The
// forms file "forms.dat" in the player program's folder saves and restores every set.

#include "host/builtin_registration.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct Form;

inline constexpr int32_t FORMS_IMAGE_FILE_SIZE = 1024;

struct FormsEditorState {
    Form* previousForm = nullptr;  // current before the last change; second operand and sweep path
    int32_t pickedVertex = 0;      // point of the last pick of the shaper
    int32_t shaperVertex = -1;     // point whose len the arrow keys change
    uint8_t editing = 0;           // 1 while a new form is drawn point by point
    int32_t dragging = 0;          // 1 while the left button drags a picked form
    int32_t shaperMode = 0;        // not 0: the shaper edits lens instead of points
    int32_t def = 16;              // points of new circles and spirals
    int32_t misc = 4;              // turns of new spirals
    float rayon = 4.0f;            // radius or half-size of new shapes
    int32_t drawPoints = 1, drawNormals = 1, drawCrosses = 1;
    char formImageFile[FORMS_IMAGE_FILE_SIZE] = {};
};
extern FormsEditorState formsEditor;

// Frees every set; current and previous form none; pick, drag, shaper, view and shape values back
// to their start; the revolution curves' tables zeroed. Editing, the draw switches and the image
// file name stay.
void formsResetEditor();

// Set `set`, form `form` through the clamping look-ups; null for an empty list or set.
Form* formAt(int32_t set, int32_t form);
// Every len of the form 1.0.
void formSetLensOne(Form& form);

// The forms file's bytes for the image file name and every set.
std::vector<uint8_t> formsFileBytes();
// Checks the whole file first (counts against the bytes left, point counts 0 .. 4096): a short or
// bad file changes nothing and answers false. Otherwise the image file name is replaced and the
// file's sets are appended after those in memory.
bool formsFileRead(const uint8_t* bytes, size_t size);
// "<project folder>/forms.dat": the folder of the project's pack.
void formsFilePath(char* out, size_t size);

BuiltinRowList formsStateRows();
BuiltinRowList formsEditingRows();
BuiltinRowList formsDrawingRows();
BuiltinRowList formsExtrusionRows();
