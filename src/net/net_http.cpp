// HTTP/1.0 downloads and queries, the reply's line parsing and the party service's requests.
#include "net/net_http.h"

#include "net/net_connection.h"
#include "script/compile/name_lookups.h"
#include "script/current_function.h"
#include "script/run/run_stop.h"
#include "script/script_records.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Sends GET requests, each over its own TCP connection, and treats the replies in two ways. A
// download goes from netHttpRequestText through connectTo and sendWhole to netReceiveDownload,
// which returns the body as a heap block. A query ends in netHttpSendRequest, which leaves the
// first piece of the reply in replyBuffer; the two line parsers later copy rows from there into a
// script variable, so they must run before the next query overwrites it. Party requests are
// queries whose text comes from netPartyQuery. Apart from the atomic port, the reply, public
// address and party host are plain process-wide state that callers must not use concurrently.
constexpr int LINE_SIZE = 1024;
constexpr int QUERY_SIZE = 1024;
// One more than the character limit, for the closing zero: 511 characters need 512 bytes.
constexpr int REQUEST_SIZE = NET_HTTP_REQUEST_LIMIT + 1;
constexpr char CONTENT_LENGTH[] = "Content-Length: ";
// sizeof counts the closing zero, which a reply does not hold after the field name, so it is taken
// off; 16 characters remain to compare.
constexpr int CONTENT_LENGTH_CHARS = sizeof(CONTENT_LENGTH) - 1;

std::atomic<int> httpPort{80};
char replyBuffer[NET_HTTP_BLOCK];
char publicAddress[NET_PUBLIC_ADDRESS_SIZE];
std::string partyHost;

// A request part may not reshape the request: no spaces, controls or line breaks.
bool safePart(const char* text)
{
    if (!text) {
        return false;
    }
    // Read as unsigned, so that bytes from 0x80 up pass; as signed characters they would be
    // negative and fall under the 0x20 test.
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        if (*c <= 0x20 || *c == 0x7F) {
            return false;
        }
    }
    return true;
}

// A connected TCP socket to host at the HTTP port, or 0.
SockHandle connectTo(const char* host)
{
    SockAddress address;
    // Both refusals come before a socket is opened, so they have nothing to close.
    if (!netResolveAddress(host, netHttpPort(), &address) || !netConnectAllowed(address.address)) {
        return 0;
    }
    const SockHandle socket = sockOpenTcp();
    if (socket && !sockConnect(socket, address, NET_CONNECT_TIMEOUT_MS)) {
        sockClose(socket);
        return 0;
    }
    return socket;
}

bool sendWhole(SockHandle socket, const char* request)
{
    const int length = int(std::strlen(request));
    // A partial send counts as failure, since the server would wait for the rest of the request.
    return sockSend(socket, request, length) == length;
}

// Each receive waits at most NET_HTTP_RECEIVE_WAIT_MS for the server, looking at the run's stop
// request every NET_HTTP_STOP_CHECK_MS meanwhile (a server that trickles cannot hold the run).
int receiveFromSocket(void* context, uint8_t* into, int length)
{
    const SockHandle socket = *static_cast<SockHandle*>(context);
    // The deadline belongs to this one call; the next receive starts a new one. The steady clock
    // keeps a change of the system time from stretching or cutting the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(NET_HTTP_RECEIVE_WAIT_MS);
    for (;;) {
        if (scriptStopRequested()) {
            return NET_RECEIVE_STOPPED;
        }
        if (sockWaitReadable(socket, NET_HTTP_STOP_CHECK_MS)) {
            return sockReceive(socket, into, length);
        }
        // Looked at only after a wait, so data that is already there is received whatever the
        // clock says. A timeout gives -1, which callers keep apart from NET_RECEIVE_STOPPED.
        if (std::chrono::steady_clock::now() >= deadline) {
            return -1;
        }
    }
}

// The position just past the header's blank line, or -1.
int64_t bodyStart(const uint8_t* bytes, size_t length)
{
    // Looks for a line feed followed by another, with or without a carriage return between. In
    // "A\r\n\r\nB" the match is at index 2 and the result is 5, the index of B. A result equal to
    // `length` is possible and means that no body byte has arrived yet.
    for (size_t i = 0; i + 1 < length; ++i) {
        if (bytes[i] != '\n') {
            continue;
        }
        if (bytes[i + 1] == '\n') {
            return int64_t(i + 2);
        }
        if (bytes[i + 1] == '\r' && i + 2 < length && bytes[i + 2] == '\n') {
            return int64_t(i + 3);
        }
    }
    return -1;
}

