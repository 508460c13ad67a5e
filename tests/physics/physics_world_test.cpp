/*
 * Follows a world record through its life: the values it is created with, what the two clearing
 * calls keep or drop, what destroying it releases, and how the setters treat unusable numbers. The
 * cases read the record's fields directly after each call. Each case creates a world of its own,
 * so no setting carries over from one to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "physics/bodies/physics_bodies.h"
#include "physics_test_bodies.h"

TEST(PhysicsWorld, ConstructorValues)
{
    WorldPtr w = makeWorld();
    EXPECT_EQ(w->contactReporting, 0);
    EXPECT_EQ(w->sphereTreeDepth, 3);
    EXPECT_EQ(w->modeValue, 1);
    // The sum stands for four separate counts, so a failure here does not tell which of them is
    // off.
    EXPECT_EQ(w->bodyCount + w->planeCount + w->staticMeshCount + w->constraintChainCount, 0);
    EXPECT_EQ(w->contactReports.count, 0);
    EXPECT_EQ(w->contactReports.cursorIndex, -1);
    // This and the other high indices below look far into the arrays, so that setup reaching only
    // the first entries would be noticed.
    EXPECT_EQ(w->threadContacts[31].cursorIndex, -1);
    EXPECT_EQ(w->staticParticleHits[127].subSteps, 1);
    EXPECT_FLOAT_EQ(w->gravity, 9.81f);
    EXPECT_EQ(w->timeValue, 1.0f);
    EXPECT_EQ(w->iterations, 10);
    EXPECT_EQ(w->timeScaling, 1);
    EXPECT_EQ(w->timeScale, 16.0f);
    EXPECT_EQ(w->workerCount, -1);
    EXPECT_EQ(w->fluidTemp, 25.0f);
    EXPECT_EQ(w->fluidDist, 5.0f);
    EXPECT_EQ(w->topLevel, 0.0f);
    EXPECT_EQ(w->interactionStep, -1.0f);
    EXPECT_EQ(w->interactionSat, 1000000.0f);
    EXPECT_FLOAT_EQ(w->viscosityV, 0.999f);
    EXPECT_EQ(w->interactionIter, 4);
    // Only the product of the three grid sizes is fixed here, not the size along each axis.
    EXPECT_EQ(w->gridX * w->gridY * w->gridZ, 8000);
    EXPECT_EQ(w->stepDone, 1);
    EXPECT_EQ(w->delivered, 1);
    EXPECT_EQ(w->sphRadius, 0.0f);
    EXPECT_EQ(w->sphForceKernel, 0.0f);
    EXPECT_EQ(w->sphDensity, 1.0f);
    EXPECT_EQ(w->particlePassPhase, -1);
    EXPECT_EQ(w->particles, nullptr);
    EXPECT_EQ(w->pairCandidates[1023][1023], 0);
    EXPECT_EQ(w->pairHandled[512][7].load(), 0);
}

TEST(PhysicsWorld, ClearingKeepsSettingsAndParticles)
{
    WorldPtr w = makeWorld();
    BodySet set;
    physicsSetWorldGravity(w.get(), 4.0f);
    physicsSetWorldTimeValue(w.get(), 0.5f);
    physicsSetWorldIterations(w.get(), 3);
    physicsAddBodyToWorld(w.get(), &set.sphere({0, 0, 0}, 1));
    physicsAddPlane(w.get(), 0, -1, 0, 0, 0.3f, 0.3f);
    // The block comes from malloc, so the call that drops the particles has to release it with
    // free. The count set below is just a value to look for afterwards; the block is not sized
    // from it.
    w->particles = static_cast<PhysicsParticle*>(std::malloc(64));
    w->particleCount = 2;

    physicsClearWorld(w.get());
    // A cleared world is not identical to a new one: topLevel starts at 0 but is -100000 after
    // clearing.
    EXPECT_EQ(w->topLevel, -100000.0f);
    EXPECT_EQ(w->bodyCount, 0);
    EXPECT_EQ(w->planeCount, 0);
    EXPECT_EQ(w->gravity, 4.0f);
    EXPECT_EQ(w->timeValue, 0.5f);
    EXPECT_EQ(w->iterations, 3);
    EXPECT_NE(w->particles, nullptr);
    EXPECT_EQ(w->particleCount, 2);

    // This runs on a world that is already cleared, so the particle block and its count are all
    // that is left to drop.
    physicsClearWorldAndParticles(w.get());
    EXPECT_EQ(w->particles, nullptr);
    EXPECT_EQ(w->particleCount, 0);
}

// Run under LeakSanitizer: both flag values leave nothing behind.
TEST(PhysicsWorld, DestroyFreesOwnedBlocksAndTheRecordOnlyWithFlagOne)
{
    for (int32_t flags : {0, 1}) {
        PhysicsWorld* w = physicsCreateWorld();
        // Something is put into each kind of owned storage first, since an empty world would give
        // the leak check nothing to find.
        listAppend(w->contactReports, PhysicsContactReport{});
        listAppend(w->threadContactReports[3], PhysicsContactReport{});
        physicsAppendContact(w->threadContacts[5]) = PhysicsContact{};
        // One list per grid cell, 8000 with the starting sizes. The array comes from new[], so it
        // has to be released with delete[].
        w->particleGrid = new LinkedList<int32_t>[size_t(w->gridX * w->gridY * w->gridZ)];
        intListAppend(w->particleGrid[17], 4);
        PhysicsWorld* kept = physicsDestroyWorld(w, flags);
        if (flags == 0) {
            ASSERT_EQ(kept, w);
            EXPECT_EQ(w->contactReports.count, 0);
            EXPECT_EQ(w->particleGrid, nullptr);
            delete w; // the record's own storage stayed
        } else {
            // With flag 1 the record itself is gone, so only the returned pointer may be looked
            // at, not w.
            EXPECT_EQ(kept, nullptr);
        }
    }
}

TEST(PhysicsWorld, SettersRefuseValuesThatAreNotFinite)
{
    WorldPtr w = makeWorld();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    physicsSetWorldGravity(w.get(), nan);
    physicsSetWorldTimeValue(w.get(), inf);
    physicsSetWorldTimeScale(w.get(), -inf);
    EXPECT_FLOAT_EQ(w->gravity, 9.81f);
    EXPECT_EQ(w->timeValue, 1.0f);
    EXPECT_EQ(w->timeScale, 16.0f);

    physicsEnableWorldContactRecording(w.get());
    physicsDisableWorldTimeScaling(w.get());
    // The mode is set to 5 by hand so that its return to 1 can be told from a value that was never
    // touched.
    w->modeValue = 5;
    physicsInitWorldModeFlags(w.get());
    EXPECT_EQ(w->contactReporting, 1);
    EXPECT_EQ(w->timeScaling, 0);
    EXPECT_EQ(w->modeValue, 1);
}
