// The stand-in's messages, the call log and the process-wide settings.

#include <atomic>
#include <cstdio>

#include "platform/d3d12/d3d12_objects.h"

namespace {

struct Sink {
    D3D12MessageSink sink;
    void* user;
};

std::mutex sinkLock;
Sink currentSink{nullptr, nullptr};

}  // namespace

void D3D12CallLog::add(std::string line) {
    std::lock_guard<std::mutex> hold(lock_);
    lines_.push_back(std::move(line));
}

std::vector<std::string> D3D12CallLog::lines() const {
    std::lock_guard<std::mutex> hold(lock_);
    // The copy is made while the lock is held, so the caller can walk it while other threads add
    // or clear.
    return lines_;
}

void D3D12CallLog::clear() {
    std::lock_guard<std::mutex> hold(lock_);
    lines_.clear();
}

void d3d12SetMessageSink(D3D12MessageSink sink, void* user) {
    std::lock_guard<std::mutex> hold(sinkLock);
    // Both change under one lock, so a report never pairs one sink with another's user pointer.
    currentSink = {sink, user};
}

void d3d12Report(const std::string& message) {
    Sink sink;
    {
        std::lock_guard<std::mutex> hold(sinkLock);
        // Copied out so the callback runs unlocked: a sink that reports or sets a sink itself
        // would otherwise deadlock. A replaced sink may therefore still receive a report already
        // under way.
        sink = currentSink;
    }
    if (sink.sink) {
        // The text belongs to the caller's string, so a sink that keeps it must copy it.
        sink.sink(sink.user, message.c_str());
    } else {
        std::fprintf(stderr, "d3d12: %s\n", message.c_str());
    }
}
