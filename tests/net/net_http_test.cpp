// HTTP downloads and queries against a server written here on 127.0.0.1, the reply's line parsing
// into a script text variable, and the party service's requests.
#include "net/net_http.h"

#include "http_test_server.h"
#include "net_test_support.h"
#include "net/net_reply_target.h"

#include <gtest/gtest.h>

#include "script/run/run_stop.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

// The deleter is std::free because the download hands over a raw block that the caller must
// release. Size starts at -7 so that a test can tell "never written" from -1 (failed) and 0 (empty
// body).
struct Download {
    std::unique_ptr<uint8_t, decltype(&std::free)> data{nullptr, &std::free};
    int32_t size = -7;
};

Download download(const char* path)
{
    Download out;
    // The block is owned from here on, so an ASSERT that leaves a test early still releases it.
    out.data.reset(netDownloadWithWinsock("127.0.0.1", path, &out.size));
    return out;
}

// The length is text, not a number, so that a case can announce a value such as 99999999999 that
// no int32_t holds.
std::string header(const std::string& length)
{
    return "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " + length + "\r\n\r\n";
}

std::string bodyOf(size_t n)
{
    std::string body(n, 0);
    for (size_t i = 0; i < n; ++i) {
        // The letters run a, h, o, v, c and so on, and repeat only after 26 bytes because 7 and 26
        // share no factor. Bytes lost, doubled or shifted by anything but a multiple of 26
        // therefore show up in a comparison.
        body[i] = char('a' + i * 7 % 26);
    }
    return body;
}

TEST(NetHttpTest, DownloadTakesTheAnnouncedBody)
{
    const std::string body = bodyOf(200000); // several receives
    {
        // The header and the two parts of the body are separate sends, so the download has to join
        // them itself.
        HttpServer server({header("200000"), body.substr(0, 1000), body.substr(1000)});
        const Download got = download("files/a.bin");
        // Both checks are ASSERTs because the memcmp below would read through a null or too short
        // block.
        ASSERT_NE(nullptr, got.data);
        ASSERT_EQ(200000, got.size);
        EXPECT_EQ(0, std::memcmp(body.data(), got.data.get(), body.size()));
        EXPECT_EQ("GET http://127.0.0.1/files/a.bin HTTP/1.0\r\n\r\n", server.request());
    }
    {
        // 100 bytes more than announced: the announced bytes after the header.
        HttpServer server({header("1000") + body.substr(0, 1100)});
        const Download got = download("x");
        ASSERT_EQ(1000, got.size);
        EXPECT_EQ(0, std::memcmp(body.data(), got.data.get(), 1000));
    }
    {
        HttpServer server({header("0")});
        const Download got = download("empty");
        // An empty body still yields a block, which keeps a null pointer free to mean failure.
        EXPECT_NE(nullptr, got.data);
        EXPECT_EQ(0, got.size);
    }
}

TEST(NetHttpTest, DownloadFailures)
{
    // Each reply must give a null block and a size of -1. The second case shows that the field
    // name is matched with its exact capitals, and the fourth announces a length above the int32_t
    // range.
    const struct {
        const char* what;
        std::vector<std::string> reply;
    } cases[] = {
        {"100 bytes short", {header("1000") + bodyOf(900)}},
        {"lower-case field name", {"HTTP/1.0 200 OK\r\ncontent-length: 5\r\n\r\nhello"}},
        {"no field in a 70,000-byte header block", {"HTTP/1.0 200 OK\r\nX-Pad: " + std::string(70000, 'p') + "\r\n\r\nhi"}},
        {"size beyond the limit", {header("99999999999") + "abc"}},
        {"field but no blank line", {"HTTP/1.0 200 OK\r\nContent-Length: 3"}},
        {"nothing at all", {}},
    };
    for (const auto& c : cases) {
        // The server lives for one turn of the loop, so each case talks to its own.
        HttpServer server(c.reply);
        const Download got = download("f");
        EXPECT_EQ(nullptr, got.data) << c.what;
        // The -1 replaces the starting -7, so a failed transfer does write the size.
        EXPECT_EQ(-1, got.size) << c.what;
    }
}

TEST(NetHttpTest, SilentServerGivesUpAfterTheReceiveWait)
{
    // All five announced bytes are sent, yet the download is expected to fail: a complete body is
    // not enough while the server stays silent.
    HttpServer server({header("5") + "hello"}, true);
    const auto start = std::chrono::steady_clock::now();
    const Download got = download("slow");
    // The 100 ms of slack allows for timers that fire a little early. Only the lower bound is
    // checked, as a busy machine can take longer.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(NET_HTTP_RECEIVE_WAIT_MS - 100));
    EXPECT_EQ(nullptr, got.data);
    EXPECT_EQ(-1, got.size);
}

