/*
 * Opens one Vulkan 1.3 device with a single graphics queue, and tracks what that queue has
 * finished so that objects are freed only when it is done with them. Creation joins the early
 * driver load, then builds instance, device and timeline in turn, stopping at the first thing
 * missing. Submissions are numbered, and each signals its number on one timeline semaphore;
 * command buffer reuse and the freeing of retired objects both compare against that counter. Queue
 * state sits under one lock and the garbage list under another; where both are held, the queue
 * lock is taken first.
 */
#include "platform/d3d12/vulkan_device.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

bool hasExtension(const std::vector<VkExtensionProperties>& list, const char* name) {
    return std::any_of(list.begin(), list.end(),
                       [name](const VkExtensionProperties& e) { return std::strcmp(e.extensionName, name) == 0; });
}

// Two calls, as Vulkan lists work: the first asks for the count, the second fills the array. The
// second call writes back how many entries it filled, so the list is cut to that and holds no
// blank tail.
std::vector<VkExtensionProperties> instanceExtensions() {
    uint32_t count = 0;
    vkEnumerateInstanceExtensionProperties(nullptr, &count, nullptr);
    std::vector<VkExtensionProperties> list(count);
    vkEnumerateInstanceExtensionProperties(nullptr, &count, list.data());
    list.resize(count);
    return list;
}

std::vector<VkExtensionProperties> deviceExtensions(VkPhysicalDevice physical) {
    uint32_t count = 0;
    vkEnumerateDeviceExtensionProperties(physical, nullptr, &count, nullptr);
    std::vector<VkExtensionProperties> list(count);
    vkEnumerateDeviceExtensionProperties(physical, nullptr, &count, list.data());
    list.resize(count);
    return list;
}

// Walks up to the count the second call wrote back, not the size of the vector, since entries past
// that count were not filled in.
bool hasLayer(const char* name) {
    uint32_t count = 0;
    vkEnumerateInstanceLayerProperties(&count, nullptr);
    std::vector<VkLayerProperties> layers(count);
    vkEnumerateInstanceLayerProperties(&count, layers.data());
    for (uint32_t i = 0; i < count; ++i) {
        if (std::strcmp(layers[i].layerName, name) == 0) return true;
    }
    return false;
}

const char* const VALIDATION_LAYER = "VK_LAYER_KHRONOS_validation";

// Keeps the drivers and layers the loader opened loaded for the rest of the process. Each load of
// lavapipe (and of the validation layer) makes allocations that only its own globals point at: an
// unload at every instance's end would lose them each time, and load the driver again for the next.
// The names are gathered first and opened after the walk: a dlopen inside the walk's callback would
// take the loader's locks in the opposite order to a dlopen on another thread.
void pinLoadedDrivers() {
    // Filled by the callback through the untyped out pointer, which is why it is cast back there.
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            // Matched on the file name's start, slash included: a path ending in /libvulkan_lvp.so
            // is pinned, while /libvulkan.so.1, the loader itself, is not, because a dot follows
            // the word there instead of an underscore.
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "/libvulkan_") || std::strstr(name, "/libVkLayer_")))
                static_cast<std::vector<std::string>*>(out)->push_back(name);
            // Zero lets the walk go on to the next loaded object; another value would end it
            // early.
            return 0;
        },
        &names);
    // RTLD_NOLOAD means nothing new is loaded, only objects already in the process are found.
    // RTLD_NODELETE then marks them to stay, so the returned handle need not be kept. Pinning the
    // same object again does no harm, which lets this run at each device creation.
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// The early load of the drivers: asking the loader for the instance extensions opens every driver
// and layer, which the pin then keeps. Never destroyed: a program may end while it runs (joined at
// exit first).
struct DriverLoad {
    // Guards the start and the join of the thread. The thread's own body must not take it, as the
    // join is made with the lock held.
    std::mutex lock;
    std::thread thread;
};
// On the heap and never deleted, so no static destructor meets a thread that is still joinable,
// which would end the process through std::terminate.
DriverLoad& driverLoad = *new DriverLoad;

// The formats the stand-in's textures and windows use, and what each must offer.
struct RequiredFormat {
    VkFormat format;
    // Every one of these bits must be offered for optimal tiling; a single missing one makes the
    // device refused.
    VkFormatFeatureFlags features;
    const char* name;
};
const RequiredFormat REQUIRED_FORMATS[] = {
    {VK_FORMAT_R8G8B8A8_UNORM,
     VK_FORMAT_FEATURE_SAMPLED_IMAGE_BIT | VK_FORMAT_FEATURE_COLOR_ATTACHMENT_BIT |
         VK_FORMAT_FEATURE_COLOR_ATTACHMENT_BLEND_BIT | VK_FORMAT_FEATURE_TRANSFER_SRC_BIT |
         VK_FORMAT_FEATURE_TRANSFER_DST_BIT | VK_FORMAT_FEATURE_BLIT_SRC_BIT,
     "R8G8B8A8_UNORM"},
    {VK_FORMAT_D24_UNORM_S8_UINT, VK_FORMAT_FEATURE_DEPTH_STENCIL_ATTACHMENT_BIT | VK_FORMAT_FEATURE_TRANSFER_DST_BIT,
     "D24_UNORM_S8_UINT"},
};

}  // namespace

