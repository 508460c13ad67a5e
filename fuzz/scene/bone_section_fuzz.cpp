// Arbitrary bytes as a bone-tree section: the stream reader with the version picked by the first
// byte, and the memory reader given the input's size. Whatever a reader accepts must write out as a
// section that both readers accept again, and a refused section must leave the tree empty.
#include "scene/bones/bone_section.h"
#include "scene/bones/bone_tree.h"

#include <cstdlib>
#include <vector>

namespace {

const int32_t VERSIONS[8] = {0, 1001, 1002, 1003, 1004, 1005, 1006, 1007};

void check(BoneTree& tree, int32_t result)
{
    if (result < 0) {
        if (tree.root != nullptr || tree.ownedBones != nullptr || tree.matrices != nullptr)
            std::abort();
        return;
    }
    boneTreeComputeMatrices(&tree);
    boneTreePoseBetweenKeys(&tree, 0, 1023, 0.5f);
    const std::vector<uint8_t> written = boneTreeSectionBytes(&tree);
    if (tree.root != nullptr && written.empty())
        std::abort();
    if (written.empty())
        return;
    BoneTree again;
    boneTreeInit(&again);
    if (boneTreeReadFile(&again, written.data(), written.size(), 1007, nullptr) < 0)
        std::abort();
    boneTreeFree(&again);
    boneTreeInit(&again);
    if (boneTreeReadBuffer(&again, written.data(), written.size()) < 0)
        std::abort();
    boneTreeFree(&again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    BoneTree* tree = new BoneTree;
    boneTreeInit(tree);
    check(*tree, boneTreeReadFile(tree, data + 1, size - 1, VERSIONS[data[0] % 8], nullptr));
    boneTreeDelete(tree);
    tree = new BoneTree;
    boneTreeInit(tree);
    check(*tree, boneTreeReadBuffer(tree, data + 1, size - 1));
    boneTreeDelete(tree);
    return 0;
}