// The highest resident memory of this process since the last reset, in bytes; a reset first when
// asked.
int64_t peakResident(bool reset)
{
    if (reset) {
        if (FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
            // On Linux, writing 5 to clear_refs sets the peak resident size back to the current
            // one. If the file can't be opened, the old peak simply stays.
            std::fputs("5", refs);
            std::fclose(refs);
        }
    }
    FILE* status = std::fopen("/proc/self/status", "r");
    // Zero stands for "could not be measured", and the caller skips its memory check on it.
    if (!status) {
        return 0;
    }
    char line[256];
    long long kb = 0;
    // The body is empty on purpose: the condition reads a line and stops at the first one that
    // matches. The blank in the format also matches the tab and padding before the number. Without
    // a match kb stays 0.
    while (std::fgets(line, sizeof line, status) && std::sscanf(line, "VmHWM: %lld kB", &kb) != 1) {
    }
    std::fclose(status);
    return kb * 1024;
}

// A server that trickles a byte every 200 ms holds the run only until its stop request (SIGTERM's),
// which ends the download within 1 s; the next download works. A large body is held once, in the
// block handed over.
TEST(NetHttpTest, StopRequestEndsATricklingDownloadAndBodiesAreHeldOnce)
{
    {
        // The header takes the first slot, leaving 99 single bytes for an announced 1,000,000. At
        // 200 ms each they last about 20 s, so an end within a second can only come from the stop
        // request.
        std::vector<std::string> trickle(100, "x");
        trickle[0] = header("1000000");
        HttpServer server(trickle, false, 200);
        Download got;
        // The thread writes got through a reference, so got must not be read before the join.
        std::thread run([&] { got = download("slow.bin"); });
        // Gives the download time to connect and start receiving, so that the stop meets it in the
        // middle of the body.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const auto stop = std::chrono::steady_clock::now();
        scriptRequestStop(STOP_USER_QUIT);
        run.join();
        const auto took = std::chrono::steady_clock::now() - stop;
        // The request must be withdrawn before the large download below, which would otherwise run
        // with the stop still set.
        scriptClearStop(STOP_USER_QUIT);
        EXPECT_LT(took, std::chrono::milliseconds(1000));
        EXPECT_EQ(nullptr, got.data);
        // A stopped download leaves the size as it was, unlike a failed one, which writes -1.
        EXPECT_EQ(-7, got.size);
    }
    constexpr size_t bytes = size_t(32) << 20;
    const std::string body = bodyOf(bytes);
    HttpServer server({header(std::to_string(bytes)), body});
    // The body and the server's copy already exist here, so they count in the baseline and not in
    // the growth measured below.
    const int64_t before = peakResident(true);
    const Download got = download("large.bin");
    const int64_t peak = peakResident(false);
    ASSERT_EQ(int32_t(bytes), got.size);
    EXPECT_EQ(0, std::memcmp(body.data(), got.data.get(), bytes));
    if (before > 0) {
        // The limit is 32 + 16 = 48 MiB of growth. A second full copy of the body would need 64
        // MiB and fail.
        EXPECT_LT(peak - before, int64_t(bytes) + (int64_t(16) << 20));
    }
}

TEST(NetHttpTest, RequestsThatCouldReshapeTheRequestAreNotSent)
{
    // Held through all the cases, so the one check after the loops covers every refused request.
    IdlePort port;
    const std::string longPath(600, 'a');
    const struct {
        const char* host;
        const char* path;
        const char* query;
    } cases[] = {
        {"127.0.0.1", "a\r\nHost: evil", "q=1"},
        {"127.0.0.1", "a\nb", "q=1"},
        {"127.0.0.1", "a b", "q=1"},
        {"127.0.0.1 ", "page", "q"},
        {"127.0.0.1", "page\x7f", "q"},
        {"127.0.0.1", longPath.c_str(), "q"},
        {nullptr, "page", "q"},
        {"127.0.0.1", nullptr, "q"},
    };
    for (const auto& c : cases) {
        int32_t size = -7;
        EXPECT_EQ(nullptr, netDownloadWithWinsock(c.host, c.path, &size)) << c.path;
        EXPECT_EQ(-7, size); // refused before anything was sent
        EXPECT_EQ(0, netHttpGetQuery(c.host, c.path, c.query)) << c.path;
    }
    // Host and path are valid here, so the query alone must cause the refusal.
    for (const char* query : {"q=1\r\nX: y", "a b", "q\t", "\x7f"}) {
        EXPECT_EQ(0, netHttpGetQuery("127.0.0.1", "page", query)) << query;
    }
    EXPECT_FALSE(port.reached());

    // The longest request that fits 511 characters goes out; one more character does not.
    char text[512];
    // The fixed text takes 26 characters, which leaves 485 for the path. 511 characters and the
    // terminator fill the 512 bytes exactly.
    const std::string fits(511 - std::strlen("GET http://h/ HTTP/1.0\r\n\r\n"), 'p');
    EXPECT_TRUE(netHttpRequestText("h", fits.c_str(), nullptr, text, sizeof(text)));
    EXPECT_EQ(511u, std::strlen(text));
    EXPECT_FALSE(netHttpRequestText("h", (fits + "p").c_str(), nullptr, text, sizeof(text)));
    // A request that does not fit leaves an empty string, not a cut-off request.
    EXPECT_STREQ("", text);
}