// Starts the load at most once in the process and returns without waiting for it. Later calls do
// nothing, even after the thread has been joined, because the flag is never cleared.
void vulkanLoadDriversEarly() {
    std::lock_guard<std::mutex> hold(driverLoad.lock);
    static bool started = false;
    if (started) return;
    started = true;
    driverLoad.thread = std::thread([] {
        uint32_t count = 0;
        // Called for its side effect; the count is not used. The pin has to come after it, since
        // it only finds libraries that are already open.
        vkEnumerateInstanceExtensionProperties(nullptr, &count, nullptr);
        pinLoadedDrivers();
    });
    // Joins the thread before the process tears down the state that the loader and drivers are
    // using on it.
    std::atexit(vulkanDriversLoaded);
}

// Waits for the early load to end. With no load started, or one already joined, the thread is not
// joinable and this returns at once. The join happens under the lock, so a second caller blocks
// until the first has finished and cannot join the same thread twice.
void vulkanDriversLoaded() {
    std::lock_guard<std::mutex> hold(driverLoad.lock);
    if (driverLoad.thread.joinable()) driverLoad.thread.join();
}

VKAPI_ATTR VkBool32 VKAPI_CALL VulkanDevice::onMessage(VkDebugUtilsMessageSeverityFlagBitsEXT,
                                                       VkDebugUtilsMessageTypeFlagsEXT,
                                                       const VkDebugUtilsMessengerCallbackDataEXT* data, void* user) {
    // The user pointer is the report function itself, put there by make(), not a pointer to an
    // object. It may be null, in which case messages are dropped.
    auto report = reinterpret_cast<void (*)(const char*)>(user);
    if (report && data && data->pMessage) report(data->pMessage);
    // VK_FALSE lets the Vulkan call that raised the message carry on; VK_TRUE would have the layer
    // abort it.
    return VK_FALSE;
}

// Returns null on failure, with the reason in error. That pointer is written without a check, so
// it must not be null; report may be.
std::unique_ptr<VulkanDevice> VulkanDevice::create(bool validation, void (*report)(const char*), std::string* error) {
    std::unique_ptr<VulkanDevice> vk(new VulkanDevice());
    // Set before make(), which copies it into the messenger's user data and may call it when the
    // validation layer is absent.
    vk->report_ = report;
    if (!vk->make(validation, error)) return nullptr;  // the destructor frees what was made
    return vk;
}

