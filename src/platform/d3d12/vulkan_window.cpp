// The window side of the swap chain, apart from the DirectX headers, whose Windows macros SDL's
// headers would meet.

#include "platform/d3d12/vulkan_device.h"

#include <SDL.h>
#include <SDL_vulkan.h>

VkSurfaceKHR vulkanWindowSurface(void* window, VkInstance instance) {
    auto* sdl = static_cast<SDL_Window*>(window);
    if (!sdl || !(SDL_GetWindowFlags(sdl) & SDL_WINDOW_VULKAN)) return VK_NULL_HANDLE;
    VkSurfaceKHR surface = VK_NULL_HANDLE;
    if (!SDL_Vulkan_CreateSurface(sdl, instance, &surface)) return VK_NULL_HANDLE;
    return surface;
}

void vulkanWindowSize(void* window, uint32_t* width, uint32_t* height) {
    int w = 0, h = 0;
    SDL_Vulkan_GetDrawableSize(static_cast<SDL_Window*>(window), &w, &h);
    *width = uint32_t(w > 0 ? w : 0);
    *height = uint32_t(h > 0 ? h : 0);
}
