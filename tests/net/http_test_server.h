#pragma once

// A one-connection HTTP server and an unserved listener on 127.0.0.1 (ephemeral ports, set as the
// HTTP port), for the tests of the HTTP layer and of the web built-ins.

#include "net/net_http.h"
#include "net_test_support.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Serves one connection on 127.0.0.1 (ephemeral port): reads the request up to its blank line, then
// sends `chunks` one send each (`gapMs` apart), unless told to stay silent until released.
class HttpServer {
public:
    explicit HttpServer(std::vector<std::string> chunks, bool silent = false, int gapMs = 0)
        : chunks_(std::move(chunks)), silent_(silent), gapMs_(gapMs)
    {
        listener_ = sockOpenTcp();
        SockAddress address;
        address.address = loopback(1);
        if (!sockBind(listener_, address) || !sockListen(listener_, 4) || !sockBoundAddress(listener_, &address)) {
            ADD_FAILURE() << "no listener";
            return;
        }
        port = sockNtohs(address.port);
        netSetHttpPort(port);
        thread_ = std::thread([this] { serve(); });
    }
    ~HttpServer()
    {
        release();
        sockShutdown(listener_); // wakes an accept that nobody answered
        if (thread_.joinable()) {
            thread_.join();
        }
        sockClose(listener_);
    }
    void release()
    {
        std::lock_guard<std::mutex> hold(lock_);
        released_ = true;
        changed_.notify_all();
    }
    std::string request()
    {
        if (thread_.joinable()) {
            thread_.join();
        }
        return request_;
    }

    int port = 0;

private:
    void serve()
    {
        const SockHandle client = sockAccept(listener_, nullptr);
        if (!client) {
            return;
        }
        char buffer[1024];
        while (request_.find("\r\n\r\n") == std::string::npos && request_.size() < 4096) {
            if (!sockWaitReadable(client, WAIT_MS)) {
                break;
            }
            const int got = sockReceive(client, buffer, sizeof(buffer));
            if (got <= 0) {
                break;
            }
            request_.append(buffer, size_t(got));
        }
        if (silent_) {
            std::unique_lock<std::mutex> hold(lock_);
            changed_.wait(hold, [this] { return released_; });
        }
        for (const std::string& chunk : chunks_) {
            if (sockSend(client, chunk.data(), int(chunk.size())) != int(chunk.size())) {
                break;
            }
            // A client that has gone ends the trickle.
            if (gapMs_ > 0 && sockWaitReadable(client, gapMs_)) {
                break;
            }
        }
        sockClose(client);
    }

    std::vector<std::string> chunks_;
    bool silent_;
    int gapMs_;
    SockHandle listener_ = 0;
    std::thread thread_;
    std::string request_;
    std::mutex lock_;
    std::condition_variable changed_;
    bool released_ = false;
};

// A listener that nobody serves: after a refused request, no connection may be waiting on it.
class IdlePort {
public:
    IdlePort()
    {
        listener_ = sockOpenTcp();
        SockAddress address;
        address.address = loopback(1);
        EXPECT_TRUE(sockBind(listener_, address) && sockListen(listener_, 4) && sockBoundAddress(listener_, &address));
        sockSetNonBlocking(listener_, true);
        netSetHttpPort(sockNtohs(address.port));
    }
    ~IdlePort() { sockClose(listener_); }
    bool reached()
    {
        const SockHandle client = sockAccept(listener_, nullptr);
        sockClose(client);
        return client != 0;
    }

private:
    SockHandle listener_ = 0;
};
