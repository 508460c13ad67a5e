/*
 * Gives a test its own directory tree under the system temp folder and points the global folder
 * paths and the current scene at test-owned state. SetUp saves what it replaces, and TearDown
 * closes the file slots before it restores those globals and deletes the tree. The path helpers go
 * to the disk directly, past the script file slots, so a test can plant raw bytes or check what a
 * built-in wrote. A derived fixture runs this SetUp first and this TearDown last.
 */
#pragma once

// Script files in a test folder of their own: the data, user and temporary folders point into it,
// the main scene is the current scene and carries the embedded files a test adds, and the slot
// table starts as in a fresh process.

#include "runtime_test_support.h"

#include "builtins/runtime/files/file_slots.h"
#include "player/data_folders.h"
#include "scene/objects/object_tables.h"
#include "scene/pack/embedded_files.h"
#include "scene/scene_context.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

class ScriptFiles : public RuntimeScript {
protected:
    void SetUp() override {
        // Process id plus test name keeps test processes running side by side out of each other's
        // files.
        folder = std::filesystem::temp_directory_path() /
                 ("script_files_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "data");
        std::filesystem::create_directories(folder / "user");
        std::filesystem::create_directories(folder / "temp");
        savedFolders = dataFolders;
        setFolder(dataFolders.dataFolder, (folder / "data").string() + "/");
        setFolder(dataFolders.userFolder, (folder / "user").string() + "/");
        setFolder(dataFolders.tempFolder, (folder / "temp").string() + "/");
        previousScene = currentScene;
        currentScene = &mainScene;
        fileSlotsCloseAll();
    }
    void TearDown() override {
        fileSlotsCloseAll();
        sceneClearEmbeddedFiles(mainScene.embeddedFiles);
        currentScene = previousScene;
        dataFolders = savedFolders;
        std::filesystem::remove_all(folder);
        RuntimeScript::TearDown();
    }
    template <size_t N>
    static void setFolder(char (&field)[N], const std::string& text) {
        // Clearing the field first and copying at most N - 1 bytes leaves a terminating zero; a
        // longer path is cut.
        std::memset(field, 0, N);
        std::memcpy(field, text.data(), std::min(text.size(), N - 1));
    }
    std::filesystem::path data(const std::string& name) const { return folder / "data" / name; }
    void writeData(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of the statement, so the bytes can be read back
        // at once.
        std::ofstream(data(name), std::ios::binary) << bytes;
    }
    std::string readData(const std::string& name) const { return readPath(data(name)); }
    // A file that cannot be opened reads as an empty string.
    static std::string readPath(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Goes to mainScene, whichever scene is current.
    void embed(const std::string& path, const std::string& bytes) {
        sceneAddEmbeddedFile(&mainScene, path.c_str(), reinterpret_cast<const uint8_t*>(bytes.data()),
                             int32_t(bytes.size()));
    }

    std::filesystem::path folder;
    DataFolders savedFolders{};
    SceneContext* previousScene = nullptr;
};
