#include "scene_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

// Plays the packs SCENE_PROBE names (options separated by ';') and keeps their frames: a look at a
// scene by eye. Without SCENE_PROBE it does nothing.
TEST(SceneProbe, Frames) {
    const char* probe = std::getenv("SCENE_PROBE");
    if (probe == nullptr) GTEST_SKIP();
    std::stringstream list(probe);
    std::string options;
    for (int n = 0; std::getline(list, options, ';'); ++n) {
        std::string log;
        const Frame f = playScene(options, &log);
        EXPECT_FALSE(f.empty()) << options << ": " << log;
        keepFrame(f, "probe" + std::to_string(n));
    }
}
