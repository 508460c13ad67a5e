// The built-in effect table, the registry operations and the sampler binding kinds, on scenes whose
// effects are constructed records (no device): which slots, references and sampler names each
// operation leaves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "device/buffers/effect_buffer.h"
#include "device/effects/effect_params.h"
#include "device/buffers/effect_storage.h"
#include "render/effects/builtin_effect_table.h"
#include "render/effects/effect_creation.h"
#include "render/effects/effect_registry.h"
#include "render/effects/effects_install.h"
#include "render/effects/sampler_binding.h"
#include "scene/objects/object_tables.h"
#include "scene/render_hooks.h"
#include "player/frame/frame_hooks.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "scene/secondary/secondary_build.h"
#include "scene/secondary/secondary_scene.h"

namespace {

// The table of the built-in effects as listed: name, number, vertex format, binding kind (-1 none)
// and creation group.
struct ListedRow {
    // Passed as is to builtinEffectSlotOf, whose match is case-sensitive, so the spelling here
    // must equal the table's to the letter.
    const char* name;
    // Registry number, the index used for builtinEffectRefs and savedBuiltinEffects. It doesn't
    // follow row order: SHADOWMAPPINGS sits in the third shadow row with 89. The value -666 marks
    // a row that has no registry entry, so it must be tested before it is used as an index.
    int32_t number;
    const char* format;
    // Indexes the pairs listed in the EveryKindBindsItsPairs test, 0 to 19. For example kind 9
    // means Tex at 1 and four shadow maps at 6 to 9.
    int32_t kind;
    // Compared as text with what groupName returns, and also the key under which the rows of a
    // group are counted.
    const char* group;
} const LISTED[BUILTIN_OWNED_SLOTS] = {
    {"EFFECT_SCRIPT_SHADER_POINTCLOUD_SHADOWS", -666, "XYZ DIFFUSE TEX0", -1, "S"},
    {"EFFECT_SCRIPT_SHADER_POINTCLOUD_SM1", -666, "XYZ DIFFUSE TEX0", -1, "S"},
    {"EFFECT_SCRIPT_SHADER_POINTCLOUD_SM4", -666, "XYZ DIFFUSE TEX0", -1, "S"},
    {"EFFECT_SCRIPT_SHADER_POINTCLOUD", -666, "XYZ DIFFUSE TEX0", -1, "S"},
    {"EFFECT_SCRIPT_SHADER_DOF", -666, "XYZ DIFFUSE TEX0", -1, "S"},
    {"EFFECT_SCRIPT_FLAT", 121, "XYZ NORMAL TEX0", 0, "B"},
    {"EFFECT_SCRIPT_FLAT_MORPH", 122, "MORPH", 0, "B"},
    {"SHADOWMAPPING1", 0, "XYZ NORMAL TEX0", 6, "1"},
    {"SHADOWMAPPING4", 1, "XYZ NORMAL TEX0", 9, "1"},
    {"SHADOWMAPPINGS", 89, "XYZ NORMAL TEX0", 6, "1"},
    {"SHADOWZBUFFER", 2, "XYZ NORMAL TEX0", 2, "1"},
    {"SHADOWMAPPING1_MORPH", 3, "MORPH", 6, "1"},
    {"SHADOWMAPPING4_MORPH", 4, "MORPH", 9, "1"},
    {"SHADOWMAPPINGS_MORPH", 90, "MORPH", 6, "1"},
    {"SHADOWZBUFFER_MORPH", 5, "MORPH", 2, "1"},
    {"SHADOWMAPPING1_TREE", 6, "XYZ NORMAL BLEND TEX0", 6, "1"},
    {"SHADOWMAPPING4_TREE", 7, "XYZ NORMAL BLEND TEX0", 9, "1"},
    {"SHADOWMAPPINGS_TREE", 91, "XYZ NORMAL BLEND TEX0", 6, "1"},
    {"SHADOWZBUFFER_TREE", 8, "XYZ NORMAL BLEND TEX0", 2, "1"},
    {"EFFECT_SCRIPT_SHADOWVEGETALS", 9, "XYZ DIFFUSE TEX0 TEX1", 3, "B"},
    {"EFFECT_SCRIPT_REF", 10, "XYZ NORMAL TEX0", 3, "B"},
    {"EFFECT_SCRIPT_REF_MORPH", 11, "MORPH", 3, "B"},
    {"EFFECT_SCRIPT_WATER_AMB_BASIC", 12, "XYZ NORMAL TEX0", 10, "B"},
    {"EFFECT_SCRIPT_WATER_BASIC", 13, "XYZ NORMAL TEX0", 10, "B"},
    {"EFFECT_SCRIPT_WATER_AMB_BUMP", 117, "XYZ NORMAL TEX0", 10, "B"},
    {"EFFECT_SCRIPT_WATER_BUMP", 118, "XYZ NORMAL TEX0", 10, "B"},
    {"EFFECT_SCRIPT_BUMP", 14, "XYZ NORMAL TEX0", 0, "B"},
    {"EFFECT_SCRIPT_MORPH_EMPTY_BASIC", 15, "MORPH", 0, "B"},
    {"EFFECT_SCRIPT_MORPH_PLAIN_BASIC", 16, "MORPH", 0, "B"},
    {"EFFECT_SCRIPT_SHADOW_MORPH", 17, "MORPH", 3, "B"},
    {"EFFECT_SCRIPT_MORPH_AMB", 18, "MORPH", 0, "B"},
    {"EFFECT_SCRIPT_BUMP2_BASIC", 19, "XYZ NORMAL BLEND TEX0", 13, "B"},
    {"EFFECT_SCRIPT_BUMP2_AMB", 20, "XYZ NORMAL BLEND TEX0", 0, "B"},
    {"EFFECT_SCRIPT_BUMP_ENVMAP_BASIC", 21, "XYZ NORMAL TEX0", 1, "B"},
    {"EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_BASIC", 22, "MORPH", 1, "B"},
    {"EFFECT_SCRIPT_BUMPWO_BASIC", 23, "XYZ NORMAL TEX0", 0, "B"},
    {"EFFECT_SCRIPT_BUMPWO_MORPH_BASIC", 24, "MORPH", 0, "B"},
    {"EFFECT_SCRIPT_BUMPWO_A_BASIC", 25, "XYZ NORMAL TEX0", 0, "B"},
    {"EFFECT_SCRIPT_BUMPWO_A_MORPH_BASIC", 26, "MORPH", 0, "B"},
    {"EFFECT_SCRIPT_BUMPWO_D_BASIC", 27, "XYZ NORMAL TEX0", 0, "B"},
    {"EFFECT_SCRIPT_BUMPWO_D_MORPH_BASIC", 28, "MORPH", 0, "B"},
    {"EFFECT_SCRIPT_SHADOWS_INSIDE", 29, "XYZ NORMAL TEX0", 3, "B"},
    {"EFFECT_SCRIPT_LIGHTMAPS", 30, "XYZ DIFFUSE TEX0", 12, "B"},
    {"EFFECT_SCRIPT_BUMPWO_D_AMB", 31, "XYZ NORMAL TEX0", 0, "B"},
    {"EFFECT_SCRIPT_BUMPWO_D_AMB_MORPH", 32, "MORPH", 0, "B"},
    {"EFFECT_SCRIPT_AMBIENT", 33, "XYZ NORMAL TEX0", 0, "B"},
    {"EFFECT_SCRIPT_AMBIENT_MORPH", 34, "MORPH", 0, "B"},
    {"EFFECT_SCRIPT_SHADOWOBJTREE", 35, "XYZ NORMAL BLEND TEX0", 3, "B"},
    {"EFFECT_SCRIPT_SHADOWVOLUM", 36, "XYZ NORMAL TEX0", 3, "B"},
    {"EFFECT_SCRIPT_BUMP_ENVMAP_AMB", 37, "XYZ NORMAL TEX0", 1, "B"},
    {"EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_AMB", 38, "MORPH", 1, "B"},
    {"EFFECT_SCRIPT_MORPH_EMPTY_SPM", 112, "MORPH", 16, "B"},
    {"EFFECT_SCRIPT_MORPH_PLAIN_SPM", 113, "MORPH", 16, "B"},
    {"EFFECT_SCRIPT_BUMP2_SPM", 114, "XYZ NORMAL BLEND TEX0", 18, "B"},
    {"EFFECT_SCRIPT_BUMPWO_SPM", 115, "XYZ NORMAL TEX0", 16, "B"},
    {"EFFECT_SCRIPT_BUMPWO_MORPH_SPM", 116, "MORPH", 16, "B"},
    {"EFFECT_SCRIPT_WATER_ONE_BASIC", 39, "XYZ NORMAL TEX0", 11, "2"},
    {"EFFECT_SCRIPT_WATER_ONE_BUMP", 119, "XYZ NORMAL TEX0", 11, "2"},
    {"EFFECT_SCRIPT_MORPH_EMPTY_ONE", 40, "MORPH", 4, "2"},
    {"EFFECT_SCRIPT_MORPH_PLAIN_ONE", 41, "MORPH", 4, "2"},
    {"EFFECT_SCRIPT_MORPH_EMPTY_FOURTY", 42, "MORPH", 7, "2"},
    {"EFFECT_SCRIPT_MORPH_PLAIN_FOURTY", 43, "MORPH", 7, "2"},
    {"EFFECT_SCRIPT_BUMP2_ONE", 44, "XYZ NORMAL BLEND TEX0", 14, "2"},
    {"EFFECT_SCRIPT_BUMP2_FOURTY", 45, "XYZ NORMAL BLEND TEX0", 15, "2"},
    {"EFFECT_SCRIPT_BUMP_ENVMAP_ONE", 46, "XYZ NORMAL TEX0", 5, "2"},
    {"EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_ONE", 47, "MORPH", 5, "2"},
    {"EFFECT_SCRIPT_BUMP_ENVMAP_FOURTY", 48, "XYZ NORMAL TEX0", 8, "2"},
    {"EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_FOURTY", 49, "MORPH", 8, "2"},
    {"EFFECT_SCRIPT_BUMPWO_ONE", 50, "XYZ NORMAL TEX0", 4, "2"},
    {"EFFECT_SCRIPT_BUMPWO_MORPH_ONE", 51, "MORPH", 4, "2"},
    {"EFFECT_SCRIPT_BUMPWO_FOURTY", 52, "XYZ NORMAL TEX0", 7, "2"},
    {"EFFECT_SCRIPT_BUMPWO_MORPH_FOURTY", 53, "MORPH", 7, "2"},
    {"EFFECT_SCRIPT_BUMPWO_A_ONE", 54, "XYZ NORMAL TEX0", 4, "2"},
    {"EFFECT_SCRIPT_BUMPWO_A_MORPH_ONE", 55, "MORPH", 4, "2"},
    {"EFFECT_SCRIPT_BUMPWO_A_FOURTY", 56, "XYZ NORMAL TEX0", 7, "2"},
    {"EFFECT_SCRIPT_BUMPWO_A_MORPH_FOURTY", 57, "MORPH", 7, "2"},
    {"EFFECT_SCRIPT_BUMPWO_D_ONE", 58, "XYZ NORMAL TEX0", 4, "2"},
    {"EFFECT_SCRIPT_BUMPWO_D_MORPH_ONE", 59, "MORPH", 4, "2"},
    {"EFFECT_SCRIPT_BUMPWO_D_MIX_ONE", 60, "XYZ NORMAL TEX0", 4, "2"},
    {"EFFECT_SCRIPT_BUMPWO_D_MIX_MORPH_ONE", 61, "MORPH", 4, "2"},
    {"EFFECT_SCRIPT_MORPH_EMPTY_SPOT", 92, "MORPH", 4, "2"},
    {"EFFECT_SCRIPT_MORPH_PLAIN_SPOT", 93, "MORPH", 4, "2"},
    {"EFFECT_SCRIPT_BUMP2_SPOT", 94, "XYZ NORMAL BLEND TEX0", 14, "2"},
    {"EFFECT_SCRIPT_BUMPWO_SPOT", 95, "XYZ NORMAL TEX0", 4, "2"},
    {"EFFECT_SCRIPT_BUMPWO_MORPH_SPOT", 96, "MORPH", 4, "2"},
    {"EFFECT_SCRIPT_MORPH_EMPTY_SPOTM", 102, "MORPH", 17, "2"},
    {"EFFECT_SCRIPT_MORPH_PLAIN_SPOTM", 103, "MORPH", 17, "2"},
    {"EFFECT_SCRIPT_BUMP2_SPOTM", 104, "XYZ NORMAL BLEND TEX0", 19, "2"},
    {"EFFECT_SCRIPT_BUMPWO_SPOTM", 105, "XYZ NORMAL TEX0", 17, "2"},
    {"EFFECT_SCRIPT_BUMPWO_MORPH_SPOTM", 106, "MORPH", 17, "2"},
    {"EFFECT_SCRIPT_WATER_ONE_SOFT_BASIC", 62, "XYZ NORMAL TEX0", 11, "3"},
    {"EFFECT_SCRIPT_WATER_ONE_SOFT_BUMP", 120, "XYZ NORMAL TEX0", 11, "3"},
    {"EFFECT_SCRIPT_MORPH_EMPTY_ONE_SOFT", 63, "MORPH", 4, "3"},
    {"EFFECT_SCRIPT_MORPH_PLAIN_ONE_SOFT", 64, "MORPH", 4, "3"},
    {"EFFECT_SCRIPT_MORPH_EMPTY_FOURTY_SOFT", 65, "MORPH", 7, "3"},
    {"EFFECT_SCRIPT_MORPH_PLAIN_FOURTY_SOFT", 66, "MORPH", 7, "3"},
    {"EFFECT_SCRIPT_BUMP2_ONE_SOFT", 67, "XYZ NORMAL BLEND TEX0", 14, "3"},
    {"EFFECT_SCRIPT_BUMP2_FOURTY_SOFT", 68, "XYZ NORMAL BLEND TEX0", 15, "3"},
    {"EFFECT_SCRIPT_BUMP_ENVMAP_ONE_SOFT", 69, "XYZ NORMAL TEX0", 5, "3"},
    {"EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_ONE_SOFT", 70, "MORPH", 5, "3"},
    {"EFFECT_SCRIPT_BUMP_ENVMAP_FOURTY_SOFT", 71, "XYZ NORMAL TEX0", 8, "3"},
    {"EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_FOURTY_SOFT", 72, "MORPH", 8, "3"},
    {"EFFECT_SCRIPT_BUMPWO_ONE_SOFT", 73, "XYZ NORMAL TEX0", 4, "3"},
    {"EFFECT_SCRIPT_BUMPWO_MORPH_ONE_SOFT", 74, "MORPH", 4, "3"},
    {"EFFECT_SCRIPT_BUMPWO_FOURTY_SOFT", 75, "XYZ NORMAL TEX0", 7, "3"},
    {"EFFECT_SCRIPT_BUMPWO_MORPH_FOURTY_SOFT", 76, "MORPH", 7, "3"},
    {"EFFECT_SCRIPT_BUMPWO_A_ONE_SOFT", 77, "XYZ NORMAL TEX0", 4, "3"},
    {"EFFECT_SCRIPT_BUMPWO_A_MORPH_ONE_SOFT", 78, "MORPH", 4, "3"},
    {"EFFECT_SCRIPT_BUMPWO_A_FOURTY_SOFT", 79, "XYZ NORMAL TEX0", 7, "3"},
    {"EFFECT_SCRIPT_BUMPWO_A_MORPH_FOURTY_SOFT", 80, "MORPH", 7, "3"},
    {"EFFECT_SCRIPT_BUMPWO_D_ONE_SOFT", 81, "XYZ NORMAL TEX0", 4, "3"},
    {"EFFECT_SCRIPT_BUMPWO_D_MORPH_ONE_SOFT", 82, "MORPH", 4, "3"},
    {"EFFECT_SCRIPT_BUMPWO_D_MIX_ONE_SOFT", 83, "XYZ NORMAL TEX0", 4, "3"},
    {"EFFECT_SCRIPT_BUMPWO_D_MIX_MORPH_ONE_SOFT", 84, "MORPH", 4, "3"},
    {"EFFECT_SCRIPT_MORPH_EMPTY_SPOT_SOFT", 97, "MORPH", 4, "3"},
    {"EFFECT_SCRIPT_MORPH_PLAIN_SPOT_SOFT", 98, "MORPH", 4, "3"},
    {"EFFECT_SCRIPT_BUMP2_SPOT_SOFT", 99, "XYZ NORMAL BLEND TEX0", 14, "3"},
    {"EFFECT_SCRIPT_BUMPWO_SPOT_SOFT", 100, "XYZ NORMAL TEX0", 4, "3"},
    {"EFFECT_SCRIPT_BUMPWO_MORPH_SPOT_SOFT", 101, "MORPH", 4, "3"},
    {"EFFECT_SCRIPT_MORPH_EMPTY_SPOTM_SOFT", 107, "MORPH", 17, "3"},
    {"EFFECT_SCRIPT_MORPH_PLAIN_SPOTM_SOFT", 108, "MORPH", 17, "3"},
    {"EFFECT_SCRIPT_BUMP2_SPOTM_SOFT", 109, "XYZ NORMAL BLEND TEX0", 19, "3"},
    {"EFFECT_SCRIPT_BUMPWO_SPOTM_SOFT", 110, "XYZ NORMAL TEX0", 17, "3"},
    {"EFFECT_SCRIPT_BUMPWO_MORPH_SPOTM_SOFT", 111, "MORPH", 17, "3"},
    {"EFFECT_SCRIPT_AMBIENT_ONE", 85, "XYZ NORMAL TEX0", 4, "2"},
    {"EFFECT_SCRIPT_AMBIENT_MORPH_ONE", 86, "MORPH", 4, "2"},
    {"EFFECT_SCRIPT_AMBIENT_FOURTY", 87, "XYZ NORMAL TEX0", 7, "2"},
    {"EFFECT_SCRIPT_AMBIENT_MORPH_FOURTY", 88, "MORPH", 7, "2"},
};

// Turns the enum value into the letter used in LISTED. The value is a direct index, so the array
// must keep the enum's order, and a new group needs an entry here at the same position.
const char* groupName(BuiltinEffectGroup g)
{
    static const char* const NAMES[] = {"S", "B", "1", "2", "3"};
    return NAMES[g];
}

// Compares the two tables position by position. A row's index is its slot, so moving a row in one
// table only makes that slot and those after it fail, even if the contents are unchanged.
TEST(BuiltinEffectTable, RowsAgreeWithTheListInCreationOrder)
{
    std::map<std::string, int> groups;
    std::set<int32_t> numbers;
    int unnumbered = 0;
    for (int32_t slot = 0; slot < BUILTIN_OWNED_SLOTS; ++slot) {
        const ListedRow& listed = LISTED[slot];
        const BuiltinEffectRow& row = BUILTIN_EFFECT_TABLE[slot];
        SCOPED_TRACE(listed.name);
        EXPECT_STREQ(row.name, listed.name);
        EXPECT_EQ(BUILTIN_EFFECT_NUMBERS[slot], listed.number);
        EXPECT_STREQ(row.vertexFormat, listed.format);
        EXPECT_EQ(row.bindingKind, listed.kind);
        EXPECT_STREQ(groupName(row.group), listed.group);
        ++groups[listed.group];
        // The unnumbered rows share -666, so putting them in the set would report a duplicate from
        // the second one on. They are counted apart instead.
        if (listed.number == -666)
            ++unnumbered;
        else
            EXPECT_TRUE(numbers.insert(listed.number).second) << "number twice: " << listed.number;
        // The lookup by name covers the unnumbered rows too: a name is their only key, as their
        // number can't be turned back into a slot.
        EXPECT_EQ(builtinEffectSlotOf(listed.name), slot);
        if (listed.number >= 0) {
            EXPECT_EQ(builtinEffectSlotOfNumber(listed.number), slot);
        }
    }
    // These counts are what the creation levels add up to: 5 + 39 = 44 effects at level 0, 12 more
    // at level 1 for 56, 38 more at level 2 for 94, and 34 more at level 3 for 128.
    EXPECT_EQ(groups, (std::map<std::string, int>{{"S", 5}, {"B", 39}, {"1", 12}, {"2", 38}, {"3", 34}}));
    EXPECT_EQ(unnumbered, 5);
    // With 123 distinct numbers, a smallest of 0 and a largest of 122, the range has no gaps. This
    // one is an ASSERT because the next two lines dereference iterators, which an empty set
    // doesn't allow.
    ASSERT_EQ(numbers.size(), 123u);
    EXPECT_EQ(*numbers.begin(), 0);
    EXPECT_EQ(*numbers.rbegin(), 122);
    // Names are exact; numbers outside the registry have no slot.
    EXPECT_EQ(builtinEffectSlotOf("effect_script_flat"), -1);
    // -666 stands in five rows, yet it must not find the first of them: the lookup treats it as no
    // number at all.
    EXPECT_EQ(builtinEffectSlotOfNumber(-666), -1);
    // 122 is the last number given out, so 123 is the first one past the end.
    EXPECT_EQ(builtinEffectSlotOfNumber(123), -1);
}

TEST(BuiltinEffectTable, RoleSlotsStartOnTheirBasicEffects)
{
    // The order is that of the role slots, counted from ROLE_WATER_EFFECT.
    // EFFECT_SCRIPT_BUMPWO_D_BASIC and its morph form appear twice because two roles start on the
    // same effect, so a walk over the slots meets the same pointer more than once.
    const char* const listed[BUILTIN_ROLE_SLOTS] = {
        "EFFECT_SCRIPT_WATER_BASIC", "EFFECT_SCRIPT_WATER_ONE_BASIC", "EFFECT_SCRIPT_WATER_AMB_BASIC",
        "EFFECT_SCRIPT_WATER_ONE_SOFT_BASIC", "EFFECT_SCRIPT_BUMP2_BASIC", "EFFECT_SCRIPT_BUMPWO_BASIC",
        "EFFECT_SCRIPT_BUMPWO_MORPH_BASIC", "EFFECT_SCRIPT_BUMPWO_A_BASIC", "EFFECT_SCRIPT_BUMPWO_A_MORPH_BASIC",
        "EFFECT_SCRIPT_BUMPWO_D_BASIC", "EFFECT_SCRIPT_BUMPWO_D_BASIC", "EFFECT_SCRIPT_BUMPWO_D_MORPH_BASIC",
        "EFFECT_SCRIPT_BUMPWO_D_MORPH_BASIC", "EFFECT_SCRIPT_BUMP_ENVMAP_BASIC",
        "EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_BASIC", "EFFECT_SCRIPT_MORPH_EMPTY_BASIC", "EFFECT_SCRIPT_MORPH_PLAIN_BASIC",
    };
    // A role target is a slot index into the effect table, not a registry number, so the name is
    // read straight from the row.
    for (int32_t i = 0; i < BUILTIN_ROLE_SLOTS; ++i)
        EXPECT_STREQ(BUILTIN_EFFECT_TABLE[BUILTIN_ROLE_TARGETS[i]].name, listed[i]) << "role " << i;
}

// Takes a scene apart in stages before releasing its memory, since the earlier calls still need
// the context. It doesn't call effectsDeleteBuiltIns itself, so whoever fills the effect slots has
// to empty them first, as the fixture's TearDown does.
struct SceneDeleter {
    void operator()(SceneContext* scene) const
    {
        sceneClear(scene);
        sceneFreeObjects(scene, 1);
        sceneDestroyExtras(scene);
        delete scene;
    }
};
using ScenePtr = std::unique_ptr<SceneContext, SceneDeleter>;

// A scene and what a creation call at a lighting level leaves: the effects of the allowed groups in
// their owned slots (constructed records, as the scene's own), their registry entries, the role slots
// on their basic effects and the saved pointers equal to the slots.
class Registry : public ::testing::Test {
protected:
    void SetUp() override { scene.reset(sceneConstruct(sceneAllocate())); }
    // Runs while the scene is still alive, as the unique_ptr goes only with the fixture. The hook
    // is global and may hold a lambda that counts into a local of the finished test, so it is
    // cleared before another test can call it.
    void TearDown() override
    {
        effectsDeleteBuiltIns(scene.get());
        sceneRenderHooks.effectsBroadcastMultiRadius = nullptr;
    }

