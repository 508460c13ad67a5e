#pragma once

// One message of a peer connection and the FIFO queues that hold them. A queue owns its messages:
// removing one frees it.

#include <cstdint>
#include <vector>

constexpr int NET_MAX_PAYLOAD = 8192;
constexpr int NET_FRAME_HEADER = 12;
constexpr int NET_NAME_BYTES = 8;

struct NetMessage {
    int16_t link = 0;   // send queue: the link it goes out on; receive queue: the link it came in on
    int16_t length = 0; // payload bytes, 0..NET_MAX_PAYLOAD
    int16_t type = 0;
    uint8_t name[NET_NAME_BYTES] = {}; // the frame's name field, unchanged (not always terminated)
    std::vector<uint8_t> payload;      // `length` bytes
    NetMessage* next = nullptr;
    NetMessage* previous = nullptr;
};

struct NetQueue {
    NetMessage* first = nullptr;
    NetMessage* last = nullptr;
    NetMessage* cursor = nullptr; // the message the current scan examines
    int32_t count = 0;

    NetQueue() = default;
    NetQueue(const NetQueue&) = delete;
    NetQueue& operator=(const NetQueue&) = delete;
    ~NetQueue();
};

// A new empty message at the tail; the caller fills it.
NetMessage* netQueueAppend(NetQueue& queue);
// Copies up to NET_MAX_PAYLOAD bytes into a message and sets its length; false (nothing changed)
// for a longer or negative length.
bool netMessageSetPayload(NetMessage& message, const void* data, int length);
// Copies the first 8 bytes of a name field (a shorter name is padded with zeros).
void netMessageSetName(NetMessage& message, const uint8_t* name, int size);
void netQueuePopFront(NetQueue& queue);
// Frees the message under the cursor and leaves the cursor on the one that followed it.
void netQueueRemoveCurrent(NetQueue& queue);
// Frees `message`, found by identity; false when the queue does not hold it.
bool netQueueRemove(NetQueue& queue, NetMessage* message);
void netQueueClear(NetQueue& queue);
// Moves the first message to the back (a message its handler did not consume yet).
void netRequeueHead(NetQueue& queue);
