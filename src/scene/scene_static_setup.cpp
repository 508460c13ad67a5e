#include "scene/scene_static_setup.h"

#include "device/draw/draw_selection.h"
#include "host/builtin_constant_rows.h"
#include "host/builtin_table.h"
#include "player/frame/frame_hooks.h"
#include "player/load/high_quality_steps.h"
#include "scene/lighting/emittance.h"
#include "scene/lighting/merged_geometry.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "scene/scene_player_objects.h"

#include <algorithm>
#include <iterator>

namespace {

// The tables live as long as their scene's record; a scene constructed again keeps its own.
void hookTablesInit(SceneContext* scene) {
    for (DrawHookTable*& table : scene->drawHookTables) {
        if (table == nullptr) table = new DrawHookTable{};
        devHookTableInit(*table);
    }
}

void builtinSlotsClear(SceneContext* scene) {
    std::fill(std::begin(scene->builtinEffects), std::end(scene->builtinEffects), nullptr);
}

}  // namespace

void sceneStaticSetup() {
    sceneHooks.devHookTablesInit = hookTablesInit;
    sceneHooks.effectsClearSlots = builtinSlotsClear;
    highQualityHooks.buildMergedGeometry = [] { sceneBuildMergedGeometry(&mainScene); };
    highQualityHooks.buildEmittance = [] { sceneBuildEmittance(&mainScene); };
    sceneConstruct(&mainScene);
    // GLOW names the main scene's glow field whatever scene is current later.
    bindBuiltinIntCell(BUILTIN_CONST_GLOW, &mainScene.glow);
    sceneInstallPlayerObjects();
}
