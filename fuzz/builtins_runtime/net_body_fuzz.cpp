// Fuzzed bytes as data message bodies delivered to program 0: each body is preceded by two bytes of
// its length (cut to what is left). Every record that arrived is then read with netrecv and
// netrecvStr under its own label into a variable of every kind, and the large-transfer readers take
// what they find. Peers are outside input: nothing may be read or written past a body or a variable.
#include "../../tests/host/builtin_call_args.h"
#include "apps/player_setup.h"
#include "builtins/runtime/net/net_builtins.h"
#include "host/main_program.h"
#include "net/net_group.h"
#include "script/current_function.h"
#include "script/script_program.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const VARIABLES[] = {"i", "f", "ia", "fa", "t", "v", "h"};

void prepare() {
    static const bool ready = [] {
        if (!playerStaticSetup()) std::abort();
        mainProgramText =
            "int i;\nfloat f;\nint ia[3];\nfloat fa[2];\nchar t[10];\nvector v;\nchar h[40];\n"
            "void OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        if (!compileMainProgram(1)) std::abort();
        mainProgram->runningFn = mainProgram->openFn;
        setCurrentFunction(mainProgram->openFn);
        // A connection that never opens: the receive rows need one to be active.
        netProgramSlots[0].connection = std::make_unique<NetConnection>();
        netProgramSlots[0].active = 1;
        return true;
    }();
    (void)ready;
}

int32_t context(const char* declaration, BuiltinArgs& a) {
    const BuiltinRow* row = builtinRowOf(declaration);
    return row && row->contextHandler ? row->contextHandler(a.v, mainProgram, nullptr) : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    prepare();
    size_t at = 0;
    while (at + 2 <= size) {
        const size_t wanted = size_t(data[at]) | (size_t(data[at + 1]) << 8);
        at += 2;
        const size_t n = std::min(wanted, size - at);
        // The delivery says how many bytes the frame carried; nothing past them may be read.
        auto delivery = std::make_unique<NetDelivery>();
        std::memcpy(delivery->payload, data + at, std::min(n, sizeof delivery->payload));
        delivery->length = int32_t(std::min(n, sizeof delivery->payload));
        netDeliverMessage(*delivery, 0);
        at += n;
    }

    std::vector<std::string> labels;
    {
        std::lock_guard<std::mutex> hold(netProgramSlots[0].receiveLock);
        netProgramSlots[0].receiveList.forEach([&](const NetReceivedRecord& r) {
            const char* label = reinterpret_cast<const char*>(r.body.data() + 8);
            labels.emplace_back(label, strnlen(label, 15));
        });
    }
    for (std::string& label : labels) {
        for (const char* variable : VARIABLES) {
            BuiltinArgs a;
            a.text(0, label.data(), int32_t(label.size() + 1)).text(1, const_cast<char*>(variable), int32_t(std::strlen(variable) + 1));
            context("int netrecv(char *_name,char *_var_name)", a);
            context("int netrecvStr(char *_name,char *_var_name)", a);
        }
    }
    BuiltinArgs none;
    context("int netgetlargesize()", none);
    char h[] = "h";
    BuiltinArgs large;
    large.text(0, h, sizeof h).i(1, 0);
    context("int netgetlargedata(char * _svar,int size)", large);

    {
        std::lock_guard<std::mutex> hold(netProgramSlots[0].receiveLock);
        netProgramSlots[0].receiveList.clear();
    }
    std::lock_guard<std::mutex> hold(netLargeTransfer.lock);
    netLargeTransfer.buffer.clear();
    netLargeTransfer.hasBuffer = false;
    netLargeTransfer.size = 0;
    netLargeTransfer.counter = -1;
    return 0;
}
