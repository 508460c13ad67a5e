#pragma once

// The glow passes: one quad over (x, y, w, h) through the "QUADGLOW" ("QUADGLOW2": squared samples)
// row, which sums n rings of samples of the stage-0 texture weighted intensity x (1 - k/n). n is held
// to 1 ... 256 so that the effect's loop always ends and stays affordable.

#include <cstdint>

struct RenderDevice;

void devGlowPass(RenderDevice& device, float x, float y, float w, float h, float step, int32_t n, float intensity,
                 float aspect);
void devGlowPassPow2(RenderDevice& device, float x, float y, float w, float h, float step, int32_t n,
                     float intensity, float aspect);
