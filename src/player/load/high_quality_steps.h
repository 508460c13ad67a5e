#pragma once

// The high-quality precalculation that project load runs on the main scene when the scene's highQualityMode is 1:
// the merged geometry, then the emittance. The scene fills the hooks at static set-up; empty hooks
// do nothing.

struct HighQualityHooks {
    void (*buildMergedGeometry)() = nullptr;
    void (*buildEmittance)() = nullptr;
};
extern HighQualityHooks highQualityHooks;

void projectLoadHighQualitySteps();