// Each step uses what the one before it made, and a failure returns at once with the members
// filled so far, for the destructor to free. The handles must therefore be either null or valid at
// every return.
bool VulkanDevice::make(bool validation, std::string* error) {
    // Lets the early load finish first, so that it does not run alongside the instance creation
    // here.
    vulkanDriversLoaded();
    const std::vector<VkExtensionProperties> available = instanceExtensions();
    std::vector<const char*> extensions;
    // A window's surface needs these; each is enabled when the loader has it.
    for (const char* name : vulkanWindowExtensions()) {
        if (hasExtension(available, name)) extensions.push_back(name);
    }
    // Swap chains need surfaces: without the surface extension there is no window to present to.
    surfaceExtension = std::any_of(extensions.begin(), extensions.end(),
                                   [](const char* name) { return std::strcmp(name, VK_KHR_SURFACE_EXTENSION_NAME) == 0; });
    std::vector<const char*> layers;
    auto messengerInfo =
        vulkanInfo<VkDebugUtilsMessengerCreateInfoEXT>(VK_STRUCTURE_TYPE_DEBUG_UTILS_MESSENGER_CREATE_INFO_EXT);
    messengerInfo.messageSeverity =
        VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT;
    // Not the performance hints: every image stays in the GENERAL layout by design (see the command
    // list), which the layer points out at each copy.
    messengerInfo.messageType =
        VK_DEBUG_UTILS_MESSAGE_TYPE_GENERAL_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_TYPE_VALIDATION_BIT_EXT;
    messengerInfo.pfnUserCallback = onMessage;
    messengerInfo.pUserData = reinterpret_cast<void*>(report_);
    // Validation is a wish, not a condition: when the layer or the debug extension is absent this
    // reports it and clears the flag, so the chain into the instance info and the messenger below
    // are both skipped and creation goes on.
    if (validation) {
        if (!hasLayer(VALIDATION_LAYER) || !hasExtension(available, VK_EXT_DEBUG_UTILS_EXTENSION_NAME)) {
            if (report_) report_("the validation layer VK_LAYER_KHRONOS_validation is not installed");
            validation = false;
        } else {
            layers.push_back(VALIDATION_LAYER);
            extensions.push_back(VK_EXT_DEBUG_UTILS_EXTENSION_NAME);
        }
    }

    auto app = vulkanInfo<VkApplicationInfo>(VK_STRUCTURE_TYPE_APPLICATION_INFO);
    app.pApplicationName = "yub player";
    // The highest version the program will use. The 1.3 core features turned on further down
    // depend on it, and the device's own version is checked separately.
    app.apiVersion = VK_API_VERSION_1_3;
    auto instanceInfo = vulkanInfo<VkInstanceCreateInfo>(VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO);
    instanceInfo.pNext = validation ? &messengerInfo : nullptr;  // also reports on creation and destruction
    instanceInfo.pApplicationInfo = &app;
    instanceInfo.enabledLayerCount = uint32_t(layers.size());
    instanceInfo.ppEnabledLayerNames = layers.data();
    instanceInfo.enabledExtensionCount = uint32_t(extensions.size());
    instanceInfo.ppEnabledExtensionNames = extensions.data();
    if (vkCreateInstance(&instanceInfo, nullptr, &instance) != VK_SUCCESS) {
        // After a failed call the output handle has no defined value, and the destructor tests it,
        // so it is put back to null.
        instance = VK_NULL_HANDLE;
        *error = "no Vulkan instance (is a Vulkan driver installed?)";
        return false;
    }
    if (validation) {
        // Extension functions are fetched by name, as the loader need not export them. If the
        // lookup gives null, the device simply works without the messenger.
        auto createMessenger = reinterpret_cast<PFN_vkCreateDebugUtilsMessengerEXT>(
            vkGetInstanceProcAddr(instance, "vkCreateDebugUtilsMessengerEXT"));
        if (createMessenger) createMessenger(instance, &messengerInfo, nullptr, &messenger_);
    }

    uint32_t count = 0;
    vkEnumeratePhysicalDevices(instance, &count, nullptr);
    if (count == 0) {
        *error = "the Vulkan loader lists no device";
        return false;
    }
    std::vector<VkPhysicalDevice> physicals(count);
    vkEnumeratePhysicalDevices(instance, &count, physicals.data());
    // The first device listed is taken with no ranking. If it falls short of a requirement below,
    // creation fails; the others are not tried.
    physical = physicals[0];

    // Chained behind the general properties so that one query fills both.
    auto push = vulkanInfo<VkPhysicalDevicePushDescriptorPropertiesKHR>(
        VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PUSH_DESCRIPTOR_PROPERTIES_KHR);
    auto properties2 = vulkanInfo<VkPhysicalDeviceProperties2>(VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2, &push);
    vkGetPhysicalDeviceProperties2(physical, &properties2);
    const VkPhysicalDeviceProperties& properties = properties2.properties;
    pushDescriptorLimit = push.maxPushDescriptors;
    name = properties.deviceName;
    limits = properties.limits;
    vkGetPhysicalDeviceMemoryProperties(physical, &memory_);
    // Checked before the feature query, whose chain holds the 1.3 structure that an older device
    // does not know.
    if (properties.apiVersion < VK_API_VERSION_1_3) {
        *error = name + " offers Vulkan " + std::to_string(VK_API_VERSION_MAJOR(properties.apiVersion)) + "." +
                 std::to_string(VK_API_VERSION_MINOR(properties.apiVersion)) + ", not 1.3";
        return false;
    }

    const std::vector<VkExtensionProperties> offered = deviceExtensions(physical);
    std::vector<const char*> deviceExtensionNames;
    for (const char* needed : {VK_KHR_PUSH_DESCRIPTOR_EXTENSION_NAME, VK_EXT_DEPTH_CLIP_ENABLE_EXTENSION_NAME}) {
        if (!hasExtension(offered, needed)) {
            *error = name + " lacks " + needed;
            return false;
        }
        deviceExtensionNames.push_back(needed);
    }
    // Optional, unlike the two extensions above: without it the device is still made, and the flag
    // records that it has no swap chains.
    swapchainExtension = surfaceExtension && hasExtension(offered, VK_KHR_SWAPCHAIN_EXTENSION_NAME);
    if (swapchainExtension) deviceExtensionNames.push_back(VK_KHR_SWAPCHAIN_EXTENSION_NAME);
    const bool lineExtension = hasExtension(offered, VK_EXT_LINE_RASTERIZATION_EXTENSION_NAME);

    // The query chain is built from its tail: features, then 1.2, 1.3, depth clip and, if the
    // extension is offered, line rasterization. Left out of the chain, the lines structure is not
    // filled in, so its value is read further down only together with lineExtension.
    auto lines = vulkanInfo<VkPhysicalDeviceLineRasterizationFeaturesEXT>(
        VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_LINE_RASTERIZATION_FEATURES_EXT);
    auto clip = vulkanInfo<VkPhysicalDeviceDepthClipEnableFeaturesEXT>(
        VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_DEPTH_CLIP_ENABLE_FEATURES_EXT, lineExtension ? &lines : nullptr);
    auto v13 =
        vulkanInfo<VkPhysicalDeviceVulkan13Features>(VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_3_FEATURES, &clip);
    auto v12 =
        vulkanInfo<VkPhysicalDeviceVulkan12Features>(VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_2_FEATURES, &v13);
    auto features = vulkanInfo<VkPhysicalDeviceFeatures2>(VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2, &v12);
    vkGetPhysicalDeviceFeatures2(physical, &features);
    // Copies the answers as it is built, so it has to stand after the feature query. The order
    // decides which missing feature is named in the error, as the first one ends the check.
    const std::pair<VkBool32, const char*> needed[] = {
        {v12.timelineSemaphore, "timeline semaphores"},
        {v13.dynamicRendering, "dynamic rendering"},
        {v13.synchronization2, "synchronization2"},
        {clip.depthClipEnable, "depth clip enable"},
        {features.features.fillModeNonSolid, "wireframe fill"},
        {features.features.depthClamp, "depth clamp"},
        {features.features.depthBiasClamp, "depth bias clamp"},
    };
    for (const auto& [offeredFeature, what] : needed) {
        if (!offeredFeature) {
            *error = name + " lacks " + what;
            return false;
        }
    }
    for (const RequiredFormat& f : REQUIRED_FORMATS) {
        // Comparing with the whole mask demands all the bits; testing for non-zero would accept a
        // format that offers just one of them.
        if ((formatFeatures(f.format) & f.features) != f.features) {
            *error = name + " cannot use " + f.name + " as the stand-in does";
            return false;
        }
    }

    uint32_t familyCount = 0;
    vkGetPhysicalDeviceQueueFamilyProperties(physical, &familyCount, nullptr);
    std::vector<VkQueueFamilyProperties> families(familyCount);
    vkGetPhysicalDeviceQueueFamilyProperties(physical, &familyCount, families.data());
    // One past the last index stands for "none found". With three families the valid indices are 0
    // to 2, so a 3 left after the loop means there is no graphics queue.
    queueFamily = familyCount;
    for (uint32_t i = 0; i < familyCount; ++i) {
        if (families[i].queueFlags & VK_QUEUE_GRAPHICS_BIT) {
            queueFamily = i;
            break;
        }
    }
    if (queueFamily == familyCount) {
        *error = name + " has no graphics queue";
        return false;
    }

    // Only what the stand-in uses is turned on.
    bresenhamLines = lineExtension && lines.bresenhamLines == VK_TRUE;
    // The extension is enabled only along with its feature, and the structure is chained under the
    // same condition, because a feature structure may be passed only when its extension is
    // enabled.
    if (bresenhamLines) deviceExtensionNames.push_back(VK_EXT_LINE_RASTERIZATION_EXTENSION_NAME);
    auto linesOn = vulkanInfo<VkPhysicalDeviceLineRasterizationFeaturesEXT>(
        VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_LINE_RASTERIZATION_FEATURES_EXT);
    // Set in any case, but without effect when the structure is not chained.
    linesOn.bresenhamLines = VK_TRUE;
    auto clipOn = vulkanInfo<VkPhysicalDeviceDepthClipEnableFeaturesEXT>(
        VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_DEPTH_CLIP_ENABLE_FEATURES_EXT, bresenhamLines ? &linesOn : nullptr);
    clipOn.depthClipEnable = VK_TRUE;
    auto v13On =
        vulkanInfo<VkPhysicalDeviceVulkan13Features>(VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_3_FEATURES, &clipOn);
    v13On.dynamicRendering = VK_TRUE;
    v13On.synchronization2 = VK_TRUE;
    auto v12On =
        vulkanInfo<VkPhysicalDeviceVulkan12Features>(VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_2_FEATURES, &v13On);
    v12On.timelineSemaphore = VK_TRUE;
    auto featuresOn = vulkanInfo<VkPhysicalDeviceFeatures2>(VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2, &v12On);
    // These can be set outright because the check above has already refused a device that lacks
    // them. Asking for a feature that is not offered would make vkCreateDevice fail.
    featuresOn.features.fillModeNonSolid = VK_TRUE;
    featuresOn.features.depthBiasClamp = VK_TRUE;
    featuresOn.features.depthClamp = VK_TRUE;
    dualSourceBlend = features.features.dualSrcBlend == VK_TRUE;
    // Optional, so the device's own answer is passed on; dualSourceBlend tells the users of this
    // device which it was.
    featuresOn.features.dualSrcBlend = features.features.dualSrcBlend;

    const float priority = 1.0f;
    auto queueInfo = vulkanInfo<VkDeviceQueueCreateInfo>(VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO);
    queueInfo.queueFamilyIndex = queueFamily;
    queueInfo.queueCount = 1;
    queueInfo.pQueuePriorities = &priority;
    // The features travel in the pNext chain as VkPhysicalDeviceFeatures2. Vulkan then requires
    // pEnabledFeatures to stay null.
    auto deviceInfo = vulkanInfo<VkDeviceCreateInfo>(VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO, &featuresOn);
    deviceInfo.queueCreateInfoCount = 1;
    deviceInfo.pQueueCreateInfos = &queueInfo;
    deviceInfo.enabledExtensionCount = uint32_t(deviceExtensionNames.size());
    deviceInfo.ppEnabledExtensionNames = deviceExtensionNames.data();
    if (vkCreateDevice(physical, &deviceInfo, nullptr, &device) != VK_SUCCESS) {
        device = VK_NULL_HANDLE;
        *error = "no Vulkan device could be made on " + name;
        return false;
    }
    // Repeated here for libraries opened after the early load, such as the validation layer, and
    // for programs that never started that load.
    pinLoadedDrivers();
    vkGetDeviceQueue(device, queueFamily, 0, &queue);
    // Comes from an extension, so it is looked up on the device that enabled it.
    cmdPushDescriptorSet =
        reinterpret_cast<PFN_vkCmdPushDescriptorSetKHR>(vkGetDeviceProcAddr(device, "vkCmdPushDescriptorSetKHR"));

    auto timelineType = vulkanInfo<VkSemaphoreTypeCreateInfo>(VK_STRUCTURE_TYPE_SEMAPHORE_TYPE_CREATE_INFO);
    // A counter instead of an on/off signal: one semaphore can then answer for every submission by
    // its number.
    timelineType.semaphoreType = VK_SEMAPHORE_TYPE_TIMELINE;
    auto semaphoreInfo = vulkanInfo<VkSemaphoreCreateInfo>(VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO, &timelineType);
    auto poolInfo = vulkanInfo<VkCommandPoolCreateInfo>(VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO);
    // Needed because internalCommandBufferLocked() resets its buffers one at a time; without the
    // flag only the whole pool could be reset.
    poolInfo.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
    poolInfo.queueFamilyIndex = queueFamily;
    if (vkCreateSemaphore(device, &semaphoreInfo, nullptr, &timeline_) != VK_SUCCESS ||
        vkCreateCommandPool(device, &poolInfo, nullptr, &internalPool_) != VK_SUCCESS) {
        *error = "no submission timeline on " + name;
        return false;
    }
    return true;
}

