/*
 * Runs two optional hooks in order when the scene's mode is 1; the mode pointer must be valid by
 * then.
 */
#include "player/load/high_quality_steps.h"

#include "player/frame/scene_objects.h"

HighQualityHooks highQualityHooks;

void projectLoadHighQualitySteps()
{
    if (*sceneObjects.highQualityMode != 1) return;
    if (highQualityHooks.buildMergedGeometry) highQualityHooks.buildMergedGeometry();
    if (highQualityHooks.buildEmittance) highQualityHooks.buildEmittance();
}
