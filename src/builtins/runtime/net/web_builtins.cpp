// Files fetched over HTTP, the party service's requests and free-form queries whose reply lines land
// in a script text used as rows. The HTTP layer refuses request parts that would reshape a request;
// the party requests send nothing until the user names a service host.

#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"
#include "builtins/runtime/text/shared_text_storage.h"
#include "net/net_http.h"
#include "script/script_records.h"

#include <iterator>

namespace {

using Args = ScriptVariable*;

int32_t YUB_MSABI downloadWEBFile(Args a, ScriptProgram*, const char*) {
    // Named in the running function of this thread, as the other web rows are.
    ScriptVariable* v = runtimeNamedVariable(a[2]);
    if (!v || v->kind != VAR_TEXT) return -1;
    runtimeReplaceTextStorage(v, nullptr, 0);
    int32_t size = 0;
    uint8_t* block = netDownloadWithWinsock(runtimeTextArgument(a[0]), runtimeTextArgument(a[1]), &size);
    if (!block) return size < 0 ? -1 : 0;
    runtimeReplaceTextStorage(v, reinterpret_cast<char*>(block), size);
    return size;
}

// A party request, then the reply's rows after the service's marker.
int32_t partyRows(NetPartyRequest request, const char* userName, ScriptVariable& rows, int32_t sizeline) {
    if (!netPartyRequest(request, userName)) return -1;
    return netParseReplyLines(NET_PARTY_MARKER, runtimeTextArgument(rows), sizeline);
}

int32_t YUB_MSABI webRegisterJoin(Args a, int32_t*, const char*) {
    return partyRows(NetPartyRequest::Join, runtimeTextArgument(a[0]), a[1], a[2].intValue);
}
int32_t YUB_MSABI webRegisterCreate(Args a, int32_t*, const char*) {
    return partyRows(NetPartyRequest::Create, runtimeTextArgument(a[0]), a[1], a[2].intValue);
}
int32_t YUB_MSABI webUnregister(Args a, int32_t*, const char*) {
    return netPartyRequest(NetPartyRequest::Leave, runtimeTextArgument(a[0])) ? 0 : -1;
}
int32_t YUB_MSABI webUpdateInfo(Args a, int32_t*, const char*) {
    return partyRows(NetPartyRequest::Update, nullptr, a[0], a[1].intValue);
}

int32_t YUB_MSABI webRequest(Args a, int32_t*, const char*) {
    if (!netHttpGetQuery(runtimeTextArgument(a[0]), runtimeTextArgument(a[1]), runtimeTextArgument(a[2]))) return -1;
    return netParseReplyByKey(runtimeTextArgument(a[3]), runtimeTextArgument(a[4]), a[5].intValue);
}

int32_t YUB_MSABI webRequestBasic(Args a, int32_t*, const char*) {
    if (!netHttpSendRequest(runtimeTextArgument(a[0]), runtimeTextArgument(a[1]))) return -1;
    return netParseReplyByKey(runtimeTextArgument(a[2]), runtimeTextArgument(a[3]), a[4].intValue);
}

int32_t YUB_MSABI webPublicIP(Args a, int32_t*, const char*) {
    const RuntimeText dest = runtimeNamedText(a[0]);
    if (!dest.present()) return -1;
    runtimeTextSet(dest, netPublicAddress());
    return 0;
}

const RuntimeIntRow webIntRows[] = {
    {"int webRegisterJoin(char * username,char * str,int sizeline)", webRegisterJoin},
    {"int webRegisterCreate(char * username,char * str,int sizeline)", webRegisterCreate},
    {"int webUnregister(char * username,char * str,int sizeline)", webUnregister},
    {"int webUpdateInfo(char * str,int sizeline)", webUpdateInfo},
    {"int webRequest(char * server,char * php,char * query,char * skey,char * str,int sizeline)", webRequest},
    {"int webRequestBasic(char * server,char * msg,char * skey,char * str,int sizeline)", webRequestBasic},
    {"int webPublicIP(char * namevar)", webPublicIP},
};

const RuntimeContextRow webContextRows[] = {
    {"int downloadWEBFile(char *website,char *filename,char *svar)", downloadWEBFile},
};

}  // namespace

RuntimeRowList webBuiltinRows() {
    return {webIntRows, int32_t(std::size(webIntRows)), nullptr, 0, webContextRows, int32_t(std::size(webContextRows))};
}