    // Levels are cumulative: create(1) makes groups S, B and 1, which is 56 effects. Calling it
    // again on the same scene only fills what is still empty, then redoes the roles and the saved
    // pointers.
    void create(int32_t level)
    {
        SceneContext* s = scene.get();
        for (int32_t slot = 0; slot < BUILTIN_OWNED_SLOTS; ++slot) {
            // A slot counts as taken whatever it holds, a script effect put there by a replacement
            // included. Without this test a second call would overwrite the pointers of the first.
            if (builtinGroupLevel(BUILTIN_EFFECT_TABLE[slot].group) > level || s->builtinEffects[slot])
                continue;
            // Allocated with new and handed to the scene two lines below; from then on
            // effectsDeleteBuiltIns is what frees it.
            EffectBuffer* effect = constructEffectBuffer(new EffectBuffer);
            effect->builtinId = BUILTIN_EFFECT_NUMBERS[slot];
            effectsTakeBuiltIn(s, slot, effect);
            // The registry keeps the address of the slot rather than the effect, so a later
            // replacement is seen through the number without touching this table. The check keeps
            // -666 from being used as an index.
            if (BUILTIN_EFFECT_NUMBERS[slot] >= 0)
                s->builtinEffectRefs[BUILTIN_EFFECT_NUMBERS[slot]] = &s->builtinEffects[slot];
        }
        // Has to follow the loop above, because it copies the pointers found in the owned slots. A
        // role whose target group is above the level gets null: at level 0 that is the case for
        // EFFECT_SCRIPT_WATER_ONE_BASIC, which belongs to group 2.
        for (int32_t i = 0; i < BUILTIN_ROLE_SLOTS; ++i)
            s->builtinEffects[ROLE_WATER_EFFECT + i] = s->builtinEffects[BUILTIN_ROLE_TARGETS[i]];
        // Comes last, since it copies the slots into the saved pointers by way of the registry
        // entries set above. Slots filled after it would not be what a restore brings back.
        effectsRefreshSlotTable(s);
    }

