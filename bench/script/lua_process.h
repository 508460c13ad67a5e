// Runs a Lua 5.4 program as a whole `lua5.4` process (the Debian interpreter), or under `luajit`,
// for the benchmarks that compare the script tiers with them.

#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

extern char** environ;

namespace lua_bench {

// Where an interpreter of that name is, or empty.
inline std::string interpreterPath(const char* name)
{
    for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
        const std::string path = std::string(dir) + name;
        if (access(path.c_str(), X_OK) == 0) {
            return path;
        }
    }
    return {};
}

// Where the lua5.4 interpreter is, or empty.
inline std::string luaPath()
{
    return interpreterPath("lua5.4");
}

// A Lua program written to a file of its own for as long as the object lives.
class LuaProgramFile {
public:
    LuaProgramFile(const char* name, const char* text)
        : path_("/tmp/yub_lua_bench_" + std::to_string(getpid()) + "_" + name + ".lua")
    {
        std::ofstream(path_) << text;
    }
    ~LuaProgramFile() { std::remove(path_.c_str()); }
    LuaProgramFile(const LuaProgramFile&) = delete;
    LuaProgramFile& operator=(const LuaProgramFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Runs `lua file` with its output thrown away; the wall time in seconds, negative when it failed.
// `processorSeconds`, when given, receives the process's user and system time.
inline double runLuaProcess(const std::string& lua, const std::string& file, double* processorSeconds = nullptr)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(lua.c_str()), const_cast<char*>(file.c_str()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    rusage usage{};
    const bool ok = posix_spawn(&pid, lua.c_str(), &actions, nullptr, argv, environ) == 0 &&
                    wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    if (processorSeconds != nullptr) {
        const auto of = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
        *processorSeconds = of(usage.ru_utime) + of(usage.ru_stime);
    }
    return ok ? seconds : -1.0;
}

}  // namespace lua_bench