// Also runs on a half-made device, hence the tests on each handle. Children go before parents:
// everything made from the device, then the device, then the messenger and the instance.
VulkanDevice::~VulkanDevice() {
    if (device) {
        // Once the queue is idle nothing is in use, so all the garbage can go whatever submission
        // it was waiting for.
        vkDeviceWaitIdle(device);
        for (VulkanGarbage& g : garbage_) destroy(g);
        garbage_.clear();
        // Frees the internal command buffers with it, so they are not freed one by one.
        if (internalPool_) vkDestroyCommandPool(device, internalPool_, nullptr);
        if (timeline_) vkDestroySemaphore(device, timeline_, nullptr);
        vkDestroyDevice(device, nullptr);
    }
    if (messenger_) {
        auto destroyMessenger = reinterpret_cast<PFN_vkDestroyDebugUtilsMessengerEXT>(
            vkGetInstanceProcAddr(instance, "vkDestroyDebugUtilsMessengerEXT"));
        if (destroyMessenger) destroyMessenger(instance, messenger_, nullptr);
    }
    if (instance) vkDestroyInstance(instance, nullptr);
}

VkFormatFeatureFlags VulkanDevice::formatFeatures(VkFormat format) const {
    VkFormatProperties properties;
    vkGetPhysicalDeviceFormatProperties(physical, format, &properties);
    return properties.optimalTilingFeatures;
}

