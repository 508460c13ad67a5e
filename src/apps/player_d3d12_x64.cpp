// The native 64-bit player on Direct3D 12: its windows carry Vulkan, which the swap chain presents to.
// The video built-ins never upload inside the script's call: a recorded frame may still read the slot's
// texture. They raise the slot's texture-refresh request, which the end-of-frame pass consumes.

#include "apps/player_entry.h"
#include "builtins/scene/textures/frame_rows.h"
#include "gui/images/frame_video.h"
#include "platform/d3d12/d3d12_stand_in.h"
#include "platform/window/window_system.h"

int main(int argc, char** argv) {
    PlayerProgramHooks hooks;
    // The drivers load while the static tables and the window are made.
    hooks.started = [] { d3d12LoadDriversEarly(); };
    hooks.install = [] {
        winUseVulkanWindows();
        frameUploadHook = [](SceneContext* scene, int32_t slot, bool) { frameRaiseRequest(scene, slot, false); };
    };
    return playerMain(argc, argv, hooks);
}
