/*
 * Checks that closing the gaps between used texture slots keeps pictures, bump pictures, device
 * textures and the numbers on faces in step. The fixture fills slots and puts extra textures on
 * the device; each test then runs the compaction on the shared scene and compares all of these
 * with the new numbering. Slots and meshes have to be in place before that call, and change flags
 * are cleared just before it where they are checked. The last test goes on to merge two equal
 * pictures, using the slot numbers the compaction left.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "../rz_device_fixture.h"
#include "device/textures/texture_slots.h"
#include "reduvizuz/mapping/texture_compaction.h"
#include "reduvizuz/mapping/texture_merge.h"
#include "scene/textures/slot_uploads.h"

namespace {

class RzCompaction : public RzDeviceTest {
protected:
    // A used 4 x 4 slot filled with value, and its bump slot.
    void useSlot(int32_t n, uint8_t value)
    {
        TextureSlot& t = scene->textureSlots[n];
        t.inUse = 1;
        t.width = t.height = 4;
        // 64 bytes are 4 x 4 texels of four bytes; the bump picture below has one byte per texel,
        // hence 16. The uniform value identifies a slot's picture after it has moved.
        t.pixels = static_cast<uint8_t*>(std::malloc(64));
        std::memset(t.pixels, value, 64);
        TextureSlot& b = scene->bumpSlots[n];
        b.inUse = 1;
        b.width = b.height = 4;
        b.pixels = static_cast<uint8_t*>(std::malloc(16));
        std::memset(b.pixels, value, 16);
    }
    // A texture on the device at number n, which the reload does not make again.
    void deviceTexture(int32_t n)
    {
        uint8_t pixels[16 * 4] = {};
        devTextureSet(*device, n, 4, 4, pixels, 4, 4, 0);
        // A failed ASSERT here leaves this helper but not the calling test, which carries on with
        // the texture absent.
        ASSERT_TRUE(devTextureExists(*device, n));
    }
    MeshObject* withFaces(MeshObject* o, std::initializer_list<int16_t> textures)
    {
        int32_t f = 0;
        for (int16_t t : textures) {
            o->faces[f].texture = t;
            o->faces[f].texture2 = t;
            ++f;
        }
        return o;
    }
};

TEST_F(RzCompaction, UsedSlotsMoveDownAndFacesFollow)
{
    useSlot(0, 10);
    useSlot(2, 20);
    useSlot(5, 50);
    // Comparing this pointer later shows that the compaction hands over the buffer itself and not
    // a copy of it.
    uint8_t* picture5 = scene->textureSlots[5].pixels;
    deviceTexture(5 + SLOT_BUMP_HORIZON);
    deviceTexture(5 + SLOT_COMPANION);
    // Used slots 0, 2 and 5 become 0, 1 and 2, so faces with 5, 2 and 0 turn into 2, 1 and 0. Slot
    // 3 is empty, so its face gets -1, while 448 and -1 stay as they are.
    MeshObject* w = withFaces(addWorld(), {5, 2, 0, 3, 448, -1});
    w->secondTexture = 5;
    MeshObject* lit = addWorld();
    lit->secondTexture = 5;
    scene->worldObjectLocked[1] = 0;  // a light-mapped object's second texture is no slot
    MeshObject* a = withFaces(addAdded(), {5, 2, 1000, 4095, 4096});
    a->lodMesh = withFaces(box("lod"), {5});
    clearChanged();

    sceneCompactTextureSlots(scene.get());

    EXPECT_EQ(scene->textureSlots[2].pixels, picture5);
    EXPECT_EQ(scene->bumpSlots[2].pixels[0], 50);
    EXPECT_EQ(scene->textureSlots[1].pixels[0], 20);
    for (int32_t n : {3, 4, 5}) {
        EXPECT_EQ(scene->textureSlots[n].inUse, 0) << n;
        EXPECT_EQ(scene->textureSlots[n].pixels, nullptr) << n;
        EXPECT_EQ(scene->bumpSlots[n].pixels, nullptr) << n;
    }
    // Released and made again from the slots' pictures.
    EXPECT_FALSE(devTextureExists(*device, 5 + SLOT_BUMP_HORIZON));
    EXPECT_FALSE(devTextureExists(*device, 5 + SLOT_COMPANION));
    EXPECT_TRUE(devTextureExists(*device, 2));
    EXPECT_FALSE(devTextureExists(*device, 5));

    const int16_t worldExpected[] = {2, 1, 0, -1, 448, -1};
    for (int32_t f = 0; f < 6; ++f)
        EXPECT_EQ(w->faces[f].texture, worldExpected[f]) << f;
    EXPECT_EQ(w->faces[0].texture2, 5);  // world faces keep their second word
    EXPECT_EQ(w->secondTexture, 2);
    EXPECT_EQ(lit->secondTexture, 5);
    const int16_t addedExpected[] = {2, 1, 1000, 4095, 4096};
    for (int32_t f = 0; f < 5; ++f) {
        EXPECT_EQ(a->faces[f].texture, addedExpected[f]) << f;
        EXPECT_EQ(a->faces[f].texture2, addedExpected[f]) << f;
    }
    EXPECT_EQ(a->lodMesh->faces[0].texture, 2);
    EXPECT_EQ(w->changed, 1);
    EXPECT_EQ(a->changed, 1);
}

TEST_F(RzCompaction, WithoutGapsEverySlotIsStillReleasedAndUploaded)
{
    useSlot(0, 1);
    useSlot(1, 2);
    uint8_t* picture = scene->textureSlots[1].pixels;
    deviceTexture(1 + SLOT_BUMP_HORIZON);
    deviceTexture(0 + SLOT_COMPANION);
    MeshObject* w = withFaces(addWorld(), {1, 0});
    sceneCompactTextureSlots(scene.get());
    EXPECT_EQ(scene->textureSlots[1].pixels, picture);
    EXPECT_FALSE(devTextureExists(*device, 1 + SLOT_BUMP_HORIZON));
    EXPECT_FALSE(devTextureExists(*device, 0 + SLOT_COMPANION));
    // useSlot fills the scene's slots but uploads nothing, so textures 0 and 1 can exist on the
    // device here just because the compaction sent them.
    EXPECT_TRUE(devTextureExists(*device, 0));
    EXPECT_TRUE(devTextureExists(*device, 1));
    EXPECT_EQ(w->faces[0].texture, 1);
    EXPECT_EQ(w->faces[1].texture, 0);
}

// A scene with plants keeps its slots' plant-lit textures through a compaction and through the
// merge of two slots of one picture; without plants there are none to make again (the control).
TEST_F(RzCompaction, PlantLitTexturesAreMadeAgainAfterTheSlotsMove)
{
    for (const int32_t plants : {1, 0}) {
        SCOPED_TRACE(plants);
        scene->plantCount = plants;
        scene->emittanceEnabled = 1;
        useSlot(0, 7);
        useSlot(2, 9);
        useSlot(3, 9);
        // After the compaction, slots 2 and 3 sit at 1 and 2 and still hold equal pictures, which
        // is what the merge into slot 1 needs.
        withFaces(addWorld(), {2, 3});
        sceneCompactTextureSlots(scene.get());
        EXPECT_EQ(devTextureExists(*device, 0 + SLOT_EMITTANCE), plants == 1);
        EXPECT_EQ(devTextureExists(*device, 1 + SLOT_EMITTANCE), plants == 1);
        EXPECT_FALSE(devTextureExists(*device, 3 + SLOT_EMITTANCE));  // slot 3 moved to 2
        sceneMergeDuplicateTexture(scene.get(), 1);  // slots 1 and 2 hold one picture
        EXPECT_EQ(scene->textureSlots[2].inUse, 0);
        EXPECT_EQ(devTextureExists(*device, 1 + SLOT_EMITTANCE), plants == 1);
        EXPECT_FALSE(devTextureExists(*device, 2 + SLOT_EMITTANCE));
        // useSlot stores new buffers without releasing old ones, so the slots are emptied before
        // the second pass fills them again.
        for (int32_t n = 0; n < 4; ++n) {
            sceneFreeTextureSlot(scene.get(), n);
            sceneFreeBumpSlot(scene.get(), n);
        }
        scene->plantCount = 0;
    }
}

} // namespace