// Tries each wish in order over all memory types before moving to the next. Say type 0 is device
// local, type 1 visible and coherent, type 2 visible, coherent and cached, and the resource allows
// all three: DEVICE gets 0, UPLOAD gets 1 and READBACK gets 2. The outputs count only when this
// returns true.
bool VulkanDevice::allocate(const VkMemoryRequirements& requirements, VulkanMemoryKind kind, VkDeviceMemory* memory,
                            bool* coherent) {
    const VkMemoryPropertyFlags visible = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT;
    const VkMemoryPropertyFlags isCoherent = VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
    const VkMemoryPropertyFlags cached = VK_MEMORY_PROPERTY_HOST_CACHED_BIT;
    const VkMemoryPropertyFlags local = VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT;
    // Preferences in order; the first type that has all of one wins.
    std::vector<VkMemoryPropertyFlags> wanted;
    switch (kind) {
        case VulkanMemoryKind::DEVICE:
            // The 0 asks for nothing, so any type the resource allows will match it: device local
            // is preferred but not required.
            wanted = {local, 0};
            break;
        case VulkanMemoryKind::UPLOAD:
            // Visible memory without coherence is accepted as a last resort. The caller learns of
            // it through coherent and then has to flush or invalidate its mappings itself.
            wanted = {visible | isCoherent, visible};
            break;
        case VulkanMemoryKind::READBACK:
            wanted = {visible | cached | isCoherent, visible | isCoherent, visible};
            break;
    }
    for (VkMemoryPropertyFlags flags : wanted) {
        for (uint32_t i = 0; i < memory_.memoryTypeCount; ++i) {
            // Bit i stands for memory type i: a mask of binary 1010 allows types 1 and 3 only.
            if (!(requirements.memoryTypeBits & (1u << i))) continue;
            const VkMemoryPropertyFlags has = memory_.memoryTypes[i].propertyFlags;
            if ((has & flags) != flags) continue;
            auto info = vulkanInfo<VkMemoryAllocateInfo>(VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO);
            info.allocationSize = requirements.size;
            info.memoryTypeIndex = i;
            // The first matching type is final: if it is out of memory the call fails and no
            // further type is tried.
            if (vkAllocateMemory(device, &info, nullptr, memory) != VK_SUCCESS) return false;
            *coherent = (has & isCoherent) != 0;
            return true;
        }
    }
    return false;
}