bool lineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// The line of `text` at `pos` into `line` (cut to LINE_SIZE - 1 characters), past it and the run of
// line breaks that follows; false at the end of the text.
bool nextLine(const char* text, size_t length, size_t& pos, char* line)
{
    if (pos >= length) {
        return false;
    }
    // The text ends with a zero at `length`, so the scan stops there at the latest.
    const size_t end = pos + std::strcspn(text + pos, "\r\n");
    // Only the copy is cut; `pos` still moves past the whole line, so the tail of a long line does
    // not come back as a line of its own.
    const size_t n = std::min<size_t>(end - pos, LINE_SIZE - 1);
    std::memcpy(line, text + pos, n);
    line[n] = 0;
    size_t next = end;
    // Swallowing the whole run means blank lines between texts are not reported: "a\r\n\r\nb"
    // gives a, then b.
    while (next < length && lineBreak(text[next])) {
        ++next;
    }
    pos = next;
    return true;
}

// Row `row` of width w into the variable's text; false when it does not fit there.
bool storeRow(ScriptVariable* variable, int32_t row, int32_t w, const char* line)
{
    if (w < 1 || variable->kind != VAR_TEXT) {
        return false;
    }
    // Computed in 64 bits because the product can pass the int32 range: row 60000 of width 50000
    // starts at 3000000000.
    const int64_t offset = int64_t(row) * w;
    // The first and last byte of the full row must be writable, even when the line is shorter, so
    // a row is stored completely or not at all.
    if (!scriptTextWritable(variable, offset) || !scriptTextWritable(variable, offset + w - 1)) {
        return false;
    }
    // With w = 8, row 2 covers bytes 16 to 23; a line of ten characters keeps its first seven and
    // the zero goes to byte 23.
    const size_t n = std::min(std::strlen(line), size_t(w - 1));
    std::memcpy(variable->text + offset, line, n);
    variable->text[offset + int64_t(n)] = 0;
    return true;
}

// Skips lines until one equals the marker exactly, then stores each later line as a row. For the
// lines M, x, a, b and marker M, the result is 2 rows (a, b) with x as the address, or 3 rows (x,
// a, b) without the address step. Once copying, a second marker line is an ordinary row. A null or
// unmatched marker gives 0 rows.
int32_t parseReply(const char* marker, const char* variableName, int32_t w, bool addressAfterMarker)
{
    ScriptVariable* variable = variableName ? findScriptVariable(currentFunction(), variableName) : nullptr;
    if (!variable) {
        return -1;
    }
    // netReplyBuffer hands out a writable pointer, so the closing zero is set again before the
    // length is measured.
    replyBuffer[NET_HTTP_BLOCK - 1] = 0;
    const size_t length = std::strlen(replyBuffer);
    size_t pos = 0;
    char line[LINE_SIZE];
    int32_t rows = 0;
    bool copying = false;
    while (nextLine(replyBuffer, length, pos, line)) {
        if (copying) {
            if (!storeRow(variable, rows, w, line)) {
                break; // the variable is full
            }
            ++rows;
        } else if (marker && std::strcmp(line, marker) == 0) {
            copying = true;
            if (addressAfterMarker) {
                if (!nextLine(replyBuffer, length, pos, line)) {
                    // The reply ended at the marker: the old address is cleared rather than kept
                    // as if it were current.
                    publicAddress[0] = 0;
                    break;
                }
                const size_t n = std::min(std::strlen(line), sizeof(publicAddress) - 1);
                std::memcpy(publicAddress, line, n);
                publicAddress[n] = 0;
            }
        }
    }
    return rows;
}

// Appends to `out` without clearing it. Bytes outside the unreserved set become three characters,
// so a space turns into %20, and a & or = inside a name cannot start another field of the query.
void percentEncode(const char* text, std::string& out)
{
    static const char digits[] = "0123456789ABCDEF";
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '-' ||
            *c == '_' || *c == '.' || *c == '~') {
            out += char(*c);
        } else {
            out += '%';
            out += digits[*c >> 4];
            out += digits[*c & 15];
        }
    }
}

} // namespace

int netHttpPort() { return httpPort.load(); }
void netSetHttpPort(int port) { httpPort.store(port); }

