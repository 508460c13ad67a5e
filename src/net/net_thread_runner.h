#pragma once

// The connection thread and what stop needs to wait for it with a bound.

#include <condition_variable>
#include <mutex>
#include <thread>

struct NetConnection;

struct NetThreadRunner {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    // Stop gave up waiting: the thread releases the links itself when it ends.
    bool abandoned = false;
};

// Closes every link socket and frees the link texts; closes the listener when hosting or meshed.
void netReleaseSockets(NetConnection& conn);
// Closes a link's socket (if any) and sets it to 0.
void netCloseLinkSocket(NetConnection& conn, int link);
void netConnectionThread(NetConnection* conn);
