// Arbitrary bytes as the stream a peer sends on a link: written into one end of a socket pair whose
// other end is link 0 of a host record and then of a client record, then read by the poll sweeps and
// dispatched into the group protocol's handlers, until the bytes are used up; finally the peer closes
// and the link fails. The input's first byte chooses mesh mode (odd) and the client's id (1 or 2).
// Connects stay on loopback, and every port is ephemeral.
#include "net/net_group.h"

#include <cstdint>
#include <cstdio>

namespace {

bool loopbackOnly(uint32_t address)
{
    uint8_t bytes[4];
    sockAddressBytes(address, bytes);
    return bytes[0] == 127;
}

const bool installed = [] {
    netInstallGroupProtocol();
    netSetConnectFilter(loopbackOnly);
    return true;
}();

void runLink(const uint8_t* data, size_t size, bool hosting)
{
    SockHandle pair[2];
    if (!sockOpenPair(pair)) {
        return;
    }
    const uint8_t mode = size > 0 ? data[0] : 0;
    NetConnection conn;
    netResetConnection(conn);
    netSetMeshMode(conn, mode & 1);
    conn.port = 0;
    conn.listenAddress = sockInetAddr("127.0.0.1");
    conn.sourceAddress = conn.listenAddress;
    conn.reconnectWindowMs = 0; // one attempt: nothing listens at the port a new host would use
    conn.hosting = hosting ? 1 : 0;
    conn.participantCount = hosting ? 1 : 2;
    conn.hasId = !hosting;
    for (NetParticipantName& entry : conn.participantNames) {
        std::snprintf(entry.name, sizeof(entry.name), "UNKNOWN");
    }
    std::snprintf(conn.participantNames[0].name, sizeof(conn.participantNames[0].name), "host");
    // Left empty, participant 1's address is never a target: a host-left notice connects nowhere.
    conn.participantAddresses[1][0] = 0;
    conn.links[0].localId = hosting ? 0 : 1 + ((mode >> 1) & 1);
    conn.ownId = conn.links[0].localId;
    conn.links[0].socket = pair[0];
    conn.linkCount = 1;

    size_t written = 0;
    while (written < size) {
        const int sent = sockSend(pair[1], data + written, int(size - written));
        if (sent <= 0) {
            break;
        }
        written += size_t(sent);
    }
    // Each pass takes at least one frame or keep-alive word while whole ones wait; a pass that takes
    // nothing leaves only a partial frame.
    for (size_t pass = 0; pass < size + 8 && conn.links[0].socket.load(); ++pass) {
        const int before = sockBytesWaiting(pair[0]);
        netPollPhase(conn);
        if (!conn.hosting.load() && netProtocolHooks.clientPass) {
            netProtocolHooks.clientPass(conn);
        }
        netDispatchPhase(conn);
        if (conn.links[0].socket.load() && sockBytesWaiting(pair[0]) == before) {
            break;
        }
    }
    sockClose(pair[1]);
    for (int pass = 0; pass < 16 && conn.links[0].socket.load(); ++pass) {
        netPollPhase(conn);
    }
    netDispatchPhase(conn);
    int32_t events[NET_MAX_LINKS];
    netTakeEvents(conn, events, NET_MAX_LINKS);
    // The record closes what its handlers opened (the link, a listener) when it goes.
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)installed;
    // The whole input must fit in the socket pair's buffer without a reader.
    if (size > 65536) {
        return 0;
    }
    runLink(data, size, true);
    runLink(data, size, false);
    return 0;
}
