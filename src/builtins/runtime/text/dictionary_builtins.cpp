// The 64 script dictionaries: byte tries that map words to integer tags. They live from their
// initDico or initArrayDico until the next one of the same number, across restarts and runs.
// The three writers always answer 0: a number outside 0..63, a missing dictionary or an array that
// does not hold its elements changes nothing. A lookup that finds nothing answers -1.

#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"

#include "foundation/lists/trie.h"
#include "script/script_records.h"

#include <iterator>
#include <string>

namespace {

constexpr int32_t DICTIONARY_COUNT = 64;

TrieNode* dictionaries[DICTIONARY_COUNT] = {};

bool validNumber(int32_t dico) { return dico >= 0 && dico < DICTIONARY_COUNT; }

// A failed allocation leaves the dictionary absent.
void resetDictionary(int32_t dico) {
    trieFree(dictionaries[dico]);
    dictionaries[dico] = trieNewNode();
}

int32_t YUB_MSABI initDico(ScriptVariable* args, int32_t*, const char*) {
    const int32_t dico = args[0].intValue;
    if (validNumber(dico)) resetDictionary(dico);
    return 0;
}

int32_t YUB_MSABI initArrayDico(ScriptVariable* args, int32_t*, const char*) {
    const int32_t dico = args[0].intValue;
    const RuntimeText vars = runtimeText(&args[1]);
    const int32_t nvars = args[2].intValue;
    const int32_t len = args[3].intValue;
    if (!validNumber(dico) || !vars.present()) return 0;
    if (nvars > 0 && !runtimeElementsInside(vars, len, nvars)) return 0;
    resetDictionary(dico);
    for (int32_t i = 0; i < nvars && dictionaries[dico]; ++i) {
        const RuntimeElement e = runtimeElement(vars, len, i);
        trieInsert(dictionaries[dico], std::string(e.text, size_t(e.length)).c_str(), i);
    }
    return 0;
}

int32_t YUB_MSABI setMotDico(ScriptVariable* args, int32_t*, const char*) {
    const int32_t dico = args[0].intValue;
    const RuntimeText word = runtimeText(&args[1]);
    if (validNumber(dico) && word.readable() && dictionaries[dico])
        trieInsert(dictionaries[dico], word.text, args[2].intValue);
    return 0;
}

// The word from byte ofs of a text argument, or null when it lies outside.
const char* wordFrom(const RuntimeText& word, int32_t ofs) {
    if (!word.readable() || ofs < 0 || ofs > word.length()) return nullptr;
    return word.text + ofs;
}

int32_t lookUp(int32_t dico, const char* word, bool prefix) {
    if (!validNumber(dico) || !dictionaries[dico] || !word) return -1;
    return prefix ? trieLookupPrefix(dictionaries[dico], word) : trieLookup(dictionaries[dico], word);
}

int32_t YUB_MSABI getMotDico(ScriptVariable* args, int32_t*, const char*) {
    return lookUp(args[0].intValue, wordFrom(runtimeText(&args[1]), 0), false);
}

int32_t YUB_MSABI getMotDicoOfs(ScriptVariable* args, int32_t*, const char*) {
    return lookUp(args[0].intValue, wordFrom(runtimeText(&args[1]), args[2].intValue), false);
}

int32_t YUB_MSABI getTruncMotDicoOfs(ScriptVariable* args, int32_t*, const char*) {
    return lookUp(args[0].intValue, wordFrom(runtimeText(&args[1]), args[2].intValue), true);
}

int32_t YUB_MSABI getStringDico(ScriptVariable* args, int32_t*, const char*) {
    const RuntimeElement e = runtimeElement(runtimeText(&args[1]), args[2].intValue, args[3].intValue);
    if (!e.text) return -1;
    return lookUp(args[0].intValue, std::string(e.text, size_t(e.length)).c_str(), false);
}

const RuntimeIntRow dictionaryIntRows[] = {
    {"int initDico(int dico)", initDico},
    {"int initArrayDico(int dico,char * _vars,int nvars,int len)", initArrayDico},
    {"int setMotDico(int dico,char * _mot,int tag)", setMotDico},
    {"int getMotDico(int dico,char * _mot)", getMotDico},
    {"int getMotDicoOfs(int dico,char * _mot,int ofs)", getMotDicoOfs},
    {"int getTruncMotDicoOfs(int dico,char * _mot,int ofs)", getTruncMotDicoOfs},
    {"int getStringDico(int dico,char * _array,int size,int n)", getStringDico},
};

}  // namespace

RuntimeRowList dictionaryBuiltinRows() { return {dictionaryIntRows, int32_t(std::size(dictionaryIntRows)), nullptr, 0}; }