// A text variable "rows" of the function running on this thread (256 bytes unless a case says).
class NetReplyRowsTest : public ::testing::Test {
protected:
    void SetUp() override { useStorage(256); }

    void useStorage(int bytes)
    {
        // The '#' filling shows afterwards which bytes a parse has written.
        storage_.assign(size_t(bytes), '#');
        // The old target goes first; assigning directly would build the new one while the old one
        // still existed under the same name.
        target_.reset();
        target_ = std::make_unique<NetReplyTarget>("rows", storage_.data(), bytes);
    }
    // Rows lie w bytes apart, so with w = 16 row 1 starts at byte 16. Reading stops at the row's
    // zero byte.
    std::string row(int r, int w) { return std::string(storage_.data() + r * w); }
    static void reply(const std::string& text)
    {
        // Clearing the whole block removes the rest of a longer earlier reply. The copy stops one
        // byte short, so the text always ends in a zero.
        std::memset(netReplyBuffer(), 0, NET_HTTP_BLOCK);
        std::memcpy(netReplyBuffer(), text.data(), std::min<size_t>(text.size(), NET_HTTP_BLOCK - 1));
    }

    // Declared before target_ and so destroyed after it, because the target holds a pointer into
    // this storage.
    std::vector<char> storage_;
    std::unique_ptr<NetReplyTarget> target_;
};

TEST_F(NetReplyRowsTest, QueryRepliesBecomeRows)
{
    HttpServer server({"HTTP/1.0 200 OK\r\n\r\nQUENMARL\r\n203.0.113.5\r\n",
                       "alice 10.0.0.2\r\n\r\n\n\rbob-has-a-long-name-here\r\n"});
    ASSERT_EQ(1, netHttpGetQuery("127.0.0.1", "party/party.php", "GETIPS=1"));
    EXPECT_EQ("GET http://127.0.0.1/party/party.php?GETIPS=1 HTTP/1.0\r\n\r\n", server.request());
    // One receive: what the server sent in its second send may or may not be there yet, so the
    // parse is checked on a whole reply below.
    reply("HTTP/1.0 200 OK\r\n\r\nQUENMARL\r\n203.0.113.5\r\nalice 10.0.0.2\r\n\r\n\n\r"
          "bob-has-a-long-name-here\r\n");
    EXPECT_EQ(2, netParseReplyLines("QUENMARL", "rows", 16));
    EXPECT_STREQ("203.0.113.5", netPublicAddress());
    EXPECT_EQ("alice 10.0.0.2", row(0, 16));
    EXPECT_EQ("bob-has-a-long-", row(1, 16)); // 20+ characters cut to 15
    // Two rows of 16 bytes end at byte 31, so byte 32 must still hold the filling.
    EXPECT_EQ('#', storage_[32]);              // nothing past the rows

    // An unknown variable gives -1, which differs from the 0 of a reply without rows.
    EXPECT_EQ(-1, netParseReplyLines("QUENMARL", "missing", 16));
}

