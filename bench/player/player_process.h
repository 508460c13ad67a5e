#pragma once

// One run of a player program (or the reference program) as a child process, timed by the lines
// of the start-up trace (YUB_STARTUP_TRACE) it writes to standard error.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

inline constexpr const char* TRACE_FIRST_FRAME = "startup: first frame presented";
inline constexpr const char* TRACE_OPEN_DONE = "startup: OPEN()";
inline constexpr const char* TRACE_FRAMES_ENDED = "startup: frames ended";

struct PlayerRun {
    double firstFrameSeconds = -1.0;  // from the start to the first presented frame
    double framesSeconds = -1.0;      // from `framesFrom`'s line to the frames' end
    double peakMegabytes = 0.0;
    double processorSeconds = 0.0;    // user and system time of the whole run, all its threads
    bool ok = false;
};

// The environment of the timed players: headless unless told otherwise, the start-up trace on (its
// lines time the runs), and a cache folder of the benchmark's own at `cacheHome`, so that after one
// untimed start every timed start finds its compiled programs kept (the user's own cache is left
// alone).
inline void preparePlayerRuns(const std::string& cacheHome) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("YUB_STARTUP_TRACE", "1", 1);
    mkdir(cacheHome.c_str(), 0700);
    setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
    unsetenv("YUB_SHADER_CACHE");
}

// Starts `args` in `folder` with its standard error read here; stops it at the first frame when
// `stopAtFirstFrame`, else waits for its end (which must be status 0).
inline PlayerRun runPlayerProcess(const std::vector<std::string>& args, const char* folder, const char* framesFrom,
                                  bool stopAtFirstFrame) {
    using Clock = std::chrono::steady_clock;
    PlayerRun run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (folder) posix_spawn_file_actions_addchdir_np(&actions, folder);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return run;
    }
    std::FILE* err = fdopen(pipeEnds[0], "r");
    Clock::time_point framesStart{};
    bool framesStarted = false;
    char line[1024];
    while (err && std::fgets(line, sizeof line, err)) {
        const Clock::time_point now = Clock::now();
        if (run.firstFrameSeconds < 0 && std::strstr(line, TRACE_FIRST_FRAME)) {
            run.firstFrameSeconds = std::chrono::duration<double>(now - start).count();
            if (stopAtFirstFrame) {
                kill(pid, SIGTERM);
                break;
            }
        }
        if (!framesStarted && std::strstr(line, framesFrom)) {
            framesStart = now;
            framesStarted = true;
        }
        if (framesStarted && run.framesSeconds < 0 && std::strstr(line, TRACE_FRAMES_ENDED))
            run.framesSeconds = std::chrono::duration<double>(now - framesStart).count();
    }
    if (err) std::fclose(err);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.peakMegabytes = double(usage.ru_maxrss) / 1024.0;
    run.processorSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    run.ok = run.firstFrameSeconds >= 0 && (stopAtFirstFrame || (run.framesSeconds >= 0 && WIFEXITED(status) &&
                                                                 WEXITSTATUS(status) == 0));
    return run;
}
