/*
 * Defines the light and shadow settings with their starting values; a run start restores four of
 * them and leaves the map width, soft-glow, degrade, reflection and hook values as they stand.
 */
#include "render/light_settings.h"

float shadowMapWidthBound = 768.0f;
float fourtyFaceAngle = FOURTY_ANGLE_START;
int32_t softShadowsInGlow = 0;
uint8_t shadowMapDegrade = 0;
float daylightMinDistance = 16.0f;
float glowDistance = 10000.0f;
LightPassHooks lightPassHooks;
Mat4 builtinReflection = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
uint8_t reflectionPlaneActive = 0;
float waterDistanceDivisor = 1.5f;

void lightSettingsRunStartReset() {
    fourtyFaceAngle = FOURTY_ANGLE_START;
    daylightMinDistance = 16.0f;
    glowDistance = 10000.0f;
    waterDistanceDivisor = 1.5f;
}
