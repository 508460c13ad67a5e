// net_peer --host | --connect ADDR [--port P] [--bind 127.0.0.k] [--mesh] [--group]
// net_peer --discover INIT|GET [--name N] [--dest A] [--dport P]
// net_peer --download HOST[:PORT] PATH OUT | --query HOST[:PORT] PAGE QUERY
// Runs one peer connection on a loopback address (this tool talks to 127.0.0.0/8 only) and prints
//   listening ADDR PORT | connected ADDR PORT     once open
//   message LINK TYPE LENGTH NAME HEX             for every dispatched message (without --group)
//   drop LINK                                     for every dropped link
// With --group the group protocol handles the messages, and the tool prints, as they happen,
//   data SENDER NAME LENGTH HEX                   for every delivered data message
//   event VALUE | id ID | name ID TEXT | ready    connection events, this participant's id, names
//                                                 learnt, and each time the connection turns ready
// and also takes the lines
//   name TEXT | sendall HEX | sendto ID HEX | leave
// NAME is the frame's name field up to its first zero, bytes outside printable ASCII (and the
// backslash) written \xHH; HEX is the payload in lower-case hex; an empty one of either is "-".
// Lines read from standard input, until it ends, queue frames:
//   send LINK TYPE NAME HEX                       (NAME and HEX as printed; "-" for empty)
// --discover runs one discovery record until standard input ends and prints, every second,
//   hosts N, then host ADDR NAME for each listed host, then last ADDR ("-" when nothing arrived)
// (INIT announces --name, default the standard one, to --dest, default 127.255.255.255; GET listens
// on --dport, default 6666, 0 for a free one, printed first as "listening PORT").
// --download prints "size N" (-1 on failure) and writes the body to OUT; --query prints each reply
// row after the marker as "row TEXT" (width 16), then "address TEXT" and "rows N". HOST is a dotted
// 127.x.x.x address; PORT defaults to 80.
// Status 0 when everything was done, 1 when input was refused (the reason on standard error), 2 for
// a wrong command line.

#include "net/net_connection.h"
#include "net/net_discovery.h"
#include "net/net_group.h"
#include "net/net_http.h"
#include "net/net_reply_target.h"
#include "tool_args.h"

#include <atomic>

#include <cerrno>
#include <condition_variable>
#include <fstream>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const USAGE =
    "usage: net_peer --host | --connect ADDR [--port P] [--bind 127.0.0.k] [--mesh] [--group]\n"
    "  Runs one peer connection on loopback. Prints 'message LINK TYPE LENGTH NAME HEX' for every\n"
    "  dispatched message and 'drop LINK' for every dropped link; queues the frames read from\n"
    "  standard input as 'send LINK TYPE NAME HEX' lines (\"-\" for an empty name or payload).\n"
    "  --port P    the port to listen on or connect to (default 1111; 0 listens on a free one)\n"
    "  --bind A    this peer's own loopback address (default 127.0.0.1)\n"
    "  --mesh      mesh mode\n"
    "  --group     run the group protocol: prints 'data SENDER NAME LENGTH HEX', 'event V', 'id N',\n"
    "              'name ID TEXT' and 'ready'; takes 'name TEXT', 'sendall HEX', 'sendto ID HEX' and\n"
    "              'leave' besides 'send'\n"
    "       net_peer --discover INIT|GET [--name N] [--dest A] [--dport P]\n"
    "  Runs a discovery record until standard input ends; prints 'hosts N', 'host ADDR NAME' and\n"
    "  'last ADDR' every second.\n"
    "       net_peer --download HOST[:PORT] PATH OUT | --query HOST[:PORT] PAGE QUERY\n"
    "  HTTP on loopback: prints 'size N' and writes the body to OUT, or prints 'row TEXT' for each\n"
    "  reply row, 'address TEXT' and 'rows N'.\n";

std::mutex outputLock;

