#pragma once

// The group protocol on top of a peer connection: joining, ids, names and addresses, data messages,
// a participant leaving and the host role passing to participant 1.

#include "net/net_connection.h"

// A received data message as the delivery hook sees it.
struct NetDelivery {
    const uint8_t* name = nullptr; // the message's 8-byte name field (not always terminated)
    uint8_t payload[NET_MAX_PAYLOAD] = {};
    int32_t length = 0;
    int32_t sender = 0; // the `remoteId` of the link it came in on
};

// Connection events besides the id of a participant that left.
constexpr int32_t NET_EVENT_BECAME_HOST = 666;
constexpr int32_t NET_EVENT_HOST_LEFT = 555;
constexpr int NET_LINK_TABLE_BYTES = 4 + NET_MAX_LINKS * 16 + NET_MAX_LINKS * 4;
constexpr int NET_LEAVE_WAIT_MS = 2000;

// Fills `netProtocolHooks` with the group protocol's handlers and per-pass duties.
void netInstallGroupProtocol();

// Queueing from the owning script's thread.
// `name`: its bytes up to its zero travel, at most 8.
void netQueueSendAll(NetConnection& conn, const void* payload, const uint8_t* name, int length);
void netQueueSendTo(NetConnection& conn, int id, const void* payload, const uint8_t* name, int length);
bool netAnnounceName(NetConnection& conn, const char* name);
void netSendLeaveNotices(NetConnection& conn);

// Appends an event (refused, and the first refusal logged, when 64 are unread).
void netPushEvent(NetConnection& conn, int32_t value);
// Moves up to `max` unread events into `out`, oldest first; answers how many.
int netTakeEvents(NetConnection& conn, int32_t* out, int max);

// True for a dotted IPv4 text that a peer may make this participant connect to: four decimal parts
// 0..255, not 0.0.0.0, not 255.255.255.255 and not multicast (224..239).
bool netIsConnectableAddress(const char* text);
