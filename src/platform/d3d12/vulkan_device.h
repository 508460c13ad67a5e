#pragma once

// The Vulkan side of one Direct3D 12 device: the instance, the first physical device the loader
// lists, one logical device with one graphics queue, and the bookkeeping every object shares. Each
// queue submission signals the next value of one timeline semaphore, so "everything submitted before
// X has finished" is one number compared with that semaphore's value. Objects dropped by their owners
// wait as garbage until the GPU has passed the last submission made before they were dropped.

#include <vulkan/vulkan.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

// A Vulkan description of type T, zeroed, with its structure type and chain set.
template <class T>
T vulkanInfo(VkStructureType type, void* next = nullptr) {
    T info{};
    info.sType = type;
    info.pNext = next;
    return info;
}

// Handles destroyed together; any may be null.
struct VulkanGarbage {
    VkBuffer buffer = VK_NULL_HANDLE;
    VkImage image = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    std::vector<VkImageView> views;
    VkCommandPool pool = VK_NULL_HANDLE;
    std::vector<VkSemaphore> semaphores;
    VkSwapchainKHR swapchain = VK_NULL_HANDLE;
    VkSurfaceKHR surface = VK_NULL_HANDLE;
    VkPipeline pipeline = VK_NULL_HANDLE;
    VkPipelineLayout layout = VK_NULL_HANDLE;
    std::vector<VkDescriptorSetLayout> setLayouts;
    std::vector<VkSampler> samplers;
    std::vector<VkShaderModule> modules;
    uint64_t after = 0;  // the submission that must have finished first
};

enum class VulkanMemoryKind : uint8_t { DEVICE, UPLOAD, READBACK };

struct VulkanSemaphoreValue {
    VkSemaphore semaphore;
    uint64_t value;                                                   // ignored for binary semaphores
    VkPipelineStageFlags stage = VK_PIPELINE_STAGE_ALL_COMMANDS_BIT;  // waits only
};

class VulkanDevice {
public:
    // Null with *error set when no device offers what the stand-in uses. `report` receives each
    // validation warning and error when `validation` is on.
    static std::unique_ptr<VulkanDevice> create(bool validation, void (*report)(const char* message),
                                                std::string* error);
    // Waits for the queue, then destroys all garbage and the device and instance.
    ~VulkanDevice();

    VulkanDevice(const VulkanDevice&) = delete;
    VulkanDevice& operator=(const VulkanDevice&) = delete;

    VkInstance instance = VK_NULL_HANDLE;
    VkPhysicalDevice physical = VK_NULL_HANDLE;
    VkDevice device = VK_NULL_HANDLE;
    VkQueue queue = VK_NULL_HANDLE;
    uint32_t queueFamily = 0;
    std::string name;
    bool surfaceExtension = false;  // instance: windows' surfaces can be made
    bool swapchainExtension = false;
    VkPhysicalDeviceLimits limits{};
    PFN_vkCmdPushDescriptorSetKHR cmdPushDescriptorSet = nullptr;
    uint32_t pushDescriptorLimit = 0;  // descriptors one push may write
    bool dualSourceBlend = false;
    // Lines drawn by the diamond-exit rule, as Direct3D draws them (where the driver offers it).
    bool bresenhamLines = false;

    // Memory of the kind for the requirements; false when none fits or the allocation fails.
    // `coherent` says whether host writes and reads need no flush or invalidate.
    bool allocate(const VkMemoryRequirements& requirements, VulkanMemoryKind kind, VkDeviceMemory* memory,
                  bool* coherent);
    VkFormatFeatureFlags formatFeatures(VkFormat format) const;

    // Submits the command buffers, waiting and signalling the semaphores given, and signals the
    // submission timeline; returns the submission's number, 0 when the queue refused it. Images made
    // since the last submission get their layout first.
    uint64_t submit(std::span<const VkCommandBuffer> commandBuffers, std::span<const VulkanSemaphoreValue> waits,
                    std::span<const VulkanSemaphoreValue> signals);
    // Every later submission waits for the semaphore to reach the value, as work queued after a
    // Direct3D 12 queue wait does.
    void holdQueue(VkSemaphore semaphore, uint64_t value);
    VkResult present(const VkPresentInfoKHR& info);
    uint64_t lastSubmitted();
    uint64_t completed();  // submissions the GPU has finished (a lost device reports what it had)
    // True when the submission finished within the time (nanoseconds).
    bool waitFor(uint64_t submission, uint64_t timeoutNs);

    void retire(VulkanGarbage garbage);
    // The image is put in the GENERAL layout, which every use of it keeps, before the next submission.
    void initImage(VkImage image, VkImageAspectFlags aspects);

private:
    VulkanDevice() = default;
    bool make(bool validation, std::string* error);
    void collectLocked(uint64_t done);
    void destroy(VulkanGarbage& garbage);
    VkCommandBuffer internalCommandBufferLocked(uint64_t done);

    void (*report_)(const char*) = nullptr;
    VkDebugUtilsMessengerEXT messenger_ = VK_NULL_HANDLE;
    VkPhysicalDeviceMemoryProperties memory_{};
    VkSemaphore timeline_ = VK_NULL_HANDLE;

    std::mutex queueLock_;  // the queue, the submission count, the internal pool, the pending images
    uint64_t submitted_ = 0;
    VkCommandPool internalPool_ = VK_NULL_HANDLE;
    struct Internal {
        VkCommandBuffer buffer;
        uint64_t busyUntil;
    };
    std::vector<Internal> internal_;
    struct PendingImage {
        VkImage image;
        VkImageAspectFlags aspects;
    };
    std::vector<PendingImage> pendingImages_;
    std::vector<VulkanSemaphoreValue> held_;  // queue waits not yet known to have passed

    std::mutex garbageLock_;
    std::vector<VulkanGarbage> garbage_;

    static VKAPI_ATTR VkBool32 VKAPI_CALL onMessage(VkDebugUtilsMessageSeverityFlagBitsEXT severity,
                                                    VkDebugUtilsMessageTypeFlagsEXT types,
                                                    const VkDebugUtilsMessengerCallbackDataEXT* data, void* user);
};

// Starts the early load of the drivers (d3d12LoadDriversEarly) and waits for it to end.
void vulkanLoadDriversEarly();
void vulkanDriversLoaded();

// The window side, kept apart from the DirectX headers (vulkan_window.cpp): a surface for an SDL window
// made with SDL_WINDOW_VULKAN (null when SDL cannot make one), and the window's size in pixels.
VkSurfaceKHR vulkanWindowSurface(void* window, VkInstance instance);
void vulkanWindowSize(void* window, uint32_t* width, uint32_t* height);
// The instance extensions a window of SDL's video driver needs for its surface: none off screen.
std::vector<const char*> vulkanWindowExtensions();
