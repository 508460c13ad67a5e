#pragma once

// Two small HTTP/1.0 clients over plain TCP: a download that returns the body of a GET by its
// Content-Length, and a one-shot query whose reply is kept for line parsing; with them the party
// service's requests. They run in the calling thread and share process-wide buffers.

#include <cstddef>
#include <cstdint>

constexpr int NET_HTTP_BLOCK = 65536;
constexpr int NET_HTTP_REQUEST_LIMIT = 511; // characters of a request text
constexpr int64_t NET_HTTP_DOWNLOAD_LIMIT = int64_t(256) << 20;
constexpr int NET_HTTP_RECEIVE_WAIT_MS = 10000;
// How often a receive that waits looks at the run's stop request.
constexpr int NET_HTTP_STOP_CHECK_MS = 100;
constexpr int NET_PUBLIC_ADDRESS_SIZE = 128;
constexpr const char* NET_PARTY_PAGE = "party/party.php";
constexpr const char* NET_PARTY_MARKER = "QUENMARL";

// The port requests go to (80); tests point it at their own server.
int netHttpPort();
void netSetHttpPort(int port);

bool netStartsWith(const char* text, const char* prefix);

// "GET http://host/path HTTP/1.0" followed by the blank line, into `out`; false (out empty) when a
// part is missing or holds a byte at or below 0x20 or 0x7F, or the text would exceed 511 characters.
// `query` null leaves out the "?query".
bool netHttpRequestText(const char* host, const char* path, const char* query, char* out, size_t size);

// The body of GET http://host/path: a heap block (std::free) of *size bytes, or null. A reply without
// "Content-Length: " or with fewer body bytes than announced sets *size to -1; a refused request, a
// failed look-up, connect or send, or the run's stop request leaves it unchanged.
uint8_t* netHttpDownload(const char* host, const char* path, int32_t* size);
// The same after starting the socket library when it is not started (it stays started).
uint8_t* netDownloadWithWinsock(const char* host, const char* path, int32_t* size);

// Reads a download reply from `receive` (bytes received, 0 at the end, -1 on failure,
// NET_RECEIVE_STOPPED when the run's stop request ended the wait; it never asks for more than
// `length`): steps after the request was sent, shared with the fuzz target. The body is received
// straight into the block returned, nothing else of it is held. A stopped download answers null with
// *size unchanged.
constexpr int NET_RECEIVE_STOPPED = -2;
using NetReceiveFunction = int (*)(void* context, uint8_t* into, int length);
uint8_t* netReceiveDownload(NetReceiveFunction receive, void* context, int32_t* size);

// GET http://host/page?query into the reply buffer (one receive); 1, or 0 on failure.
int32_t netHttpGetQuery(const char* host, const char* page, const char* query);
// Sends a request text exactly as written (the caller's own) to host at the HTTP port and receives
// once into the reply buffer; 1, or 0 when the host name holds a byte at or below 0x20 or 0x7F, the
// host cannot be reached or the send is short.
int32_t netHttpSendRequest(const char* host, const char* request);
// The reply buffer: NET_HTTP_BLOCK bytes, its text always ends with a zero inside.
char* netReplyBuffer();
// The line after the marker in the last reply parsed by netParseReplyLines (127 characters at most).
const char* netPublicAddress();

// Rows of the reply after the marker line into the text variable `variableName` of the running
// function, w bytes a row (w - 1 characters and a zero); the line after the marker becomes the public
// address. Rows are stored while they fit in the variable. The number of rows, 0 for an empty reply,
// -1 without the variable.
int32_t netParseReplyLines(const char* marker, const char* variableName, int32_t w);
// The same, with the line after the key as the first row and the public address left alone.
int32_t netParseReplyByKey(const char* key, const char* variableName, int32_t w);

// The party service.
enum class NetPartyRequest { Join, Create, Leave, Update };
// The service's host: empty (nothing is contacted) unless the user names one.
const char* netPartyHost();
void netSetPartyHost(const char* host);
// "SETIP=a&GETIPS=b&DELIP=c&CREATE=d&NAME=n" with the name percent-encoded ("WWW" for an update);
// false when it does not fit `size`.
bool netPartyQuery(NetPartyRequest request, const char* userName, char* out, size_t size);
// The request to the party host's page; 1, or 0 on failure or without a party host.
int32_t netPartyRequest(NetPartyRequest request, const char* userName);