    EffectBuffer*& slot(int32_t number) { return *scene->builtinEffectRefs[number]; }

    // Declared before the script effects and so destroyed after them. TearDown has emptied the
    // slots by then, which leaves the scene with no pointer to an effect that is already gone.
    ScenePtr scene;
    // Script effects, owned by the test as the script-effect table would own them.
    EffectBuffer scriptEffect, otherScriptEffect;
};

TEST_F(Registry, LevelZeroRegistersTheStartAndBaseGroupsOnlyAndARefreshLeavesTheRestAlone)
{
    create(0);
    SceneContext* s = scene.get();
    // Any pointer that no created effect can equal will do. It is written to the saved entries of
    // numbers without a registry entry, so a refresh that touched those would show.
    EffectBuffer* marker = &scriptEffect;
    int registered = 0;
    for (int32_t slot = 0; slot < BUILTIN_OWNED_SLOTS; ++slot) {
        const int32_t n = BUILTIN_EFFECT_NUMBERS[slot];
        // Relies on the enum order, with the start group and the base group first. They are the
        // two that level 0 allows.
        const bool created = BUILTIN_EFFECT_TABLE[slot].group <= BUILTIN_GROUP_B;
        EXPECT_EQ(s->builtinEffects[slot] != nullptr, created) << BUILTIN_EFFECT_TABLE[slot].name;
        if (n < 0)
            continue;
        EXPECT_EQ(s->builtinEffectRefs[n] != nullptr, created) << n;
        if (created) {
            ++registered;
            EXPECT_EQ(s->savedBuiltinEffects[n], s->builtinEffects[slot]);
        } else {
            s->savedBuiltinEffects[n] = marker;
        }
    }
    EXPECT_EQ(registered, 39);  // every base effect; the start group has no numbers
    effectsRefreshSlotTable(s);
    for (int32_t slot = 0; slot < BUILTIN_OWNED_SLOTS; ++slot)
        if (BUILTIN_EFFECT_NUMBERS[slot] >= 0 && BUILTIN_EFFECT_TABLE[slot].group > BUILTIN_GROUP_B) {
            EXPECT_EQ(s->savedBuiltinEffects[BUILTIN_EFFECT_NUMBERS[slot]], marker);
        }
}

TEST_F(Registry, BuildingDesignatesTheScenesOwnSlotsAndLeavesTheLastFiveEntries)
{
    SceneContext* s = scene.get();
    EffectBuffer* kept = nullptr;
    // The numbers in use end at 122, so entry 125 is one of the five that the building has to pass
    // over. A known address there shows whether it was overwritten.
    s->builtinEffectRefs[125] = &kept;
    create(1);
    // A registry pointing elsewhere (as a copied scene's would) is rebuilt onto this scene's slots.
    std::fill(std::begin(s->builtinEffectRefs), std::begin(s->builtinEffectRefs) + 123, &kept);
    // Must replace an entry that is already set, not just fill the empty ones; the line above has
    // just pointed all 123 numbers at a foreign slot.
    effectsBuildSlotRefs(s);
    for (int32_t slot = 0; slot < BUILTIN_OWNED_SLOTS; ++slot) {
        const int32_t n = BUILTIN_EFFECT_NUMBERS[slot];
        if (n < 0)
            continue;
        // Holds for uncreated effects as well. At level 1 the slots of groups 2 and 3 are empty,
        // but their numbers still designate them, and the saved pointer compared below is then
        // null like the slot.
        EXPECT_EQ(s->builtinEffectRefs[n], &s->builtinEffects[slot]) << n;
        EXPECT_EQ(s->savedBuiltinEffects[n], s->builtinEffects[slot]) << n;  // the refresh ran
    }
    EXPECT_EQ(s->builtinEffectRefs[125], &kept);
    // The entry points to a local of this test. It is emptied here because TearDown deletes the
    // set after that local is gone.
    s->builtinEffectRefs[125] = nullptr;
}

TEST_F(Registry, StoringRightAfterARefreshChangesNoSlot)
{
    create(3);
    SceneContext* s = scene.get();
    // The replacement makes the test sharper: with built-ins alone, a store that put the original
    // back into slot 14 would go unnoticed.
    effectsReplaceSlot(s, 14, &scriptEffect);
    effectsRefreshSlotTable(s);
    // Copies the whole slot array, so a change to a role slot or the scene render slot would be
    // noticed too.
    std::vector<EffectBuffer*> before(std::begin(s->builtinEffects), std::end(s->builtinEffects));
    effectsStoreSlotTable(s);
    EXPECT_EQ(std::vector<EffectBuffer*>(std::begin(s->builtinEffects), std::end(s->builtinEffects)), before);
}

TEST_F(Registry, ReplacingAndRestoringNumber14)
{
    create(0);
    SceneContext* s = scene.get();
    int broadcasts = 0;
    // The hook is a plain function pointer, so its lambda can't capture the local count. A static
    // pointer, set anew on each run, gives it a way there.
    static int* counter = nullptr;
    counter = &broadcasts;
    sceneRenderHooks.effectsBroadcastMultiRadius = [](SceneContext*) { ++*counter; };
    EffectBuffer* builtIn = s->builtinEffects[EFFECT_SCRIPT_BUMP];

    // Only the slot changes; the saved pointer of number 14 still holds the built-in. That is
    // where the restore below finds it.
    effectsReplaceSlot(s, 14, &scriptEffect);
    EXPECT_EQ(s->builtinEffects[EFFECT_SCRIPT_BUMP], &scriptEffect);
    EXPECT_EQ(broadcasts, 1);  // the new effect is sent MULTI, Radius and FALLOFF
    effectsRestoreSlot(s, 14);
    EXPECT_EQ(s->builtinEffects[EFFECT_SCRIPT_BUMP], builtIn);

    // A creation call in between makes the replacement the saved pointer: restoring keeps it.
    effectsReplaceSlot(s, 14, &scriptEffect);
    // The loop skips the slot because the script effect occupies it, but the closing refresh still
    // runs and copies that script effect over the saved built-in.
    create(0);
    effectsRestoreSlot(s, 14);
    EXPECT_EQ(s->builtinEffects[EFFECT_SCRIPT_BUMP], &scriptEffect);

    // Forgetting the script effect gives the slot and the saved pointer the built-in back.
    effectsForgetEffect(s, &scriptEffect);
    // At this point neither the slot nor the saved pointer knew the built-in any more. It comes
    // back from the scene's own record of what was created, builtinEffectsCreated.
    EXPECT_EQ(s->builtinEffects[EFFECT_SCRIPT_BUMP], builtIn);
    EXPECT_EQ(s->savedBuiltinEffects[14], builtIn);
}

TEST_F(Registry, NumbersOutsideTheRegistryAndEmptyEntriesChangeNothing)
{
    create(0);
    SceneContext* s = scene.get();
    std::vector<EffectBuffer*> before(std::begin(s->builtinEffects), std::end(s->builtinEffects));
    const int32_t emptyNumber = BUILTIN_EFFECT_NUMBERS[EFFECT_SCRIPT_BUMPWO_ONE];  // level 2, not created
    // Covers both ends and a gap: -1 lies below the table, 123 and 127 are the first and last of
    // the reserved entries, and number 50 is a valid one whose entry is null at level 0.
    for (int32_t ref : {-1, 123, 127, emptyNumber}) {
        effectsReplaceSlot(s, ref, &scriptEffect);
        effectsRestoreSlot(s, ref);
    }
    // A null scene has to be accepted and ignored, even with a valid number and effect.
    effectsReplaceSlot(nullptr, 14, &scriptEffect);
    EXPECT_EQ(std::vector<EffectBuffer*>(std::begin(s->builtinEffects), std::end(s->builtinEffects)), before);
}

TEST_F(Registry, DeletingANeverCreatedSetLeavesEveryTableEmpty)
{
    SceneContext* s = scene.get();
    // Gives the registry non-null entries that designate empty slots, so the deletion has to cope
    // with null effects and still clear the entries themselves.
    effectsBuildSlotRefs(s);
    // Set by hand so that the reset can be seen. A flag left at 1 would make the next creation
    // call take the empty set for a finished one and start no worker.
    s->builtinEffectsComplete = 1;
    effectsDeleteBuiltIns(s);
    EXPECT_TRUE(std::all_of(std::begin(s->builtinEffects), std::end(s->builtinEffects), [](auto* e) { return !e; }));
    EXPECT_TRUE(std::all_of(std::begin(s->builtinEffectRefs), std::end(s->builtinEffectRefs), [](auto* e) { return !e; }));
    EXPECT_TRUE(
        std::all_of(std::begin(s->savedBuiltinEffects), std::end(s->savedBuiltinEffects), [](auto* e) { return !e; }));
    EXPECT_EQ(s->builtinEffectsComplete, 0);
}

// Under the address sanitizer a second free of an aliased effect, a free of a script effect or a
// displaced built-in left behind fails the run.
TEST_F(Registry, DeletionFreesEachCreatedEffectOnceAndNoScriptEffect)
{
    create(3);
    SceneContext* s = scene.get();
    // A precondition for the rest: both roles start on EFFECT_SCRIPT_BUMPWO_D_BASIC, so one effect
    // is reachable from its owned slot and from two role slots. Were they different, the double
    // free would not be tried out.
    ASSERT_EQ(s->builtinEffects[ROLE_LIGHT_PASS_EFFECT_D], s->builtinEffects[ROLE_LIGHT_PASS_EFFECT_D_MIX]);
    // One replacement saved by a creation call (its built-in displaced from every table but the
    // scene's own record), one in force.
    effectsReplaceSlot(s, 14, &scriptEffect);
    // Puts the script effect into the saved pointer of number 14. No role starts on
    // EFFECT_SCRIPT_BUMP, so its built-in is now known to builtinEffectsCreated alone.
    effectsRefreshSlotTable(s);
    // Number 23 is the other case: no refresh follows, so its built-in is still in the saved
    // pointer and in the role slot that starts on EFFECT_SCRIPT_BUMPWO_BASIC.
    effectsReplaceSlot(s, 23, &otherScriptEffect);
    // A mark to read back after the deletion. The script effects are members of the fixture and
    // not heap blocks, so a free of one would be invalid.
    scriptEffect.lastLight = 7;
    effectsDeleteBuiltIns(s);
    EXPECT_EQ(scriptEffect.lastLight, 7);
    EXPECT_TRUE(std::all_of(std::begin(s->builtinEffects), std::end(s->builtinEffects), [](auto* e) { return !e; }));
    EXPECT_TRUE(std::all_of(std::begin(s->builtinEffectsCreated), std::end(s->builtinEffectsCreated),
                            [](auto* e) { return !e; }));
}

TEST_F(Registry, DeletionEmptiesTheSlotsASecondarySceneCopied)
{
    create(1);
    ScenePtr secondary(sceneConstruct(sceneAllocate()));
    SecondaryScene record{};
    record.scene = secondary.get();
    // The deletion is given only the main scene, so this registration is how it can reach the
    // copies held by the secondary one.
    sceneRegisterSecondary(scene.get(), &record);
    // Copies pointers, not effects: both scenes now designate the same records, and the main scene
    // stays their owner.
    sceneShareBuiltinEffects(secondary.get(), scene.get());
    // Gives the secondary scene its own registry and fills its saved pointers, so there is
    // something in that table for the deletion to empty as well.
    effectsBuildSlotRefs(secondary.get());
    secondary->builtinEffects[BUILTIN_SLOT_SCENE_RENDER] = &scriptEffect;  // its own, not shared

    effectsDeleteBuiltIns(scene.get());
    for (int32_t i = 0; i < BUILTIN_EFFECT_SLOTS; ++i)
        if (i != BUILTIN_SLOT_SCENE_RENDER) {
            EXPECT_EQ(secondary->builtinEffects[i], nullptr) << i;
        }
    EXPECT_EQ(secondary->builtinEffects[BUILTIN_SLOT_SCENE_RENDER], &scriptEffect);
    EXPECT_TRUE(std::all_of(std::begin(secondary->savedBuiltinEffects), std::end(secondary->savedBuiltinEffects),
                            [](auto* e) { return !e; }));
    // The secondary scene owns none of them: deleting its set frees nothing.
    effectsDeleteBuiltIns(secondary.get());
    // Deleting its own set empties even the slot that the main scene's deletion had to respect.
    // The script effect in it is dropped, not freed.
    EXPECT_EQ(secondary->builtinEffects[BUILTIN_SLOT_SCENE_RENDER], nullptr);
    // The record is a local, so the list must not keep a node that leads to it when TearDown
    // deletes the main scene's set again.
    listFreeAllNodes(scene->secondaryScenes);  // the record goes with this test
}

// The sampler names a binding left, "Tex=1 Bump=5" in index order.
std::string samplers(const EffectBuffer& e)
{
    std::string out;
    // A null entry is a sampler index without a name. The walk goes upward, so the text doesn't
    // depend on the order in which the names were set.
    for (int32_t k = 0; k < EFFECT_SAMPLER_SLOTS; ++k)
        if (e.samplerNames[k])
            out += (out.empty() ? "" : " ") + std::string(e.samplerNames[k]) + "=" + std::to_string(k);
    return out;
}

TEST(SamplerBinding, EveryKindBindsItsPairs)
{
    // The position is the kind. Kinds 13, 14 and 15 leave the same names as 1, 5 and 8. The index
    // of a name can differ by kind: Env is at 2 in kind 1 but at 6 in kinds 10 and 11, which moves
    // Shd to 7 in kind 11.
    const char* const listed[SAMPLER_BINDING_KINDS] = {
        "Tex=1 Bump=5",
        "Tex=1 Env=2 Bump=5",
        "Tex=1",
        "Keep=3",
        "Tex=1 Bump=5 Shd=6",
        "Tex=1 Env=2 Bump=5 Shd=6",
        "Tex=1 Shd=6",
        "Tex=1 Bump=5 Shd1=6 Shd2=7 Shd3=8 Shd4=9",
        "Tex=1 Env=2 Bump=5 Shd1=6 Shd2=7 Shd3=8 Shd4=9",
        "Tex=1 Shd1=6 Shd2=7 Shd3=8 Shd4=9",
        "Tex=1 Bump=5 Env=6",
        "Tex=1 Bump=5 Env=6 Shd=7",
        "LightTex=1",
        "Tex=1 Env=2 Bump=5",
        "Tex=1 Env=2 Bump=5 Shd=6",
        "Tex=1 Env=2 Bump=5 Shd1=6 Shd2=7 Shd3=8 Shd4=9",
        "Tex=1 Bump=5 Spot=7",
        "Tex=1 Bump=5 Shd=6 Spot=7",
        "Tex=1 Env=2 Bump=5 Spot=7",
        "Tex=1 Env=2 Bump=5 Shd=6 Spot=7",
    };
    for (int32_t kind = 0; kind < SAMPLER_BINDING_KINDS; ++kind) {
        EffectBuffer e;
        devBufferSetSampler(e, "Keep", 3);  // whatever was there before: cleared, except by kind 3
        effectsBindCompiledKind(e, kind);
        EXPECT_EQ(samplers(e), listed[kind]) << "kind " << kind;
        // The effect is a local, but its sampler names are held separately and have to be released
        // before it goes out of scope.
        devBufferFree(e);
    }
    // The alternative bump index, and a kind outside the table left alone.
    EffectBuffer e;
    // Only Bump depends on this argument: it moves from 5 to 14, while Tex stays at 1.
    effectsBindKind(e, 0, BUMP_INDEX_ALTERNATE);
    EXPECT_EQ(samplers(e), "Tex=1 Bump=14");
    // The kinds end at 19, so 20 is the first one outside, and -1 is what the table uses for no
    // binding. Neither may even clear the names, which is why the result of the call above is
    // still expected.
    effectsBindKind(e, 20, BUMP_INDEX);
    effectsBindKind(e, -1, BUMP_INDEX);
    EXPECT_EQ(samplers(e), "Tex=1 Bump=14");
    devBufferFree(e);
}

TEST_F(Registry, BindingTheSetHonoursTheBumpModeAndSkipsKindThree)
{
    create(0);
    SceneContext* s = scene.get();
    EffectBuffer* bump = s->builtinEffects[EFFECT_SCRIPT_BUMP];
    effectsBindCompiledKind(*bump, 0);  // the worker's binding
    EXPECT_EQ(samplers(*bump), "Tex=1 Bump=5");
    // EFFECT_SCRIPT_REF has kind 3. A name set by hand shows that the set's binding neither adds
    // to such an effect nor clears it.
    devBufferSetSampler(*s->builtinEffects[EFFECT_SCRIPT_REF], "Phong", 3);

    // Mode 1 selects the alternative bump index. The earlier Bump=5 has to disappear, not stay
    // next to Bump=14, so the old names are cleared before the new ones are set.
    effectsBindSamplers(s, 1);
    EXPECT_EQ(samplers(*bump), "Tex=1 Bump=14");
    EXPECT_EQ(samplers(*s->builtinEffects[EFFECT_SCRIPT_REF]), "Phong=3");
    EXPECT_EQ(samplers(*s->builtinEffects[EFFECT_SCRIPT_LIGHTMAPS]), "LightTex=1");
    EXPECT_EQ(samplers(*s->builtinEffects[EFFECT_SCRIPT_BUMP2_BASIC]), "Tex=1 Env=2 Bump=14");
    EXPECT_EQ(samplers(*s->builtinEffects[EFFECT_SCRIPT_SHADER_DOF]), "");
    int bound = 0;
    // EFFECT_SCRIPT_REF is left out because its only name is the one set by hand above; counting
    // it would give 33.
    for (int32_t slot = 0; slot < BUILTIN_OWNED_SLOTS; ++slot)
        if (s->builtinEffects[slot] && !samplers(*s->builtinEffects[slot]).empty() && slot != EFFECT_SCRIPT_REF)
            ++bound;
    EXPECT_EQ(bound, 32);  // the 44 of level 0 less the five without a kind and the seven of kind 3

    // A script effect in a registered slot is bound as the built-in whose slot it holds.
    effectsReplaceSlot(s, 14, &scriptEffect);
    // The kind is taken from the table row of the slot, so the script effect needs no kind of its
    // own: slot EFFECT_SCRIPT_BUMP has kind 0. Mode 0 brings the bump index back to 5.
    effectsBindSamplers(s, 0);
    EXPECT_EQ(samplers(scriptEffect), "Tex=1 Bump=5");
    // Works because no refresh has run since the replacement, so the saved pointer is still the
    // built-in. The script effect is out of the slot before its names are released.
    effectsRestoreSlot(s, 14);
    devBufferFree(scriptEffect);
}

TEST_F(Registry, TheShadowMapEffectsGetTheirMapsAndNoBump)
{
    create(3);
    effectsBindSamplers(scene.get(), 0);
    // One row for each of three kinds: 9 with four maps, 2 with the texture alone, and 11, where
    // Env takes index 6 and the shadow map moves up to 7.
    EXPECT_EQ(samplers(*scene->builtinEffects[SHADOWMAPPING4]), "Tex=1 Shd1=6 Shd2=7 Shd3=8 Shd4=9");
    EXPECT_EQ(samplers(*scene->builtinEffects[SHADOWZBUFFER_TREE]), "Tex=1");
    EXPECT_EQ(samplers(*scene->builtinEffects[EFFECT_SCRIPT_WATER_ONE_SOFT_BUMP]), "Tex=1 Bump=5 Env=6 Shd=7");
}

// The installed hooks: creation and deletion for the scene, the registry of a new secondary scene, and the frame
// driver's rebinding of the main scene with its own bump mode.
TEST(BuiltinEffectHooks, InstallHandsTheSetsOperationsToTheScene)
{
    // The three hook tables are global and the install overwrites entries in them. Copies are kept
    // so that later tests in the same process find them as they were.
    const SceneHooks savedScene = sceneHooks;
    const SecondarySceneHooks savedSecondary = secondarySceneHooks;
    const FrameHooks savedFrame = frameHooks;
    renderEffectsInstall();
    EXPECT_EQ(sceneHooks.effectsDeleteBuiltIns, &effectsDeleteBuiltIns);
    EXPECT_EQ(sceneHooks.effectsCreateBuiltIns, &effectsCreateBuiltIns);
    EXPECT_EQ(secondarySceneHooks.effectsBuildSlotRefs, &effectsBuildSlotRefs);
    EffectBuffer bump;
    // The main scene is global too, so the slot and the bump mode are remembered and put back
    // below.
    EffectBuffer* before = mainScene.builtinEffects[EFFECT_SCRIPT_BUMP];
    const int32_t mode = mainScene.bumpSamplerMode;
    mainScene.builtinEffects[EFFECT_SCRIPT_BUMP] = &bump;
    mainScene.bumpSamplerMode = 1;
    // Takes no arguments: the scene and the mode both come from mainScene. The result Bump=14
    // proves that its bumpSamplerMode of 1 was used.
    frameHooks.effectsBindSamplers();
    EXPECT_EQ(samplers(bump), "Tex=1 Bump=14");
    // The slot must let go of the local effect before that goes out of scope, or the global scene
    // would keep a dangling pointer.
    mainScene.builtinEffects[EFFECT_SCRIPT_BUMP] = before;
    mainScene.bumpSamplerMode = mode;
    devBufferFree(bump);
    sceneHooks = savedScene;
    secondarySceneHooks = savedSecondary;
    frameHooks = savedFrame;
}

}  // namespace