// An empty prefix matches every text; a text shorter than the prefix differs at its closing zero.
bool netStartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The format supplies the slash before `path`, so callers pass paths without one. `out` is emptied
// before the parts are checked, which leaves no stale request behind on a refusal.
bool netHttpRequestText(const char* host, const char* path, const char* query, char* out, size_t size)
{
    if (size > 0) {
        out[0] = 0;
    }
    if (!safePart(host) || !safePart(path) || (query && !safePart(query))) {
        return false;
    }
    const size_t limit = std::min<size_t>(size, REQUEST_SIZE);
    const int written = query ? std::snprintf(out, limit, "GET http://%s/%s?%s HTTP/1.0\r\n\r\n", host, path, query)
                              : std::snprintf(out, limit, "GET http://%s/%s HTTP/1.0\r\n\r\n", host, path);
    // snprintf returns the length the full text would have. With a limit of 512, a result of 511
    // fits and 512 means the text was cut, so it is discarded.
    if (written < 0 || size_t(written) >= limit) {
        if (size > 0) {
            out[0] = 0;
        }
        return false;
    }
    return true;
}

// Works in two stages: the header is gathered in `head`, then the body is received into the result
// block. Apart from a stop, each failure sets *size to -1 and frees what was allocated.
uint8_t* netReceiveDownload(NetReceiveFunction receive, void* context, int32_t* size)
{
    std::vector<uint8_t> head(NET_HTTP_BLOCK, 0);
    const int first = receive(context, head.data(), NET_HTTP_BLOCK);
    if (first == NET_RECEIVE_STOPPED) {
        return nullptr;
    }
    // A failed first receive becomes an empty head, which then ends as a reply without the length
    // field.
    head.resize(size_t(std::max(first, 0)));
    // The field is searched only inside the first block.
    size_t field = head.size();
    for (size_t i = 0; i + CONTENT_LENGTH_CHARS <= head.size(); ++i) {
        if (std::memcmp(head.data() + i, CONTENT_LENGTH, CONTENT_LENGTH_CHARS) == 0) {
            field = i;
            break;
        }
    }
    if (field == head.size()) {
        *size = -1;
        return nullptr;
    }
    int64_t announced = 0;
    for (size_t i = field + CONTENT_LENGTH_CHARS; i < head.size() && head[i] >= '0' && head[i] <= '9'; ++i) {
        announced = announced * 10 + (head[i] - '0');
        // Checked after each digit, so the number stays near 268435456 at most before the next
        // multiplication and cannot overflow, however many digits follow. It also guarantees that
        // the final size fits int32_t.
        if (announced > NET_HTTP_DOWNLOAD_LIMIT) {
            *size = -1;
            return nullptr;
        }
    }
    // The header's blank line is looked for in at most two blocks (and never past the announced size
    // and one block); the body then goes straight into its own block, received once.
    const size_t headLimit = std::min<size_t>(2 * NET_HTTP_BLOCK, size_t(announced) + NET_HTTP_BLOCK);
    int64_t body = bodyStart(head.data(), head.size());
    while (body < 0 && head.size() < headLimit) {
        const size_t stored = head.size();
        const int want = int(std::min<size_t>(NET_HTTP_BLOCK, headLimit - stored));
        head.resize(stored + size_t(want));
        const int got = receive(context, head.data() + stored, want);
        if (got == NET_RECEIVE_STOPPED) {
            return nullptr;
        }
        // The vector was grown to give the receive room; it shrinks back to the bytes that really
        // came, or to the old size on failure.
        head.resize(stored + size_t(std::clamp(got, 0, want)));
        if (got <= 0) {
            break;
        }
        // The search starts over from the beginning because the blank line may be split between
        // two receives.
        body = bodyStart(head.data(), head.size());
    }
    if (body < 0) {
        *size = -1;
        return nullptr;
    }
    // At least one byte is requested, because malloc(0) may return null and an empty body would
    // then look like lack of memory.
    uint8_t* result = static_cast<uint8_t*>(std::malloc(size_t(std::max<int64_t>(announced, 1))));
    if (!result) {
        *size = -1;
        return nullptr;
    }
    // Body bytes that came with the header are taken first; anything beyond the announced size is
    // ignored.
    int64_t have = std::min<int64_t>(announced, int64_t(head.size()) - body);
    std::memcpy(result, head.data() + body, size_t(have));
    // The header block is released before the rest of the body is received.
    head.clear();
    head.shrink_to_fit();
    while (have < announced) {
        const int want = int(std::min<int64_t>(NET_HTTP_BLOCK, announced - have));
        const int got = receive(context, result + have, want);
        if (got == NET_RECEIVE_STOPPED) {
            std::free(result);
            return nullptr;
        }
        if (got <= 0) {
            break;
        }
        have += std::min(got, want);
    }
    if (have < announced) {
        std::free(result);
        *size = -1;
        return nullptr;
    }
    *size = int32_t(announced);
    return result;
}

