/*
 * Keeps doubly linked FIFO queues of heap-allocated messages and fills in a message's payload and
 * name. A message enters at the tail through netQueueAppend and is then filled in place. Single
 * removals go through unlink, which repairs the links, the cursor and the count before it frees
 * the node.
 */
#include "net/net_message.h"

#include <cstring>

NetQueue::~NetQueue()
{
    netQueueClear(*this);
}

NetMessage* netQueueAppend(NetQueue& queue)
{
    NetMessage* message = new NetMessage;
    message->previous = queue.last;
    if (queue.last) {
        queue.last->next = message;
    } else {
        queue.first = message;
    }
    queue.last = message;
    ++queue.count;
    return message;
}

bool netMessageSetPayload(NetMessage& message, const void* data, int length)
{
    // Zero length with null data is accepted and empties the payload. The upper bound of 8192 also
    // keeps the int16_t cast below lossless.
    if (length < 0 || length > NET_MAX_PAYLOAD || (length > 0 && !data)) {
        return false;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    message.payload.assign(bytes, bytes + length);
    message.length = int16_t(length);
    return true;
}

void netMessageSetName(NetMessage& message, const uint8_t* name, int size)
{
    std::memset(message.name, 0, sizeof(message.name));
    if (name && size > 0) {
        std::memcpy(message.name, name, size < NET_NAME_BYTES ? size_t(size) : size_t(NET_NAME_BYTES));
    }
}

namespace {

// The message must be in this queue: a node without neighbours is taken to be an end, so a foreign
// one would overwrite first or last.
void unlink(NetQueue& queue, NetMessage* message)
{
    if (message->previous) {
        message->previous->next = message->next;
    } else {
        queue.first = message->next;
    }
    if (message->next) {
        message->next->previous = message->previous;
    } else {
        queue.last = message->previous;
    }
    // The cursor already stands on the follower (null at the tail), so a scan that removes must
    // not advance again.
    if (queue.cursor == message) {
        queue.cursor = message->next;
    }
    --queue.count;
    delete message;
}

} // namespace

void netQueuePopFront(NetQueue& queue)
{
    if (queue.first) {
        unlink(queue, queue.first);
    }
}

void netQueueRemoveCurrent(NetQueue& queue)
{
    if (queue.cursor) {
        unlink(queue, queue.cursor);
    }
}

bool netQueueRemove(NetQueue& queue, NetMessage* message)
{
    // The argument is only compared, so null or a foreign pointer just gives false.
    for (NetMessage* scan = queue.first; scan; scan = scan->next) {
        if (scan == message) {
            unlink(queue, scan);
            return true;
        }
    }
    return false;
}

void netQueueClear(NetQueue& queue)
{
    NetMessage* message = queue.first;
    while (message) {
        NetMessage* following = message->next;
        delete message;
        message = following;
    }
    queue.first = queue.last = queue.cursor = nullptr;
    queue.count = 0;
}

void netRequeueHead(NetQueue& queue)
{
    NetMessage* head = queue.first;
    // Past this guard head->next is not null, which the relinking relies on: A, B, C becomes B, C,
    // A.
    if (!head || head == queue.last) {
        return;
    }
    queue.first = head->next;
    queue.first->previous = nullptr;
    head->next = nullptr;
    head->previous = queue.last;
    queue.last->next = head;
    queue.last = head;
}
