// Project load in high-quality mode builds the merged geometry, then the emittance.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/data_folders.h"
#include "player/frame/frame_drive.h"
#include "player/frame/scene_objects.h"
#include "player/load/high_quality_steps.h"
#include "player/load/project_load.h"
#include "player/load/project_texts.h"

namespace {

// The hook lambdas capture nothing, so they reach the shared list through this function.
std::vector<std::string>& calls()
{
    static std::vector<std::string> c;
    return c;
}

TEST(HighQualitySteps, ProjectLoadRunsMergedGeometryThenEmittanceOnlyInHighQuality)
{
    // There is no fixture here, so the test saves the globals it replaces and puts them back at
    // its end.
    const HighQualityHooks savedHooks = highQualityHooks;
    const ProjectFileReader savedReader = projectFileReader;
    const int32_t savedSuper = *sceneObjects.highQualityMode;
    highQualityHooks.buildMergedGeometry = [] { calls().push_back("merged"); };
    highQualityHooks.buildEmittance = [] { calls().push_back("emittance"); };
    // Reports success with empty texts, so the named project file need not exist.
    projectFileReader = [](const char*, MainSceneTexts* texts, std::string*) {
        *texts = MainSceneTexts{};
        return true;
    };
    for (int32_t mode : {1, 0}) {
        // Without this, the pass with mode 0 would still see the two calls of the pass before. The
        // checks are EXPECTs, so a mismatch does not skip the restoring lines.
        calls().clear();
        *sceneObjects.highQualityMode = mode;
        EXPECT_TRUE(projectLoad("high_quality.yub", 0));
        EXPECT_EQ(calls(), mode == 1 ? (std::vector<std::string>{"merged", "emittance"}) : std::vector<std::string>{});
    }
    *sceneObjects.highQualityMode = savedSuper;
    projectFileReader = savedReader;
    highQualityHooks = savedHooks;
    mainSceneTexts = MainSceneTexts{};
    dataFoldersReset();
}

}  // namespace