uint8_t* netHttpDownload(const char* host, const char* path, int32_t* size)
{
    char request[REQUEST_SIZE];
    if (!netHttpRequestText(host, path, nullptr, request, sizeof(request))) {
        return nullptr;
    }
    SockHandle socket = connectTo(host);
    if (!socket) {
        return nullptr;
    }
    uint8_t* result = nullptr;
    if (sendWhole(socket, request)) {
        result = netReceiveDownload(receiveFromSocket, &socket, size);
    }
    sockClose(socket);
    return result;
}

// netHttpDownload does not start the socket library itself, so callers that cannot be sure of it
// come through here.
uint8_t* netDownloadWithWinsock(const char* host, const char* path, int32_t* size)
{
    if (!netWinsockStarted() && !netStartWinsock()) {
        return nullptr;
    }
    return netHttpDownload(host, path, size);
}

int32_t netHttpGetQuery(const char* host, const char* page, const char* query)
{
    char request[REQUEST_SIZE];
    if (!netHttpRequestText(host, page, query ? query : "", request, sizeof(request))) {
        return 0;
    }
    return netHttpSendRequest(host, request);
}

int32_t netHttpSendRequest(const char* host, const char* request)
{
    if (!safePart(host) || !request) {
        return 0;
    }
    // From here on, each exit calls netCleanupWinsock once to match this start.
    if (!netStartWinsock()) {
        return 0;
    }
    SockHandle socket = connectTo(host);
    if (!socket) {
        netCleanupWinsock();
        return 0;
    }
    int got = -1;
    if (sendWhole(socket, request)) {
        // Cleared in full so that a short reply is not followed by the remains of a longer one.
        // This happens only after a successful send; a failure before that leaves the previous
        // reply in place.
        std::memset(replyBuffer, 0, sizeof(replyBuffer));
        got = receiveFromSocket(&socket, reinterpret_cast<uint8_t*>(replyBuffer), NET_HTTP_BLOCK - 1);
    }
    sockClose(socket);
    netCleanupWinsock();
    // A connection closed without data gives 0 bytes and still counts as success; a timeout, a
    // receive error and a stop are negative and give 0.
    return got >= 0 ? 1 : 0;
}

char* netReplyBuffer() { return replyBuffer; }
const char* netPublicAddress() { return publicAddress; }

int32_t netParseReplyLines(const char* marker, const char* variableName, int32_t w)
{
    return parseReply(marker, variableName, w, true);
}

int32_t netParseReplyByKey(const char* key, const char* variableName, int32_t w)
{
    return parseReply(key, variableName, w, false);
}

// The pointer is into partyHost and must not be kept across a call of netSetPartyHost.
const char* netPartyHost() { return partyHost.c_str(); }
void netSetPartyHost(const char* host) { partyHost = host ? host : ""; }

// Join and Create differ only in the CREATE flag. An Update ignores `userName` and gives
// "SETIP=0&GETIPS=1&DELIP=0&CREATE=0&NAME=WWW".
bool netPartyQuery(NetPartyRequest request, const char* userName, char* out, size_t size)
{
    struct Flags {
        int setIp, getIps, delIp, create;
    };
    Flags flags{};
    switch (request) {
    case NetPartyRequest::Join: flags = {1, 1, 0, 0}; break;
    case NetPartyRequest::Create: flags = {1, 1, 0, 1}; break;
    case NetPartyRequest::Leave: flags = {0, 0, 1, 0}; break;
    case NetPartyRequest::Update: flags = {0, 1, 0, 0}; break;
    }
    std::string name;
    percentEncode(request == NetPartyRequest::Update ? "WWW" : (userName ? userName : ""), name);
    const int written = std::snprintf(out, size, "SETIP=%d&GETIPS=%d&DELIP=%d&CREATE=%d&NAME=%s", flags.setIp,
                                      flags.getIps, flags.delIp, flags.create, name.c_str());
    if (written < 0 || size_t(written) >= size) {
        if (size > 0) {
            out[0] = 0;
        }
        return false;
    }
    return true;
}

int32_t netPartyRequest(NetPartyRequest request, const char* userName)
{
    if (partyHost.empty()) {
        return 0; // nothing leaves the machine until the user names a service host
    }
    char query[QUERY_SIZE];
    // Fitting this buffer is not enough: the finished request is limited to 511 characters. A name
    // of 200 spaces encodes to 600 characters, passes here and is refused by netHttpRequestText.
    if (!netPartyQuery(request, userName, query, sizeof(query))) {
        return 0;
    }
    return netHttpGetQuery(partyHost.c_str(), NET_PARTY_PAGE, query);
}
