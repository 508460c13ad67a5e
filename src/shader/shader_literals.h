#pragma once

// The two numbers scripts may tune that generated shaders carry as literals: the sharpness of the
// sharpening pass ("%3.8ff", default "0.0025f") and the bump strength ("%3.8f", default "0.2"). They are
// the only process-wide values of the translator: the setters run on the script's thread while effects
// are translated on others, so each text is replaced whole and a translation takes both once.

#include "shader/translator.h"

// A value above 555, not a finite number, or one whose text would not fit 31 characters selects the
// default text; the run start passes 666 to restore both.
void shtFormatSharpnessLiteral(float value);
void shtFormatBumpyLiteral(float value);

// The current texts; empty until a setter has run.
void shtReadSharpnessLiteral(char (&out)[32]);
void shtReadBumpyLiteral(char (&out)[32]);

// Both texts as a translation starting now uses them: an empty one reads as its default.
void shtTakeLiterals(ShaderLiterals& out);

// Both back to their defaults: what every run start does.
void shtResetLiterals();

// Points the player's run-start hook at shtResetLiterals; called from main, where the player and this
// library meet.
void shtInstallRunStartReset(void (*&runStartHook)());
