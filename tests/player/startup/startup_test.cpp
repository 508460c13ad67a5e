/*
 * Checks the steps that run before the player has a graphics device: sizes derived from the
 * window, the glow factor, the troubleshooting page, the user and temporary folders, and a refused
 * device. The folder and refusal tests share a fixture that builds a directory tree per test and
 * resets the global dataFolders afterwards. The refusal test also swaps two global function
 * pointers and the working directory, so it has to put all three back before it ends.
 */
#include "device/render_device.h"
#include "device/d3d11/device_d3d11.h"
#include "player/data_folders.h"
#include "player/frame/frame_drive.h"
#include "player/startup/startup_device.h"
#include "player/startup/troubleshooting_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(StartupSizes, WindowSizesGiveTheDeviceAndSurfaceSizes) {
    struct Case {
        int32_t w, h;
        bool lowResolution;
        int32_t width, height;
        float focal;
        int32_t sceneWidth, sceneHeight, surface50045;
    };
    // The first row is the low-resolution case: 1920 x 1080 becomes 1024 wide and 1080 * 1024 /
    // 1920 = 576 high, and the focal value follows the reduced width, 1024 * 0.4 = 409.6. Widths
    // 5026 and 5027 sit on either side of a limit: the scene width is 6144 at the first and drops
    // to 1024 one pixel later. A height of 6144 likewise ends at scene height 1024.
    const Case cases[] = {
        {1920, 1080, true, 1024, 576, 409.60004f, 1536, 1024, 512},
        {3000, 2000, false, 3000, 2000, 3000 * 0.40000004f, 4096, 2048, 1024},
        {5026, 1000, false, 5026, 1000, 5026 * 0.40000004f, 6144, 1024, 1024},
        {5027, 1000, false, 5027, 1000, 5027 * 0.40000004f, 1024, 1024, 1024},
        {1000, 6144, false, 1000, 6144, 1000 * 0.40000004f, 1536, 1024, 512},
        {2048, 1536, false, 2048, 1536, 2048 * 0.40000004f, 2560, 2048, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const StartupSizes s = startupSizes(c.w, c.h, c.lowResolution);
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
        EXPECT_FLOAT_EQ(s.focal, c.focal);
        EXPECT_EQ(s.sceneWidth, c.sceneWidth);
        EXPECT_EQ(s.sceneHeight, c.sceneHeight);
        EXPECT_EQ(s.surface50045, c.surface50045);
    }
}

TEST(StartupSizes, Surface6TakesTheLargerSideForTheWindow) {
    EXPECT_EQ(surface6Side(1920, 1920, 1080), 2560);
    // The height 2880 gives 3072, which beats the 1024 of the width, so the result can come from
    // the shorter window side.
    EXPECT_EQ(surface6Side(5120, 5120, 2880), 3072);  // the width exceeds every step: 1024
    EXPECT_EQ(surface6Side(640, 640, 480), 1024);
}

TEST(GlowFactor, FromTheGlowValueAndDivisor) {
    // 0.005208333 is 4 / 768. Zero and negative values give exactly 0, hence the exact comparisons
    // below.
    EXPECT_FLOAT_EQ(glowFactor(4), 0.005208333f);
    EXPECT_EQ(glowFactor(0), 0.0f);
    EXPECT_EQ(glowFactor(-3), 0.0f);
}

