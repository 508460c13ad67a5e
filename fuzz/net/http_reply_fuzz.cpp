// Arbitrary bytes as what an HTTP server answers: first as a download reply handed over in receives
// whose size the input's first two bytes choose, then as a query reply parsed into a 256-byte text
// variable, row by row and by key, with a row width the third byte chooses.
#include "net/net_http.h"
#include "net/net_reply_target.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Reply {
    const uint8_t* data;
    size_t size;
    size_t at;
    int chunk;
};

int receiveChunk(void* context, uint8_t* into, int length)
{
    Reply& reply = *static_cast<Reply*>(context);
    const size_t n = std::min({reply.size - reply.at, size_t(length), size_t(reply.chunk)});
    std::memcpy(into, reply.data + reply.at, n);
    reply.at += n;
    return int(n);
}

void check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "http_reply_fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reply reply{data, size, 0, 1 + (size >= 2 ? (data[0] | data[1] << 8) : 0)};
    int32_t length = -7;
    uint8_t* body = netReceiveDownload(receiveChunk, &reply, &length);
    check((body != nullptr) == (length >= 0), "result and size disagree");
    check(length <= int32_t(size), "a body longer than the reply");
    std::free(body);

    static char rows[256];
    NetReplyTarget target("rows", rows, int32_t(sizeof(rows)));

    char* buffer = netReplyBuffer();
    std::memset(buffer, 0, NET_HTTP_BLOCK);
    std::memcpy(buffer, data, std::min<size_t>(size, NET_HTTP_BLOCK - 1));
    const int32_t w = size >= 3 ? int32_t(data[2]) - 8 : 16;
    const int32_t found = netParseReplyLines(NET_PARTY_MARKER, "rows", w);
    check(found >= 0 && (w < 1 || int64_t(found) * w <= int64_t(sizeof(rows))), "rows outside the variable");
    check(std::strlen(netPublicAddress()) < NET_PUBLIC_ADDRESS_SIZE, "public address");
    netParseReplyByKey("HTTP/1.0 200 OK", "rows", w);
    return 0;
}
