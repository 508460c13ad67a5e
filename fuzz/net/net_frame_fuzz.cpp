// Arbitrary bytes as the stream a peer sends on a link: written into one end of a socket pair whose
// other end is link 0 of a host record and then of a client record, then read by the poll sweeps and
// dispatched, until the bytes are used up; finally the peer closes and the link fails.
#include "net/net_connection.h"

#include <cstdint>
#include <cstdio>

namespace {

void runLink(const uint8_t* data, size_t size, bool hosting)
{
    SockHandle pair[2];
    if (!sockOpenPair(pair)) {
        return;
    }
    NetConnection conn;
    netResetConnection(conn);
    conn.hosting = hosting ? 1 : 0;
    conn.participantCount = hosting ? 1 : 2;
    std::snprintf(conn.participantAddresses[1], sizeof(conn.participantAddresses[1]), "127.0.0.2");
    conn.links[0].localId = size % 2 == 0 ? 1 : 2;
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
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The whole input must fit in the socket pair's buffer without a reader.
    if (size > 65536) {
        return 0;
    }
    runLink(data, size, true);
    runLink(data, size, false);
    return 0;
}
