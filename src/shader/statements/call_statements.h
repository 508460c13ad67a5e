#pragma once

// The call statements that write fixed line sequences (FSR and gathers, interpolation, value packing,
// quarter grids, local frames, shadows and view bounds) and what they share. Internal to the statement
// translator.

#include "shader/statements/statement_support.h"

namespace stmt {

// Arguments kept by a call statement; a longer list is a wrong count.
constexpr int32_t CALL_ARGUMENTS = 8;

// The parameters error: the statement text recorded (the first failure stays), the syntax flag, the
// empty result; nothing is written.
const char* failParameters(ShaderTranslator& translator);
// The call's arguments split at commas outside parentheses: exactly count of them, each a plain operand
// (no operator), translated with shtOperandText in order. False (nothing translated, no register taken)
// otherwise; the caller fails with the parameters error. A temporary asked for is taken once the list
// is accepted, before the arguments are translated.
bool plainArguments(ShaderTranslator& translator, const char* expression, int32_t count, Text* texts,
                    Text* temporary = nullptr);
// The split arguments as written, exactly count of them; false otherwise.
bool splitExactly(const char* expression, int32_t count, Text* arguments);
// D names one component: a swizzle, or a declared scalar variable.
bool namesComponent(const ShaderTranslator& translator, const char* dest);
// A control line ('if', braces), appended unchanged.
void raw(ShaderTranslator& translator, LineList& out, const Text& line);
// Translates statement into dest (copied into a writable pool text) as a nested statement of the one
// under way: outside scalar context, the result text unused.
void translateNested(ShaderTranslator& translator, const Text& statement, const Text& dest, LineList& out);

// FSR upscaling and sharpening, channel gathers.
const char* fsrEasu(ShaderTranslator&, const char*, char*, LineList&);
const char* fsrRcas(ShaderTranslator&, const char*, char*, LineList&);
const char* gatherRed(ShaderTranslator&, const char*, char*, LineList&);
const char* gatherGreen(ShaderTranslator&, const char*, char*, LineList&);
const char* gatherBlue(ShaderTranslator&, const char*, char*, LineList&);
// Interpolation and impostors.
const char* normalInterpolation(ShaderTranslator&, const char*, char*, LineList&);
const char* interpolation(ShaderTranslator&, const char*, char*, LineList&);
const char* normalInterpolateBase(ShaderTranslator&, const char*, char*, LineList&);
const char* normalInterpolate(ShaderTranslator&, const char*, char*, LineList&);
const char* interpolateBase(ShaderTranslator&, const char*, char*, LineList&);
const char* interpolate(ShaderTranslator&, const char*, char*, LineList&);
const char* impostorPosition(ShaderTranslator&, const char*, char*, LineList&);
const char* impostorRadius(ShaderTranslator&, const char*, char*, LineList&);
// Value packing.
const char* rgbToIntensity(ShaderTranslator&, const char*, char*, LineList&);
const char* signedValue16ToRgb(ShaderTranslator&, const char*, char*, LineList&);
const char* rgbToSignedValue16(ShaderTranslator&, const char*, char*, LineList&);
const char* rgbToTwoValue16(ShaderTranslator&, const char*, char*, LineList&);
const char* twoValue16ToRgb(ShaderTranslator&, const char*, char*, LineList&);
const char* halfValue16ToRgb(ShaderTranslator&, const char*, char*, LineList&);
const char* value16ToRgbChannels(ShaderTranslator&, const char*, char*, LineList&);
const char* value16ToRgb(ShaderTranslator&, const char*, char*, LineList&);
const char* rgbToValue16Channels(ShaderTranslator&, const char*, char*, LineList&);
const char* rgbToValue16(ShaderTranslator&, const char*, char*, LineList&);
const char* signedValueToRgb(ShaderTranslator&, const char*, char*, LineList&);
const char* rgbToSignedValue(ShaderTranslator&, const char*, char*, LineList&);
const char* valueToRgb(ShaderTranslator&, const char*, char*, LineList&);
const char* rgbToValue(ShaderTranslator&, const char*, char*, LineList&);
const char* convertClipZ(ShaderTranslator&, const char*, char*, LineList&);
// Quarter grids.
const char* quarterInterpolateSin(ShaderTranslator&, const char*, char*, LineList&);
const char* quarterInterpolate(ShaderTranslator&, const char*, char*, LineList&);
const char* quarter(ShaderTranslator&, const char*, char*, LineList&);
// Local frames, reflection, displacement.
const char* relativeToNormal(ShaderTranslator&, const char*, char*, LineList&);
const char* normalReflection(ShaderTranslator&, const char*, char*, LineList&);
const char* eyePositionRelative(ShaderTranslator&, const char*, char*, LineList&);
const char* displacementOffset(ShaderTranslator&, const char*, char*, LineList&);
const char* addDisplacementOffset(ShaderTranslator&, const char*, char*, LineList&);
// Shadows, view bounds, secondary surfaces.
const char* processShadowCoord(ShaderTranslator&, const char*, char*, LineList&);
const char* shadowMappingIntegrate(ShaderTranslator&, const char*, char*, LineList&);
const char* shadowMapping(ShaderTranslator&, const char*, char*, LineList&);
const char* boundsViewIntegrate(ShaderTranslator&, const char*, char*, LineList&);
const char* boundsViewAffect(ShaderTranslator&, const char*, char*, LineList&);
const char* boundsView(ShaderTranslator&, const char*, char*, LineList&);
const char* scaleToSecondary(ShaderTranslator&, const char*, char*, LineList&);
const char* secondarySign(ShaderTranslator&, const char*, char*, LineList&);

} // namespace stmt