// Gives a buffer ready to be begun, or null if none can be allocated. The caller holds queueLock_,
// which guards the list and the pool, and must set busyUntil to its submission's number, or the
// next call could hand out the same buffer while the GPU runs it.
VkCommandBuffer VulkanDevice::internalCommandBufferLocked(uint64_t done) {
    for (Internal& i : internal_) {
        // With done at 5, a buffer last used by submission 5 can be reset, and one used by 6 is
        // still in flight.
        if (i.busyUntil <= done) {
            vkResetCommandBuffer(i.buffer, 0);
            return i.buffer;
        }
    }
    auto info = vulkanInfo<VkCommandBufferAllocateInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO);
    info.commandPool = internalPool_;
    info.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    info.commandBufferCount = 1;
    VkCommandBuffer buffer = VK_NULL_HANDLE;
    if (vkAllocateCommandBuffers(device, &info, &buffer) != VK_SUCCESS) return VK_NULL_HANDLE;
    // Nothing is using it yet, and 0 counts as finished at any counter value.
    internal_.push_back({buffer, 0});
    return buffer;
}

// Returns the submission's number, for waitFor() and for comparing with completed(), or 0 if the
// queue refused it. The lock is held throughout, so numbers reach the queue in rising order, as a
// timeline semaphore demands of its signals.
uint64_t VulkanDevice::submit(std::span<const VkCommandBuffer> commandBuffers,
                              std::span<const VulkanSemaphoreValue> waits,
                              std::span<const VulkanSemaphoreValue> signals) {
    std::lock_guard<std::mutex> hold(queueLock_);
    // Read once at the start. The GPU may get further meanwhile, so the value can only be too low,
    // which delays a reuse or a freeing but never makes one too early.
    const uint64_t done = completed();
    const uint64_t number = submitted_ + 1;

    std::vector<VkCommandBuffer> buffers;
    // One more than the caller's, for the buffer that prepares new images.
    buffers.reserve(commandBuffers.size() + 1);
    if (!pendingImages_.empty()) {
        if (VkCommandBuffer init = internalCommandBufferLocked(done)) {
            auto begin = vulkanInfo<VkCommandBufferBeginInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO);
            begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
            vkBeginCommandBuffer(init, &begin);
            std::vector<VkImageMemoryBarrier> barriers;
            for (const PendingImage& p : pendingImages_) {
                auto b = vulkanInfo<VkImageMemoryBarrier>(VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER);
                b.dstAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
                // UNDEFINED lets the driver discard the contents, so an image must pass through
                // here once only, before its first use; the list is cleared below for that reason.
                b.oldLayout = VK_IMAGE_LAYOUT_UNDEFINED;
                b.newLayout = VK_IMAGE_LAYOUT_GENERAL;
                b.srcQueueFamilyIndex = b.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
                b.image = p.image;
                b.subresourceRange = {p.aspects, 0, VK_REMAINING_MIP_LEVELS, 0, VK_REMAINING_ARRAY_LAYERS};
                barriers.push_back(b);
            }
            vkCmdPipelineBarrier(init, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, 0, 0,
                                 nullptr, 0, nullptr, uint32_t(barriers.size()), barriers.data());
            vkEndCommandBuffer(init);
            for (Internal& i : internal_) {
                if (i.buffer == init) i.busyUntil = number;
            }
            // Goes in ahead of the caller's buffers: the barrier then holds back all their
            // commands until the new images are in the GENERAL layout.
            buffers.push_back(init);
            pendingImages_.clear();
        }
    }
    buffers.insert(buffers.end(), commandBuffers.begin(), commandBuffers.end());

    std::vector<VkSemaphore> waitSemaphores, signalSemaphores;
    std::vector<uint64_t> waitValues, signalValues;
    std::vector<VkPipelineStageFlags> waitStages;
    // Drops the holds that have already been reached. With a hold for value 5, a counter at 3
    // keeps it and a counter at 5 removes it. If the counter can't be read, the hold stays.
    std::erase_if(held_, [&](const VulkanSemaphoreValue& h) {
        uint64_t value = 0;
        return vkGetSemaphoreCounterValue(device, h.semaphore, &value) == VK_SUCCESS && value >= h.value;
    });
    // Holds block every stage, so no part of the submission starts before they are met. They stay
    // in the list, and later submissions wait on them too until the counter gets there.
    for (const VulkanSemaphoreValue& h : held_) {
        waitSemaphores.push_back(h.semaphore);
        waitValues.push_back(h.value);
        waitStages.push_back(VK_PIPELINE_STAGE_ALL_COMMANDS_BIT);
    }
    for (const VulkanSemaphoreValue& w : waits) {
        waitSemaphores.push_back(w.semaphore);
        waitValues.push_back(w.value);
        waitStages.push_back(w.stage);
    }
    for (const VulkanSemaphoreValue& s : signals) {
        signalSemaphores.push_back(s.semaphore);
        signalValues.push_back(s.value);
    }
    // Signalled along with the caller's semaphores once all the command buffers are done; this is
    // what moves completed() on to this number.
    signalSemaphores.push_back(timeline_);
    signalValues.push_back(number);

    auto values = vulkanInfo<VkTimelineSemaphoreSubmitInfo>(VK_STRUCTURE_TYPE_TIMELINE_SEMAPHORE_SUBMIT_INFO);
    // The value arrays run in step with the semaphore arrays, entry by entry, so each push above
    // has its partner.
    values.waitSemaphoreValueCount = uint32_t(waitValues.size());
    values.pWaitSemaphoreValues = waitValues.data();
    values.signalSemaphoreValueCount = uint32_t(signalValues.size());
    values.pSignalSemaphoreValues = signalValues.data();
    auto info = vulkanInfo<VkSubmitInfo>(VK_STRUCTURE_TYPE_SUBMIT_INFO, &values);
    info.waitSemaphoreCount = uint32_t(waitSemaphores.size());
    info.pWaitSemaphores = waitSemaphores.data();
    info.pWaitDstStageMask = waitStages.data();
    info.commandBufferCount = uint32_t(buffers.size());
    info.pCommandBuffers = buffers.data();
    info.signalSemaphoreCount = uint32_t(signalSemaphores.size());
    info.pSignalSemaphores = signalSemaphores.data();
    if (vkQueueSubmit(queue, 1, &info, VK_NULL_HANDLE) != VK_SUCCESS) return 0;
    // Counted only after the queue has accepted the work, so lastSubmitted() never names a
    // submission whose signal won't come.
    submitted_ = number;

    // Taken while queueLock_ is still held. Nothing may take the two in the opposite order, or two
    // threads could block each other.
    std::lock_guard<std::mutex> holdGarbage(garbageLock_);
    collectLocked(done);
    return number;
}