int usageError(const char* why)
{
    std::fprintf(stderr, "net_peer: %s\n%s", why, USAGE);
    return 2;
}

// Whole decimal text within [low, high].
bool parseInt(const char* text, long low, long high, long* value)
{
    if (!text || !*text) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text, &end, 10);
    if (errno != 0 || *end != 0 || parsed < low || parsed > high) {
        return false;
    }
    *value = parsed;
    return true;
}

// A dotted address inside 127.0.0.0/8.
bool loopbackAddress(const char* text, uint32_t* address)
{
    const uint32_t parsed = sockInetAddr(text);
    uint8_t bytes[4];
    sockAddressBytes(parsed, bytes);
    if (parsed == SOCK_INADDR_NONE || bytes[0] != 127) {
        return false;
    }
    *address = parsed;
    return true;
}

std::string nameText(const uint8_t* name)
{
    std::string out;
    for (int i = 0; i < NET_NAME_BYTES && name[i]; ++i) {
        const uint8_t c = name[i];
        if (c > 0x20 && c < 0x7F && c != '\\') {
            out += char(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof(hex), "\\x%02x", c);
            out += hex;
        }
    }
    return out.empty() ? "-" : out;
}

std::string hexText(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out.empty() ? "-" : out;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool parseHex(const std::string& text, std::vector<uint8_t>* bytes)
{
    bytes->clear();
    if (text == "-") {
        return true;
    }
    if (text.size() % 2 != 0) {
        return false;
    }
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        bytes->push_back(uint8_t(high * 16 + low));
    }
    return true;
}

// The printed form of a name back to its bytes (at most 8).
bool parseName(const std::string& text, uint8_t name[NET_NAME_BYTES])
{
    std::memset(name, 0, NET_NAME_BYTES);
    if (text == "-") {
        return true;
    }
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        int byte = uint8_t(text[i]);
        if (text[i] == '\\') {
            if (i + 3 >= text.size() || text[i + 1] != 'x' || hexDigit(text[i + 2]) < 0 || hexDigit(text[i + 3]) < 0) {
                return false;
            }
            byte = hexDigit(text[i + 2]) * 16 + hexDigit(text[i + 3]);
            i += 3;
        }
        if (count == NET_NAME_BYTES) {
            return false;
        }
        name[count++] = uint8_t(byte);
    }
    return true;
}

bool printMessage(NetConnection&, NetMessage& message)
{
    const std::string line = "message " + std::to_string(message.link) + " " + std::to_string(message.type) + " " +
                             std::to_string(message.length) + " " + nameText(message.name) + " " +
                             hexText(message.payload);
    std::lock_guard<std::mutex> hold(outputLock);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return true;
}

void printDrop(NetConnection&, int link)
{
    std::lock_guard<std::mutex> hold(outputLock);
    std::printf("drop %d\n", link);
    std::fflush(stdout);
}