TEST(TroubleshootingPage, EmptyAdapterTextGivesTheGoldenPage) {
    // Binary mode keeps the line endings as stored, because the page is compared byte for byte.
    std::ifstream in(std::string(YUB_TEST_DATA) + "/player/troubleshooting_empty_adapter.html", std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as an empty string; stopping here separates that from a
    // wrong page.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(troubleshootingPageText("", TroubleshootingLinks{}), golden);
}

namespace {

struct UserFoldersTest : ::testing::Test {
    void SetUp() override {
        // The process id and the test name keep parallel runs, and tests within a run, out of one
        // another's folders.
        root = fs::temp_directory_path() /
               ("user_folders_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "data");
        fs::create_directories(root / "tmp");
    }
    void TearDown() override {
        fs::remove_all(root);
        // dataFolders is global and would otherwise go on naming the folders just removed.
        dataFoldersReset();
    }
    void make() { userFoldersMake((root / "data").c_str(), "/nonexistent", (root / "tmp").c_str()); }
    std::string temp() const { return dataFolders.tempFolder; }

    fs::path root;
};

}  // namespace

TEST_F(UserFoldersTest, ASecondStartKeepsBothFoldersAndWhatTheyHold) {
    make();
    EXPECT_EQ(std::string(dataFolders.userFolder), (root / "data" / "YUB").string() + "/");
    EXPECT_EQ(temp(), (root / "tmp" / "YUB").string() + "/");
    std::ofstream(root / "data" / "YUB" / "kept.txt") << "x";
    std::ofstream(root / "tmp" / "YUB" / "kept.txt") << "x";
    ::chmod((root / "tmp" / "YUB").c_str(), 0755);
    // The temporary folder now has mode 0755. This second call has to accept it under the same
    // name, bring it back to 0700 and leave the marker files alone.
    make();
    EXPECT_TRUE(fs::exists(root / "data" / "YUB" / "kept.txt"));
    EXPECT_TRUE(fs::exists(root / "tmp" / "YUB" / "kept.txt"));
    EXPECT_EQ(temp(), (root / "tmp" / "YUB").string() + "/");
    struct stat info {};
    ASSERT_EQ(::stat((root / "tmp" / "YUB").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(UserFoldersTest, AForeignOrLinkedYubIsNotUsed) {
    const fs::path yub = root / "tmp" / "YUB";
    const fs::path elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere);
    const struct {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; both paths
        // arrive as arguments.
        void (*prepare)(const fs::path& yub, const fs::path& elsewhere);
    } cases[] = {
        {"link", [](const fs::path& y, const fs::path& e) { fs::create_directory_symlink(e, y); }},
        {"file", [](const fs::path& y, const fs::path&) { std::ofstream(y) << "x"; }},
        {"foreign", [](const fs::path& y, const fs::path&) {
             fs::create_directory(y);
             // Giving the folder to another user id needs privilege. When that fails the folder is
             // removed, which tells the loop to skip the case.
             if (::chown(y.c_str(), ::getuid() + 1, ::getgid()) != 0) fs::remove(y);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root / "tmp");
        fs::create_directories(root / "tmp");
        c.prepare(yub, elsewhere);
        // symlink_status looks at the entry itself, so the link case counts as present without
        // following the link.
        if (!fs::exists(fs::symlink_status(yub))) continue;  // only root can hand a folder to another user
        make();
        const std::string used = temp();
        // rfind limited to position 0 is a prefix test: the name must begin with "YUB-", and what
        // follows is left open.
        ASSERT_EQ(used.rfind((root / "tmp" / "YUB-").string(), 0), 0u) << used;
        struct stat info {};
        ASSERT_EQ(::lstat(used.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        // The link pointed here, so an empty folder shows that nothing was written through it.
        EXPECT_TRUE(fs::is_empty(elsewhere));
    }
}

namespace {

int opened = 0;
bool recordOpen(const char* path) {
    ++opened;
    return std::string(path) == TROUBLESHOOTING_PAGE_PATH;
}

// Takes the parameters of the device creation function and fails at once, leaving the output
// pointers untouched.
HRESULT refuseDevice(void*, uint32_t, void*, uint32_t, const D3D_FEATURE_LEVEL*, uint32_t, uint32_t,
                     const DXGI_SWAP_CHAIN_DESC*, D3D11SwapChain**, D3D11Device**, D3D_FEATURE_LEVEL*,
                     D3D11DeviceContext**) {
    return DXGI_ERROR_UNSUPPORTED;
}

}  // namespace

// A device that cannot be made: the page is written and opened only when written, and start-up
// reports failure, keeping the window size it computed.
TEST_F(UserFoldersTest, RefusedDeviceWritesThePageAndOpensItOnlyWhenWritten) {
    const fs::path before = fs::current_path();
    const DeviceCreateFn savedCreate = devCreateDeviceFn;
    const OpenFileFn savedOpen = troubleshootingOpenHook;
    devCreateDeviceFn = refuseDevice;
    troubleshootingOpenHook = recordOpen;
    for (bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "writable" : "not writable");
        const fs::path folder = root / (writable ? "a" : "b");
        fs::create_directories(folder);
        // A folder of the page's name cannot be opened for writing.
        if (!writable) fs::create_directories(folder / TROUBLESHOOTING_PAGE_PATH);
        // The page path is relative, so the working directory decides where the page lands.
        fs::current_path(folder);
        opened = 0;
        auto device = std::make_unique<RenderDevice>();
        // The checks in this loop are non-fatal, so a failure still reaches the lines that restore
        // the directory and the hooks.
        EXPECT_FALSE(startupGraphicsDevice(*device));
        EXPECT_EQ(device->created, 0);
        EXPECT_EQ(opened, writable ? 1 : 0);
        EXPECT_EQ(fs::is_regular_file(folder / TROUBLESHOOTING_PAGE_PATH), writable);
        // Leave the folder before TearDown deletes the tree, or the process would be left in a
        // removed directory.
        fs::current_path(before);
    }
    devCreateDeviceFn = savedCreate;
    troubleshootingOpenHook = savedOpen;
}