// Submits nothing itself: it makes later submissions wait until the semaphore reaches the value.
// It has to be a timeline semaphore, because submit() reads its counter to tell when the hold is
// over.
void VulkanDevice::holdQueue(VkSemaphore semaphore, uint64_t value) {
    std::lock_guard<std::mutex> hold(queueLock_);
    held_.push_back({semaphore, value});
}

VkResult VulkanDevice::present(const VkPresentInfoKHR& info) {
    // Vulkan allows one thread at a time on a queue, and presenting counts as use, so it shares
    // the lock with submit().
    std::lock_guard<std::mutex> hold(queueLock_);
    return vkQueuePresentKHR(queue, &info);
}

uint64_t VulkanDevice::lastSubmitted() {
    std::lock_guard<std::mutex> hold(queueLock_);
    return submitted_;
}

// Takes no lock, so it can be called with or without queueLock_ held. A failed read gives 0, the
// cautious answer: nothing above 0 is taken for finished.
uint64_t VulkanDevice::completed() {
    uint64_t value = 0;
    if (vkGetSemaphoreCounterValue(device, timeline_, &value) != VK_SUCCESS) return 0;
    return value;
}

// False covers a timeout as well as an error, as VK_TIMEOUT is not VK_SUCCESS. Takes no lock, so
// other threads can go on submitting during the wait.
bool VulkanDevice::waitFor(uint64_t submission, uint64_t timeoutNs) {
    auto info = vulkanInfo<VkSemaphoreWaitInfo>(VK_STRUCTURE_TYPE_SEMAPHORE_WAIT_INFO);
    info.semaphoreCount = 1;
    info.pSemaphores = &timeline_;
    info.pValues = &submission;
    return vkWaitSemaphores(device, &info, timeoutNs) == VK_SUCCESS;
}

