#pragma once

// The buffers the immediate draws show for the 3D text codes (-777 the text, -778 and -779 its
// edges): process-wide, beside immediateDrawState; null until a text is built.

struct EffectBuffer;

extern EffectBuffer* text3DBuffer;      // owned
extern EffectBuffer* text3DEdgeBuffer;  // the font's
