// Executable blocks are never writable and executable at once.

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "foundation/abi.h"
#include "platform/exec/exec_memory.h"

namespace {

struct Mapping {
    uintptr_t start = 0;
    uintptr_t end = 0;
    std::string perms;
};

// The mapping of /proc/self/maps that holds `address`; perms empty when none does.
Mapping mappingOf(const void* address)
{
    const auto a = reinterpret_cast<uintptr_t>(address);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        Mapping m;
        char perms[8] = {};
        if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR " %4s", &m.start, &m.end, perms) == 3 && a >= m.start &&
            a < m.end) {
            m.perms = perms;
            return m;
        }
    }
    return {};
}

// Lines of /proc/self/maps that are writable and executable.
std::string writableExecutableMappings()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    std::string found;
    while (std::getline(maps, line)) {
        char perms[8] = {};
        if (std::sscanf(line.c_str(), "%*x-%*x %4s", perms) == 1 && perms[1] == 'w' && perms[2] == 'x') {
            found += line + "\n";
        }
    }
    return found;
}

// mov eax, imm32; ret
const uint8_t RETURN_CONSTANT[] = {0xB8, 0x2A, 0x00, 0x00, 0x00, 0xC3};

using Code = int32_t(YUB_MSABI*)();

TEST(ExecMemory, BlockIsWritableThenExecutableNeverBoth)
{
    uint8_t* block = execMemoryAlloc(sizeof RETURN_CONSTANT);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(mappingOf(block).perms.substr(0, 3), "rw-");
    std::memcpy(block, RETURN_CONSTANT, sizeof RETURN_CONSTANT);

    ASSERT_TRUE(execMemorySeal(block, sizeof RETURN_CONSTANT));
    EXPECT_EQ(mappingOf(block).perms.substr(0, 3), "r-x");
    EXPECT_EQ(reinterpret_cast<Code>(block)(), 42);
    EXPECT_EQ(writableExecutableMappings(), "");

    // Patching writes through a read-write window and seals again.
    const uint8_t seven = 7;
    ASSERT_TRUE(execMemoryPatch(block, sizeof RETURN_CONSTANT, 1, &seven, 1));
    EXPECT_EQ(mappingOf(block).perms.substr(0, 3), "r-x");
    EXPECT_EQ(reinterpret_cast<Code>(block)(), 7);

    ASSERT_TRUE(execMemoryUnseal(block, sizeof RETURN_CONSTANT));
    EXPECT_EQ(mappingOf(block).perms.substr(0, 3), "rw-");
    execMemoryFree(block, sizeof RETURN_CONSTANT);
    EXPECT_EQ(writableExecutableMappings(), "");
}

TEST(ExecMemory, RefusesEmptyBlocksAndPatchesOutsideTheBlock)
{
    EXPECT_EQ(execMemoryAlloc(0), nullptr);
    EXPECT_FALSE(execMemorySeal(nullptr, 16));
    execMemoryFree(nullptr, 16);

    uint8_t* block = execMemoryAlloc(16);
    ASSERT_NE(block, nullptr);
    const uint8_t bytes[4] = {};
    EXPECT_FALSE(execMemoryPatch(block, 16, 14, bytes, 4));
    EXPECT_FALSE(execMemoryPatch(block, 16, 17, bytes, 0));
    EXPECT_TRUE(execMemoryPatch(block, 16, 12, bytes, 4));
    execMemoryFree(block, 16);
}

TEST(ExecMemory, ProcessorHasSse3)
{
    // fisttp, which every float-to-int conversion of generated code uses.
    EXPECT_TRUE(execCpuHasSse3());
}

} // namespace