// Takes ownership of the handles and frees them once the work submitted so far is done. If
// submission 7 is the last one and the counter stands at 5, they are kept until it reaches 7; if
// it is there already, they are freed before this returns.
void VulkanDevice::retire(VulkanGarbage garbage) {
    {
        std::lock_guard<std::mutex> hold(queueLock_);
        garbage.after = submitted_;
        if (garbage.image) {
            // An image retired before its first submission must leave the list, or the next
            // submit() would record a barrier on a destroyed image.
            std::erase_if(pendingImages_, [&](const PendingImage& p) { return p.image == garbage.image; });
        }
        for (VkSemaphore semaphore : garbage.semaphores) {
            // Likewise for holds: no later submission may wait on a semaphore that is about to be
            // destroyed.
            std::erase_if(held_, [&](const VulkanSemaphoreValue& h) { return h.semaphore == semaphore; });
        }
    }
    // The queue lock was released at the end of the block above, so the two are not nested here
    // and the order used in submit() is kept.
    std::lock_guard<std::mutex> hold(garbageLock_);
    garbage_.push_back(std::move(garbage));
    collectLocked(completed());
}

// Only notes the image; the next submit() records its change to the GENERAL layout. The image must
// therefore not be used by work that reaches the queue by another way before that.
void VulkanDevice::initImage(VkImage image, VkImageAspectFlags aspects) {
    std::lock_guard<std::mutex> hold(queueLock_);
    pendingImages_.push_back({image, aspects});
}

// Frees what is due and closes the gaps in place, keeping the order; the caller holds
// garbageLock_. With entries due after 3, 7 and 5 and done at 5, the first and last are destroyed,
// the middle one moves to the front and the list shrinks to one.
void VulkanDevice::collectLocked(uint64_t done) {
    size_t kept = 0;
    for (size_t i = 0; i < garbage_.size(); ++i) {
        if (garbage_[i].after <= done) {
            destroy(garbage_[i]);
        } else {
            // An entry that is already in its place is skipped, as moving an object onto itself
            // could empty its vectors.
            if (kept != i) garbage_[kept] = std::move(garbage_[i]);
            ++kept;
        }
    }
    garbage_.resize(kept);
}

// Handles that are null and lists that are empty are passed over, so one type serves for any mix
// of objects. The order matters: views go before their image, buffer and image before the memory
// bound to them, and the swap chain before its surface.
void VulkanDevice::destroy(VulkanGarbage& g) {
    for (VkImageView view : g.views) vkDestroyImageView(device, view, nullptr);
    if (g.pipeline) vkDestroyPipeline(device, g.pipeline, nullptr);
    if (g.layout) vkDestroyPipelineLayout(device, g.layout, nullptr);
    for (VkDescriptorSetLayout set : g.setLayouts) vkDestroyDescriptorSetLayout(device, set, nullptr);
    for (VkSampler sampler : g.samplers) vkDestroySampler(device, sampler, nullptr);
    for (VkShaderModule module : g.modules) vkDestroyShaderModule(device, module, nullptr);
    if (g.buffer) vkDestroyBuffer(device, g.buffer, nullptr);
    if (g.image) vkDestroyImage(device, g.image, nullptr);
    if (g.memory) vkFreeMemory(device, g.memory, nullptr);
    if (g.pool) vkDestroyCommandPool(device, g.pool, nullptr);
    for (VkSemaphore semaphore : g.semaphores) vkDestroySemaphore(device, semaphore, nullptr);
    if (g.swapchain) vkDestroySwapchainKHR(device, g.swapchain, nullptr);
    // The surface belongs to the instance, not the device, which is why the destructor empties the
    // garbage before it destroys the instance.
    if (g.surface) vkDestroySurfaceKHR(instance, g.surface, nullptr);
    // Leaves no stale handle behind, so a second pass over the same entry would destroy nothing.
    g = VulkanGarbage();
}