void printLine(const std::string& line)
{
    std::lock_guard<std::mutex> hold(outputLock);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

bool printDelivery(const NetDelivery& delivery, int32_t)
{
    printLine("data " + std::to_string(delivery.sender) + " " + nameText(delivery.name) + " " +
              std::to_string(delivery.length) + " " +
              hexText(std::vector<uint8_t>(delivery.payload, delivery.payload + delivery.length)));
    return true;
}

// A stored name for printing: bytes outside printable ASCII written \xHH.
std::string storedName(const char* name)
{
    std::string out;
    for (size_t i = 0; name[i] && i < sizeof(NetParticipantName::name); ++i) {
        const uint8_t c = uint8_t(name[i]);
        if (c > 0x20 && c < 0x7F && c != '\\') {
            out += char(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof(hex), "\\x%02x", c);
            out += hex;
        }
    }
    return out.empty() ? "-" : out;
}

// What the group lines have said so far; read and written under the connection's receiveLock.
struct PrintedGroup {
    int32_t id = -1;
    bool ready = false;
    std::vector<std::string> names = std::vector<std::string>(NET_MAX_LINKS);
};
PrintedGroup printedGroup;

// Prints what changed in the group state since the last call: events first, then the id, names and
// ready, the order in which one message's handling changes them. The caller holds receiveLock.
void printGroupChanges(NetConnection& conn)
{
    PrintedGroup& printed = printedGroup;
    std::vector<std::string> lines;
    int32_t events[NET_MAX_LINKS];
    const int count = netTakeEvents(conn, events, NET_MAX_LINKS);
    for (int i = 0; i < count; ++i) {
        lines.push_back("event " + std::to_string(events[i]));
    }
    const int32_t id = conn.ownId.load();
    if ((conn.hosting.load() || conn.hasId.load()) && id != printed.id) {
        printed.id = id;
        lines.push_back("id " + std::to_string(id));
    }
    const int participants = std::min<int>(conn.participantCount.load(), NET_MAX_LINKS);
    for (int p = 0; p < participants; ++p) {
        const std::string name = storedName(conn.participantNames[p].name);
        if (name != "UNKNOWN" && name != printed.names[size_t(p)]) {
            printed.names[size_t(p)] = name;
            lines.push_back("name " + std::to_string(p) + " " + name);
        }
    }
    const bool ready = conn.ready.load();
    if (ready && !printed.ready) {
        lines.push_back("ready");
    }
    printed.ready = ready;
    for (const std::string& line : lines) {
        printLine(line);
    }
}

// The group protocol's handlers, each followed by a look at the state. Handlers hold receiveLock
// for a whole batch of messages, so a watcher thread can miss a state that lasts only between two of
// them (a client that turns unready on its host's leave and ready again as the new host's messages
// come in); after each message nothing is missed.
NetMessageHandler groupHandlers[21] = {};

bool handleAndPrint(NetConnection& conn, NetMessage& message)
{
    // The handler may remove the message.
    const NetMessageHandler handler = groupHandlers[message.type];
    const bool consumed = handler(conn, message);
    printGroupChanges(conn);
    return consumed;
}

void printGroupAfterEachMessage()
{
    for (int type = 0; type < 21; ++type) {
        groupHandlers[type] = netProtocolHooks.handlers[type];
        if (groupHandlers[type]) {
            netProtocolHooks.handlers[type] = handleAndPrint;
        }
    }
}

// What changes outside the handlers (a dropped link, the host's own id on opening) is printed from
// this watch.
void watchGroup(NetConnection& conn, const std::atomic<bool>& stop)
{
    while (!stop.load()) {
        {
            std::lock_guard<std::mutex> hold(conn.receiveLock);
            printGroupChanges(conn);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

char ownAddressText[32] = "127.0.0.1";

bool groupMode = false;
bool leaving = false;

// One group command line; false (with the reason) when refused.
bool groupLine(NetConnection& conn, const std::string& line, const std::vector<std::string>& words, std::string* why)
{
    const uint8_t* name = reinterpret_cast<const uint8_t*>(conn.localName);
    std::vector<uint8_t> payload;
    long id = 0;
    if (words[0] == "name" && words.size() >= 2) {
        const std::string text = line.substr(line.find(words[1], line.find("name") + 4));
        // A client can name itself only once it has its id.
        for (int i = 0; i < 10000 && !conn.hosting.load() && !conn.hasId.load(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!netAnnounceName(conn, text.c_str())) {
            *why = "no id yet";
            return false;
        }
        return true;
    }
    if (words[0] == "sendall" && words.size() == 2) {
        if (!parseHex(words[1], &payload)) {
            *why = "payload is not hex";
            return false;
        }
        netQueueSendAll(conn, payload.data(), name, int(payload.size()));
        return true;
    }
    if (words[0] == "sendto" && words.size() == 3) {
        if (!parseInt(words[1].c_str(), 0, NET_MAX_LINKS - 1, &id)) {
            *why = "id outside 0..63";
            return false;
        }
        if (!parseHex(words[2], &payload)) {
            *why = "payload is not hex";
            return false;
        }
        netQueueSendTo(conn, int(id), payload.data(), name, int(payload.size()));
        return true;
    }
    if (words[0] == "leave" && words.size() == 1) {
        netSendLeaveNotices(conn);
        leaving = true;
        return true;
    }
    *why = "expected 'send LINK TYPE NAME HEX', 'name TEXT', 'sendall HEX', 'sendto ID HEX' or 'leave'";
    return false;
}

// Queues the frame of one "send" line; false (with the reason) when refused.
bool queueLine(NetConnection& conn, const std::string& line, std::string* why)
{
    std::vector<std::string> words;
    size_t at = 0;
    while (at < line.size()) {
        const size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string::npos) {
            break;
        }
        const size_t end = line.find_first_of(" \t\r", start);
        words.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        at = end == std::string::npos ? line.size() : end;
    }
    if (words.empty()) {
        return true;
    }
    if (groupMode && words[0] != "send") {
        return groupLine(conn, line, words, why);
    }
    long link = 0;
    long type = 0;
    uint8_t name[NET_NAME_BYTES];
    std::vector<uint8_t> payload;
    if (words.size() != 5 || words[0] != "send") {
        *why = "expected 'send LINK TYPE NAME HEX'";
    } else if (!parseInt(words[1].c_str(), 0, NET_MAX_LINKS - 1, &link)) {
        *why = "link outside 0..63";
    } else if (!parseInt(words[2].c_str(), INT16_MIN, INT16_MAX, &type)) {
        *why = "type outside -32768..32767";
    } else if (!parseName(words[3], name)) {
        *why = "name longer than 8 bytes or a bad \\x escape";
    } else if (!parseHex(words[4], &payload)) {
        *why = "payload is not hex";
    } else if (!netQueueFrame(conn, int(link), int(type), name, payload.data(), int(payload.size()))) {
        *why = "payload longer than 8192 bytes";
    } else {
        return true;
    }
    return false;
}

bool loopbackOnly(uint32_t address)
{
    uint8_t bytes[4];
    sockAddressBytes(address, bytes);
    return bytes[0] == 127;
}

// HOST[:PORT] with a loopback HOST; the port goes to the HTTP clients.
bool httpTarget(const std::string& text, std::string* host)
{
    const size_t colon = text.find(':');
    *host = text.substr(0, colon);
    long port = 80;
    uint32_t address = 0;
    if (colon != std::string::npos && !parseInt(text.c_str() + colon + 1, 1, 65535, &port)) {
        return false;
    }
    if (!loopbackAddress(host->c_str(), &address)) {
        return false;
    }
    netSetHttpPort(int(port));
    return true;
}

int runDownload(const std::string& target, const char* path, const char* out)
{
    std::string host;
    if (!httpTarget(target, &host)) {
        return usageError("--download takes a dotted 127.x.x.x HOST and an optional :PORT");
    }
    int32_t size = -1;
    uint8_t* body = netDownloadWithWinsock(host.c_str(), path, &size);
    std::printf("size %d\n", body ? size : -1);
    int status = body ? 0 : 1;
    if (body) {
        std::ofstream file(out, std::ios::binary);
        file.write(reinterpret_cast<const char*>(body), size);
        if (!file) {
            std::fprintf(stderr, "net_peer: could not write %s\n", out);
            status = 1;
        }
    }
    std::free(body);
    return status;
}

int runQuery(const std::string& target, const char* page, const char* query)
{
    std::string host;
    if (!httpTarget(target, &host)) {
        return usageError("--query takes a dotted 127.x.x.x HOST and an optional :PORT");
    }
    if (!netHttpGetQuery(host.c_str(), page, query)) {
        std::fprintf(stderr, "net_peer: the query failed\n");
        return 1;
    }
    // The rows land in a text variable of a function running on this thread, as for a script.
    constexpr int WIDTH = 16;
    static char rows[256 * WIDTH];
    int32_t count = 0;
    {
        NetReplyTarget target("rows", rows, int32_t(sizeof(rows)));
        count = netParseReplyLines(NET_PARTY_MARKER, "rows", WIDTH);
    }
    for (int32_t i = 0; i < count; ++i) {
        std::printf("row %s\n", rows + i * WIDTH);
    }
    std::printf("address %s\nrows %d\n", netPublicAddress(), count);
    return 0;
}

int runDiscovery(const char* mode, const char* name, const char* dest, const char* portText)
{
    static NetDiscovery record;
    netResetDiscovery(record);
    long port = NET_DISCOVERY_PORT;
    if (portText && !parseInt(portText, 0, 65535, &port)) {
        return usageError("--dport takes a number 0..65535");
    }
    uint32_t address = 0;
    if (!loopbackAddress(dest, &address)) {
        std::fprintf(stderr, "net_peer: --dest %s refused: only dotted 127.x.x.x addresses\n", dest);
        return 1;
    }
    record.port = uint16_t(port);
    std::snprintf(record.destinationOverride, sizeof(record.destinationOverride), "%s", dest);
    if (name) {
        netSetDiscoveryName(record, name);
    }
    if (!netStartDiscovery(record, mode)) {
        std::fprintf(stderr, "net_peer: discovery did not start (error code %d)\n", netDiscoveryError());
        return 1;
    }
    if (record.mode == 0) {
        printLine("listening " + std::to_string(record.port));
    } else {
        printLine("announcing " + std::string(dest) + " " + std::to_string(record.port));
    }
    std::mutex waitLock;
    std::condition_variable wake;
    bool ended = false;
    std::thread printer([&] {
        std::unique_lock<std::mutex> hold(waitLock);
        while (!ended) {
            hold.unlock();
            const char* last = netDiscoveryLastSender(record);
            const int count = netDiscoveryCount(record);
            std::string lines = "hosts " + std::to_string(count);
            for (int i = 0; i < count; ++i) {
                lines += "\nhost " + std::string(netDiscoveryAddresses(record) + i * NET_DISCOVERY_TEXT) + " " +
                         storedName(netDiscoveryNames(record) + i * NET_DISCOVERY_TEXT);
            }
            lines += "\nlast " + std::string(last ? last : "-");
            printLine(lines);
            hold.lock();
            wake.wait_for(hold, std::chrono::milliseconds(600), [&] { return ended; });
        }
    });
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    {
        std::lock_guard<std::mutex> hold(waitLock);
        ended = true;
        wake.notify_all();
    }
    printer.join();
    netStopDiscovery(record);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    ToolArgs args("net_peer", USAGE,
                  {{"--host", false}, {"--connect", true}, {"--port", true}, {"--bind", true}, {"--mesh", false},
                   {"--group", false}, {"--discover", true}, {"--name", true}, {"--dest", true}, {"--dport", true},
                   {"--download", true}, {"--query", true}});
    if (!args.read(argc, argv, 0, 2)) {
        return args.status();
    }
    // The web and discovery commands: loopback only, like the rest of the tool.
    netSetConnectFilter(loopbackOnly);
    const bool peer = args.has("--host") || args.has("--connect");
    if (int(args.has("--download")) + int(args.has("--query")) + int(args.has("--discover")) + int(peer) > 1) {
        return args.usageError("give one of --host, --connect, --discover, --download and --query");
    }
    if (const char* target = args.value("--download")) {
        return args.files().size() == 2 ? runDownload(target, args.file(0), args.file(1))
                                        : args.usageError("--download HOST[:PORT] PATH OUT");
    }
    if (const char* target = args.value("--query")) {
        return args.files().size() == 2 ? runQuery(target, args.file(0), args.file(1))
                                        : args.usageError("--query HOST[:PORT] PAGE QUERY");
    }
    if (!args.files().empty()) {
        return args.usageError(std::string("unexpected argument ") + args.file(0));
    }
    if (const char* mode = args.value("--discover")) {
        const char* dest = args.value("--dest");
        return runDiscovery(mode, args.value("--name"), dest ? dest : "127.255.255.255", args.value("--dport"));
    }

    const bool host = args.has("--host");
    const char* connectTo = args.value("--connect");
    const char* bindTo = args.value("--bind") ? args.value("--bind") : "127.0.0.1";
    const char* portText = args.value("--port");
    const bool mesh = args.has("--mesh");
    groupMode = args.has("--group");
    if (host == (connectTo != nullptr)) {
        return usageError("give exactly one of --host and --connect ADDR");
    }
    long port = NET_DEFAULT_PORT;
    if (portText && !parseInt(portText, 0, 65535, &port)) {
        return usageError("--port takes a number 0..65535");
    }
    uint32_t own = 0;
    uint32_t target = 0;
    if (!loopbackAddress(bindTo, &own)) {
        std::fprintf(stderr, "net_peer: --bind %s refused: only dotted 127.x.x.x addresses\n", bindTo);
        return 1;
    }
    if (connectTo && !loopbackAddress(connectTo, &target)) {
        std::fprintf(stderr, "net_peer: --connect %s refused: only dotted 127.x.x.x addresses\n", connectTo);
        return 1;
    }
    (void)target;

    // The machine's interfaces are never asked: this peer's address is its loopback one.
    std::snprintf(ownAddressText, sizeof(ownAddressText), "%s", bindTo);
    netSetLocalAddressProvider([](char* buffer, size_t size) { std::snprintf(buffer, size, "%s", ownAddressText); });
    // Addresses that peers name (link tables, a new host) stay on loopback too.
    netSetConnectFilter([](uint32_t address) {
        uint8_t bytes[4];
        sockAddressBytes(address, bytes);
        return bytes[0] == 127;
    });
    netProtocolHooks.linkDropped = printDrop;
    if (groupMode) {
        netInstallGroupProtocol();
        printGroupAfterEachMessage();
    } else {
        for (int type = 1; type <= 20; ++type) {
            netProtocolHooks.handlers[type] = printMessage;
        }
    }

    static NetConnection conn;
    netResetConnection(conn);
    conn.port = int(port);
    conn.listenAddress = own;
    conn.sourceAddress = own;
    netSetMeshMode(conn, mesh ? 1 : 0);
    conn.deliveryHook = printDelivery;
    if (!netOpenConnection(conn, connectTo)) {
        std::fprintf(stderr, "net_peer: could not %s (error code %d)\n", host ? "listen" : "connect",
                     netConnectionError());
        return 1;
    }
    {
        std::lock_guard<std::mutex> hold(outputLock);
        std::printf("%s %s %d\n", host ? "listening" : "connected", host ? bindTo : connectTo, conn.port);
        std::fflush(stdout);
    }

    std::atomic<bool> stopWatching{false};
    std::thread watcher;
    if (groupMode) {
        watcher = std::thread(watchGroup, std::ref(conn), std::cref(stopWatching));
    }
    int status = 0;
    std::string line;
    while (!leaving && std::getline(std::cin, line)) {
        std::string why;
        if (!queueLine(conn, line, &why)) {
            std::fprintf(stderr, "net_peer: line refused (%s): %.80s\n", why.c_str(), line.c_str());
            status = 1;
        }
    }
    // Let what was queued go out before the links close.
    for (int i = 0; i < 2000 && !netIsSendQueueEmpty(conn); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    netStopConnection(conn);
    if (watcher.joinable()) {
        stopWatching = true;
        watcher.join();
    }
    return status;
}
