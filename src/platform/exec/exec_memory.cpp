/*
 * Keeps machine code in private anonymous pages that are either writable or executable: a block is
 * mapped writable, filled, sealed, and run only after that. No size is recorded here, so the
 * caller passes the allocation's size to each later call, which rounds it again to the mapped
 * length.
 */
#include "platform/exec/exec_memory.h"

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

size_t pageRoundedSize(size_t size)
{
    const long page = sysconf(_SC_PAGESIZE);
    const size_t pageSize = page > 0 ? static_cast<size_t>(page) : 4096;
    // With 4096-byte pages, sizes 1 and 4096 give 4096, and 4097 gives 8192.
    return (size + pageSize - 1) / pageSize * pageSize;
}

} // namespace

uint8_t* execMemoryAlloc(size_t size)
{
    if (size == 0 || static_cast<uint64_t>(size) > (uint64_t{1} << 40)) {
        return nullptr;
    }
    void* block = mmap(nullptr, pageRoundedSize(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                       -1, 0);
    return block == MAP_FAILED ? nullptr : static_cast<uint8_t*>(block);
}

bool execMemorySeal(uint8_t* block, size_t size)
{
    if (block == nullptr || size == 0) {
        return false;
    }
    return mprotect(block, pageRoundedSize(size), PROT_READ | PROT_EXEC) == 0;
}

bool execMemoryUnseal(uint8_t* block, size_t size)
{
    if (block == nullptr || size == 0) {
        return false;
    }
    return mprotect(block, pageRoundedSize(size), PROT_READ | PROT_WRITE) == 0;
}

bool execMemoryPatch(uint8_t* block, size_t size, size_t offset, const void* bytes, size_t count)
{
    // Testing offset first keeps size - offset from wrapping, which offset + count could do.
    if (block == nullptr || offset > size || count > size - offset) {
        return false;
    }
    // The whole block stops being executable until it is sealed again, so no thread may be running
    // it now.
    if (!execMemoryUnseal(block, size)) {
        return false;
    }
    std::memcpy(block + offset, bytes, count);
    return execMemorySeal(block, size);
}

void execMemoryFree(uint8_t* block, size_t size)
{
    if (block == nullptr || size == 0) {
        return;
    }
    munmap(block, pageRoundedSize(size));
}

bool execCpuHasSse3()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse3");
#else
    return false;
#endif
}
