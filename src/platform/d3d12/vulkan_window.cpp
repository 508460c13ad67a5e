// The window side of the swap chain, apart from the DirectX headers, whose Windows macros SDL's
// headers would meet.

#include "platform/d3d12/vulkan_device.h"

#include <SDL.h>
#include <SDL_vulkan.h>

#include <cstring>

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

std::vector<const char*> vulkanWindowExtensions() {
    // Without a window (SDL's video not started: windows come before devices) or a display, SDL makes
    // no Vulkan surface; a surface extension enabled all the same has the driver's device choice look
    // for that display, and complain on standard error when there is none.
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) return {};
    unsigned count = 0;
    if (SDL_Vulkan_GetInstanceExtensions(nullptr, &count, nullptr) && count > 0) {
        std::vector<const char*> names(count);
        if (SDL_Vulkan_GetInstanceExtensions(nullptr, &count, names.data())) {
            names.resize(count);
            return names;
        }
    }
    // SDL's Vulkan library is not loaded yet (no Vulkan window so far): the driver's own extensions.
    if (std::strcmp(driver, "x11") == 0) return {"VK_KHR_surface", "VK_KHR_xlib_surface", "VK_KHR_xcb_surface"};
    if (std::strcmp(driver, "wayland") == 0) return {"VK_KHR_surface", "VK_KHR_wayland_surface"};
    return {"VK_KHR_surface", "VK_KHR_xlib_surface", "VK_KHR_xcb_surface", "VK_KHR_wayland_surface"};
}
