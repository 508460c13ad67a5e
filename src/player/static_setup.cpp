#include "player/static_setup.h"

#include "device/buffers/effect_storage.h"
#include "device/effects/device_effect_table.h"
#include "device/effects/effect_compile.h"
#include "device/render_device.h"
#include "host/builtin_constant_rows.h"
#include "host/builtin_table.h"
#include "mesh/mesh_hooks.h"
#include "mesh/tolerances.h"
#include "player/frame/frame_hooks.h"
#include "player/frame/keyframe_store.h"
#include "player/frame/scene_objects.h"
#include "player/startup/startup_meshes.h"
#include "script/run/run_stop.h"
#include "script/text_scratch.h"

namespace {

void textScratchRow() {
    if (globalTextScratch.textA != nullptr) return;  // a second set-up keeps the buffers
    initTextScratch(&globalTextScratch);
    allocProgramScratch(&globalTextScratch);
}

void keyframeStoreRow() {
    keyframeFreeKeyArrays(mainKeyframeStore);
}

void deviceEffectTableRow(RenderDevice& device) {
    // Built once: a second set-up in one process keeps the rows (and any effect they hold).
    if (device.effectTable.rows[0].name == nullptr) devConstructEffectTable(device);
}

void triangulationEpsilonsRow() {
    toleranceMedium.store(0.001f, std::memory_order_relaxed);
    toleranceFine.store(0.00001f, std::memory_order_relaxed);
}

void hooksRow() {
    frameHooks = frameHooksNone();
    frameHooks.bufferSetEffect = devBufferSetEffect;  // the dome's script, compiled by the device
    frameHooks.scriptHighlight = [] { return *builtinIntCell(BUILTIN_CONST_HIGHLIGHT); };  // the glow focus
    meshHooks.devBufferDelete = devBufferDelete;
    meshHooks.workMustStop = scriptWorkMustStop;
}

}  // namespace

void staticSetup(const StaticSetupRows& above) {
    textScratchRow();
    keyframeStoreRow();
    RenderDevice& device = renderDevice();  // in its pre-device state: 1024 x 768, nothing created
    sceneObjects = sceneObjectsNone();  // the main scene's row fills it
    if (above.mainScene) above.mainScene();
    if (above.modelling) above.modelling();
    deviceEffectTableRow(device);
    triangulationEpsilonsRow();
    if (above.netDiscovery) above.netDiscovery();
    if (above.gui) above.gui();
    startupMeshesConstruct();
    hooksRow();
}

void staticRelease() { freeProgramScratch(&globalTextScratch); }
