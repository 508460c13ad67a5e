// The native 64-bit player on Direct3D 12: its windows carry Vulkan, which the swap chain presents to.

#include "apps/player_entry.h"
#include "platform/window/window_system.h"

int main(int argc, char** argv) {
    PlayerProgramHooks hooks;
    hooks.install = [] { winUseVulkanWindows(); };
    return playerMain(argc, argv, hooks);
}
