/*
 * Runs two optional hooks in a fixed order, merged geometry before emittance, only when
 * superRender is 1.
 */
#include "player/high_quality_steps.h"

#include "player/frame_drive.h"

HighQualityHooks highQualityHooks;

void projectLoadHighQualitySteps()
{
    if (superRender != 1) return;
    if (highQualityHooks.buildMergedGeometry) highQualityHooks.buildMergedGeometry();
    if (highQualityHooks.buildEmittance) highQualityHooks.buildEmittance();
}
