#pragma once

// The network built-ins' state: one connection and one receive list per program number 0..7, the
// participant name, the mesh setting, the large transfer and the frame accumulator. Received data
// messages arrive through netDeliverMessage on the connection threads.

#include "builtins/runtime/net/net_receive_list.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

struct NetConnection;
struct NetDelivery;

inline constexpr int32_t NET_PROGRAM_COUNT = 8;
inline constexpr int32_t NET_BODY_HEADER = 24;
inline constexpr int32_t NET_BODY_VALUE_LIMIT = 2048;
inline constexpr int32_t NET_BODY_RECORD = NET_BODY_HEADER + NET_BODY_VALUE_LIMIT;  // 2,072
inline constexpr int32_t NET_LABEL_BYTES = 16;
inline constexpr int32_t NET_LARGE_LIMIT = 64 << 20;
inline constexpr int32_t NET_LARGE_COMPLETE = -666;
inline constexpr int32_t NET_BUILTIN_WAIT_MS = 10000;

// Body kinds.
enum NetBodyKind : int32_t {
    NET_BODY_INT = 0,
    NET_BODY_FLOAT = 1,
    NET_BODY_INT_ARRAY = 2,
    NET_BODY_FLOAT_ARRAY = 3,
    NET_BODY_TEXT = 4,
    NET_BODY_STRUCT = 5,
    NET_BODY_LARGE_CHUNK = 6,
    NET_BODY_LARGE_HEADER = 7,
};

struct NetProgramSlot {
    std::unique_ptr<NetConnection> connection;
    int32_t active = 0;
    std::mutex receiveLock;  // the connection thread appends, the script reads
    NetReceiveList receiveList;
    bool dropNoted = false;  // the first record the bound dropped was noted on standard error
};
extern NetProgramSlot netProgramSlots[NET_PROGRAM_COUNT];

struct NetLargeTransfer {
    std::mutex lock;
    std::vector<uint8_t> buffer;
    bool hasBuffer = false;
    int32_t size = 0;
    int32_t counter = -1;  // chunks taken; -666 complete; -1 none
};
extern NetLargeTransfer netLargeTransfer;

extern char localParticipantName[64];
extern int32_t meshSetting;
extern float synchroAccumulator;

// Where the built-ins' connections listen and connect from (network byte order; 0: any). Tests put
// their participants on loopback.
extern uint32_t netBuiltinBindAddress;

// The delivery hook of every connection the built-ins open: `context` is the program number. Always
// consumes the message.
bool netDeliverMessage(const NetDelivery& delivery, int32_t context);

// Every program's connection closed, the lists emptied and the settings back to their start values.
void netBuiltinsResetAll();