TEST_F(NetReplyRowsTest, ParseCases)
{
    // With 20 bytes and a width of 8, 20 / 8 = 2 whole rows fit and r3 is left out. A width of 1
    // has room for the terminator only, so its rows count but are empty.
    const struct {
        const char* what;
        std::string reply;
        int w;
        int storageBytes;
        int rows;
        std::vector<std::string> stored;
        const char* address; // after the parse; null: unchanged
    } cases[] = {
        {"empty reply", "", 16, 256, 0, {}, nullptr},
        {"no marker", "a\r\nb\r\n", 16, 256, 0, {}, nullptr},
        {"ends after the marker", "x\r\nQUENMARL\r\n", 16, 256, 0, {}, ""},
        {"marker alone at the end", "QUENMARL", 16, 256, 0, {}, ""},
        {"blank-line runs", "QUENMARL\n1.2.3.4\r\n\r\n\r\na\n\n\nb\r\r", 16, 256, 2, {"a", "b"}, "1.2.3.4"},
        {"second marker is a row", "QUENMARL\nip\nr1\nQUENMARL\nr2", 16, 256, 3, {"r1", "QUENMARL", "r2"}, "ip"},
        {"width 1: empty rows", "QUENMARL\nip\nabc\ndef", 1, 256, 2, {"", ""}, "ip"},
        {"only what fits", "QUENMARL\nip\nr1\nr2\nr3", 8, 20, 2, {"r1", "r2"}, "ip"},
        {"width 0 stores nothing", "QUENMARL\nip\nr1", 0, 256, 0, {}, "ip"},
    };
    for (const auto& c : cases) {
        useStorage(c.storageBytes);
        reply("QUENMARL\nbefore\n");
        // Sets the public address to "before", so that a parse that leaves it alone can be told
        // from one that empties it.
        netParseReplyLines("QUENMARL", "rows", 16);
        reply(c.reply);
        EXPECT_EQ(c.rows, netParseReplyLines("QUENMARL", "rows", c.w)) << c.what;
        for (size_t r = 0; r < c.stored.size(); ++r) {
            EXPECT_EQ(c.stored[r], row(int(r), c.w)) << c.what;
        }
        EXPECT_STREQ(c.address ? c.address : "before", netPublicAddress()) << c.what;
    }

    // By key: the line after the key is the first row, the public address stays.
    reply("QUENMARL\nbefore\n");
    netParseReplyLines("QUENMARL", "rows", 16);
    reply("HTTP/1.0 200 OK\r\n\r\nKEY\r\nfirst\r\nsecond\r\n");
    EXPECT_EQ(2, netParseReplyByKey("KEY", "rows", 16));
    EXPECT_EQ("first", row(0, 16));
    EXPECT_EQ("second", row(1, 16));
    EXPECT_STREQ("before", netPublicAddress());

    // A line over 1,023 characters is cut there.
    reply("QUENMARL\nip\n" + std::string(2000, 'z'));
    useStorage(4096);
    // The width of 2048 is larger than the line limit, so the cut at 1,023 can't come from the row
    // width.
    EXPECT_EQ(1, netParseReplyLines("QUENMARL", "rows", 2048));
    EXPECT_EQ(1023u, row(0, 2048).size());

    // A read-only text takes no rows.
    target_->variable().textBorrow = TEXT_READ_ONLY;
    reply("QUENMARL\nip\nr1");
    EXPECT_EQ(0, netParseReplyLines("QUENMARL", "rows", 16));
}

TEST(NetHttpTest, PartyQueries)
{
    const struct {
        NetPartyRequest request;
        const char* name;
        const char* query;
    } cases[] = {
        {NetPartyRequest::Join, "Quen", "SETIP=1&GETIPS=1&DELIP=0&CREATE=0&NAME=Quen"},
        {NetPartyRequest::Create, "a b&c=d", "SETIP=1&GETIPS=1&DELIP=0&CREATE=1&NAME=a%20b%26c%3Dd"},
        {NetPartyRequest::Leave, "x-y_z.~\r\n\xe9", "SETIP=0&GETIPS=0&DELIP=1&CREATE=0&NAME=x-y_z.~%0D%0A%E9"},
        {NetPartyRequest::Update, "ignored", "SETIP=0&GETIPS=1&DELIP=0&CREATE=0&NAME=WWW"},
    };
    for (const auto& c : cases) {
        char query[1024];
        ASSERT_TRUE(netPartyQuery(c.request, c.name, query, sizeof(query)));
        EXPECT_STREQ(c.query, query);
    }
    char small[20];
    // The query has 43 characters, so 20 bytes can't hold it and the call reports failure.
    EXPECT_FALSE(netPartyQuery(NetPartyRequest::Join, "Quen", small, sizeof(small)));

    // Sent byte for byte to the party page of the configured host.
    netSetPartyHost("127.0.0.1");
    {
        HttpServer server({"HTTP/1.0 200 OK\r\n\r\nQUENMARL\r\n127.0.0.1\r\n"});
        EXPECT_EQ(1, netPartyRequest(NetPartyRequest::Create, "a b"));
        EXPECT_EQ("GET http://127.0.0.1/party/party.php?SETIP=1&GETIPS=1&DELIP=0&CREATE=1&NAME=a%20b HTTP/1.0\r\n\r\n",
                  server.request());
    }
    // Without a party host nothing is sent.
    netSetPartyHost("");
    IdlePort port;
    EXPECT_EQ(0, netPartyRequest(NetPartyRequest::Join, "Quen"));
    EXPECT_FALSE(port.reached());
}

TEST(NetHttpTest, StartsWith)
{
    EXPECT_TRUE(netStartsWith("Content-Length: 5", "Content-Length: "));
    EXPECT_FALSE(netStartsWith("content-length: 5", "Content-Length: "));
    // A text shorter than the prefix is no match, even when it agrees as far as it goes.
    EXPECT_FALSE(netStartsWith("Content", "Content-Length: "));
    EXPECT_TRUE(netStartsWith("abc", ""));
}

} // namespace
