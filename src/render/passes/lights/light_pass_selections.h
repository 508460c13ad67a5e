#pragma once

// The light-pass selections: role slots of the built-in set that the light passes point at one
// family of light effects before they draw (the bump2, light-pass, A, D, environment-map and lit
// morph selections), and the three receiver selections the shadow maps turn into marks. A switch
// is made in the scene and, unless it is a secondary scene, in every registered secondary scene,
// always with the scene's own effects.

#include <cstdint>

struct SceneContext;

enum LightPassColumn : int32_t {
    LIGHT_COLUMN_BASIC,        // no shadows
    LIGHT_COLUMN_FOURTY,       // four maps, level 2
    LIGHT_COLUMN_FOURTY_SOFT,  // four maps, level 3
    LIGHT_COLUMN_SPOT,         // spot map, level 2
    LIGHT_COLUMN_SPOT_SOFT,    // spot map, level 3
    LIGHT_COLUMN_SPM,          // projected texture, no shadows or levels 0 and 1
    LIGHT_COLUMN_SPOTM,        // projected texture, level 2
    LIGHT_COLUMN_SPOTM_SOFT,   // projected texture, level 3
};

enum ReceiverFamily : int32_t { RECEIVERS_ONE, RECEIVERS_FOUR, RECEIVERS_SPOT };

// withSecondaries false: the scene alone.
void renderSelectLightColumn(SceneContext* scene, LightPassColumn column, bool withSecondaries = true);
void renderSelectReceivers(SceneContext* scene, ReceiverFamily family);
