// The line contract: split, chain order and matching, the end of the chain, numbers, and the
// addressing commands. Family handlers are replaced by a seam that records which entry ran.

#include "rz_fixture.h"

#include <array>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// What one handler call leaves for the test to read. A record names a chain entry or an operation,
// not both: recordEntry leaves op at GEN_OP_NONE and recordOp leaves entry at -1, so the two
// fields tell which way the line was dispatched.
struct Ran {
    int32_t entry = -1;   // chain index, or -1
    int32_t op = GEN_OP_NONE;
    float stepFactor = 0.0f;
    bool control = false;
    int32_t wordCount = 0;
    std::string word1;
};
std::vector<Ran> ran;

// The chain index is compiled into the function, so a handler that is given just the line can
// still report its position. Returning true marks the line as handled, which keeps a later entry
// that also matches from adding a second record.
template <int I>
bool recordEntry(RzLine& line)
{
    ran.push_back({I, GEN_OP_NONE, line.stepFactor, line.control, line.wordCount(), line.word(1)});
    return true;
}
bool recordOp(RzLine& line)
{
    ran.push_back({-1, line.opIndex, line.stepFactor, line.control, line.wordCount(), line.word(1)});
    return true;
}

template <std::size_t... I>
constexpr auto recorders(std::index_sequence<I...>)
{
    return std::array<RzHandler, sizeof...(I)>{recordEntry<int(I)>...};
}
constexpr std::size_t MAX_CHAIN = 320;
constexpr auto RECORDERS = recorders(std::make_index_sequence<MAX_CHAIN>{});

// Every chain entry and every end-of-chain operation records instead of running.
class ChainSeam : public RzTest {
protected:
    void SetUp() override
    {
        RzTest::SetUp();
        ran.clear();
        std::span<RzChainEntry> chain = genChain();
        ASSERT_LE(chain.size(), MAX_CHAIN);
        for (std::size_t i = 0; i < chain.size(); ++i) {
            saved.push_back(chain[i].handler);
            chain[i].handler = RECORDERS[i];
        }
        std::copy(std::begin(genOpHandlers), std::end(genOpHandlers), savedOps);
        for (int32_t i = 0; i < GEN_OP_COUNT; ++i) genOpHandlers[i] = recordOp;
    }
    void TearDown() override
    {
        // The chain and the operation table outlive the fixture, so both get their real handlers
        // back here; otherwise later tests in this process would record lines instead of executing
        // them.
        std::span<RzChainEntry> chain = genChain();
        for (std::size_t i = 0; i < chain.size(); ++i) chain[i].handler = saved[i];
        std::copy(std::begin(savedOps), std::end(savedOps), genOpHandlers);
        RzTest::TearDown();
    }
    // Finds the lowest chain index for a keyword. Without arg1 it accepts just an entry that asks
    // for no argument word, so firstEntry("SORTING") skips SORTING entries tied to a word. The -2
    // for no match equals neither a recorded index nor the -1 of recordOp, so a misspelt keyword
    // in a handled row fails.
    static int32_t firstEntry(const char* keyword, const char* arg1 = nullptr)
    {
        std::span<RzChainEntry> chain = genChain();
        for (std::size_t i = 0; i < chain.size(); ++i)
            if (std::strcmp(chain[i].keyword, keyword) == 0 &&
                (arg1 == nullptr ? chain[i].args[0] == nullptr
                                 : chain[i].args[0] != nullptr && std::strcmp(chain[i].args[0], arg1) == 0))
                return int32_t(i);
        return -2;
    }
    std::vector<RzHandler> saved;
    RzHandler savedOps[GEN_OP_COUNT];
};

} // namespace

TEST_F(ChainSeam, LineContractCases)
{
    // A row with handled false is checked for its result and for an empty record list; its other
    // columns are placeholders and are not compared.
    struct Row {
        const char* line;
        bool handled;
        int32_t entry;        // expected chain entry, -1 none
        int32_t op;           // expected operation, GEN_OP_NONE none
        // 10 when ++ or SPACE follows the operation, 1 for + or for no word. CTRL alone leaves it
        // at 1, while TNEGY ++ CTRL gives 10 and control together.
        float stepFactor;
        bool control;
        // Counts the keyword too: SETNAMES (a b) c gives 3, since the parentheses hold a b
        // together as one word and stay part of it.
        int32_t words;
        const char* word1;
    };
    // Chain positions are looked up, so the rows survive entries being inserted. Operation numbers
    // in the rows are literals such as 59 and 90 and have to follow a renumbering of the operation
    // table.
    const int32_t bevel = firstEntry("BEVEL");
    const int32_t setEmpty = firstEntry("SET", "EMPTY");
    const int32_t setNames = firstEntry("SETNAMES");
    const Row rows[] = {
        {"BEVEL", true, bevel, GEN_OP_NONE, 1, false, 1, ""},
        {"BEVEL 3", true, bevel, GEN_OP_NONE, 1, false, 2, "3"},
        {"BEVEL\t3\r\n", false, -1, GEN_OP_NONE, 0, false, 0, ""},  // the tab goes: "BEVEL3"
        {"bevel", false, -1, GEN_OP_NONE, 0, false, 0, ""},
        {"BEVELX", false, -1, GEN_OP_NONE, 0, false, 0, ""},
        {"SET EMPTY", true, setEmpty, GEN_OP_NONE, 1, false, 2, "EMPTY"},
        {"SET  EMPTY", false, -1, GEN_OP_NONE, 0, false, 0, ""},       // word 1 empty, word 2 EMPTY
        {"", false, -1, GEN_OP_NONE, 0, false, 0, ""},
        {"SETNAMES (a b) c", true, setNames, GEN_OP_NONE, 1, false, 3, "(a b)"},
        {"SET (abc def", false, -1, GEN_OP_NONE, 0, false, 0, ""},      // only "SET" is a word
        {"TPOSX ++", true, -1, 59, 10, false, 2, "++"},
        {"TPOSX SPACE", true, -1, 59, 10, false, 2, "SPACE"},
        {"TPOSX +", true, -1, 59, 1, false, 2, "+"},
        {"TPOSX", true, -1, 59, 1, false, 1, ""},
        {"RNEGZ CTRL", true, -1, 70, 1, true, 2, "CTRL"},
        {"TNEGY ++ CTRL", true, -1, 62, 10, true, 3, "++"},
        {"UNDO", false, -1, GEN_OP_NONE, 0, false, 0, ""},
        {"CENTERED", false, -1, GEN_OP_NONE, 0, false, 0, ""},
        {"MERGE", true, -1, 24, 1, false, 1, ""},
        {"ATTR", true, -1, 90, 1, false, 1, ""},
        {"SETEMPTY", true, firstEntry("SETEMPTY"), GEN_OP_NONE, 1, false, 1, ""},
        {"APPLY", true, firstEntry("APPLY"), GEN_OP_NONE, 1, false, 1, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        ran.clear();
        EXPECT_EQ(run(row.line), row.handled);
        if (!row.handled) {
            EXPECT_TRUE(ran.empty());
            continue;
        }
        ASSERT_EQ(ran.size(), 1u);
        EXPECT_EQ(ran[0].entry, row.entry);
        EXPECT_EQ(ran[0].op, row.op);
        EXPECT_EQ(ran[0].stepFactor, row.stepFactor);
        EXPECT_EQ(ran[0].control, row.control);
        EXPECT_EQ(ran[0].wordCount, row.words);
        EXPECT_EQ(ran[0].word1, row.word1);
    }
}

TEST_F(ChainSeam, EveryKeywordReachesItsFirstEntry)
{
    std::span<RzChainEntry> chain = genChain();
    for (std::size_t i = 0; i < chain.size(); ++i) {
        // The first entry taking this keyword with these argument words.
        std::size_t first = i;
        // Entry j takes entry i's line when the keywords agree and each argument j asks for is
        // equal in i. A null argument in j accepts whatever i has, while a null in i does not
        // satisfy a word that j requires. The lowest such j is the expected target.
        for (std::size_t j = 0; j < i; ++j) {
            bool same = std::strcmp(chain[j].keyword, chain[i].keyword) == 0;
            // same is assigned afresh for each k, so testing it in the loop condition is what
            // stops a later match from hiding an earlier mismatch.
            for (int k = 0; k < 3 && same; ++k)
                same = chain[j].args[k] == nullptr ||
                       (chain[i].args[k] != nullptr && std::strcmp(chain[j].args[k], chain[i].args[k]) == 0);
            if (same) {
                first = j;
                break;
            }
        }
        std::string line = chain[i].keyword;
        for (int k = 0; k < 3 && chain[i].args[k] != nullptr; ++k) line += std::string(" ") + chain[i].args[k];
        SCOPED_TRACE(line);
        ran.clear();
        EXPECT_TRUE(run(line));
        ASSERT_EQ(ran.size(), 1u);
        EXPECT_EQ(ran[0].entry, int32_t(first));
    }
    // The second ALLEXTERIOR is never reached; SORTING with another word reaches its catch-all entry.
    ran.clear();
    run("ALLEXTERIOR");
    EXPECT_EQ(ran.at(0).entry, 1);
    ran.clear();
    run("SORTING OTHER");
    EXPECT_EQ(ran.at(0).entry, firstEntry("SORTING"));
}

TEST_F(ChainSeam, WorkThenGoOnFallsThroughUnhandled)
{
    // An entry that does its work and lets the line go on ends unhandled when nothing later matches.
    std::span<RzChainEntry> chain = genChain();
    const int32_t fit = firstEntry("FIT");
    // This replaces the recorder, not the real handler, which SetUp has already put in saved, so
    // TearDown undoes it as well.
    chain[std::size_t(fit)].handler = [](RzLine&) {
        ran.push_back({});
        return false;
    };
    EXPECT_FALSE(run("FIT SELECTED"));
    // One record shows that FIT matched and ran, so the false result comes from the end of the
    // chain and not from a line that found no entry.
    EXPECT_EQ(ran.size(), 1u);
}

TEST(RzOpTable, LookupIsExactAndWhole)
{
    EXPECT_EQ(genOpLookup("UNDO"), 0);
    EXPECT_EQ(genOpLookup("ATTR"), 90);
    EXPECT_EQ(genOpLookup("ADD CUBE"), 1);
    EXPECT_EQ(genOpLookup("SCALE MUL"), 44);
    EXPECT_EQ(genOpLookup("add cube"), GEN_OP_NONE);
    EXPECT_EQ(genOpLookup("ADD"), GEN_OP_NONE);
    EXPECT_EQ(genOpLookup("ADD CUBE "), GEN_OP_NONE);
    EXPECT_EQ(genOpLookup(""), GEN_OP_NONE);
    EXPECT_EQ(genOpNames[GEN_OP_COUNT], nullptr);
}

TEST(RzWords, SplitEdges)
{
    static RedUvizuzWords words;  // 512 KB: not on the stack
    EXPECT_EQ(genSplitWords("A B C D E", words), 5);
    EXPECT_EQ(genSplitWords("X Y", words), 2);
    EXPECT_STREQ(words.word[3], "");  // cleared from the previous line
    // A blank closes the word before it even when that word is empty, while the end of the line
    // adds no word after a trailing blank. The long case below follows from this: K and 4094
    // blanks fill 4095 bytes, the first blank closes K and the other 4093 close empty words, 4094
    // in all.
    EXPECT_EQ(genSplitWords(" LEAD", words), 2);
    EXPECT_STREQ(words.word[0], "");
    EXPECT_STREQ(words.word[1], "LEAD");
    EXPECT_EQ(genSplitWords("TRAIL ", words), 1);

    // The two lengths lie on either side of the limit at which a word is refused: 200 characters
    // are shortened and Z is still found, 300 stop the split with K as the lone word.
    const std::string w200(200, 'a'), w300(300, 'b');
    EXPECT_EQ(genSplitWords(("K " + w200 + " Z").c_str(), words), 3);
    EXPECT_EQ(std::strlen(words.word[1]), 127u);  // cut to the word's size
    EXPECT_STREQ(words.word[2], "Z");
    EXPECT_EQ(genSplitWords(("K " + w300 + " Z").c_str(), words), 1);  // too long: ends the split

    // 4096 blanks after a word: the line is cut to the 4095-byte work buffer, one empty word per blank
    // but the last.
    EXPECT_EQ(genSplitWords(("K" + std::string(4096, ' ') + "Z").c_str(), words), 4094);
    // Longer than the work buffer: cut, never read past it.
    EXPECT_EQ(genSplitWords(std::string(10000, 'Q').c_str(), words), 1);
    EXPECT_EQ(std::strlen(words.word[0]), 127u);
}

TEST(RzWords, NumbersReadAsC)
{
    // v starts at 7, so a value of 7 in a row means that a failed read left the caller's variable
    // alone. Numbers beyond int32_t still count as read and clamp to INT_MAX or INT_MIN.
    struct IntRow {
        const char* word;
        bool read;
        int32_t value;
    } ints[] = {{"12abc", true, 12}, {"45.5", true, 45}, {"", false, 7}, {"abc", false, 7}, {"-3", true, -3},
                {" 8", true, 8},     {"+4", true, 4},    {"-", false, 7}, {"99999999999999", true, INT_MAX},
                {"-99999999999999", true, INT_MIN}};
    for (const IntRow& row : ints) {
        int32_t v = 7;
        EXPECT_EQ(genReadInt(row.word, v), row.read) << row.word;
        EXPECT_EQ(v, row.value) << row.word;
    }
    float f = 2.0f;
    EXPECT_FALSE(genReadFloat("", f));
    EXPECT_EQ(f, 2.0f);
    EXPECT_TRUE(genReadFloat("1.5x", f));
    EXPECT_EQ(f, 1.5f);
    EXPECT_TRUE(genReadFloat("nan", f));
    EXPECT_TRUE(std::isnan(f));
    EXPECT_TRUE(genReadFloat("-inf", f));
    EXPECT_TRUE(std::isinf(f));
    // A number beyond the float range becomes infinity and still counts as read, unlike integers,
    // which clamp to a finite limit.
    EXPECT_TRUE(genReadFloat("1e300", f));
    EXPECT_TRUE(std::isinf(f));
}

TEST_F(RzTest, EveryLineMarksTheAddressedObjectsFirst)
{
    addWorld();
    addWorld();
    scene->selectedObject = 1;
    EXPECT_FALSE(run("NOSUCHWORD"));
    EXPECT_EQ(scene->worldObjects[0]->changed, 0);
    EXPECT_EQ(scene->worldObjects[1]->changed, 1);

    // Selection mode without marks: nothing is marked.
    clearChanged();
    // Object 1 still has the focus here, which shows that selection mode takes its targets from
    // selectionMarks in place of the focus.
    selectionMode = 1;
    EXPECT_FALSE(run("NOSUCHWORD"));
    EXPECT_EQ(scene->worldObjects[1]->changed, 0);
    selectionMarks[0] = 1;
    run("NOSUCHWORD");
    EXPECT_EQ(scene->worldObjects[0]->changed, 1);
    EXPECT_EQ(scene->worldObjects[1]->changed, 0);

    // A focus out of range marks nothing and never reads past the table.
    clearChanged();
    selectionMode = 0;
    // With two objects added, 2 is the first index that names none; the negative and extreme
    // values check that the range test covers both ends.
    for (int32_t focus : {-1, 2, 8191, 8192, INT_MAX, INT_MIN}) {
        scene->selectedObject = focus;
        run("NOSUCHWORD");
    }
    EXPECT_EQ(scene->worldObjects[0]->changed + scene->worldObjects[1]->changed, 0);
}

TEST_F(RzTest, ToggleAndSetSel)
{
    // TOGGLE flips the one mode it names. SETSEL clears marks, focus and the two scene modes
    // whatever its word is, so SETSEL other switches neither selection mode yet still clears. A
    // word that neither command knows still leaves the line handled.
    struct Row {
        const char* line;
        int32_t added, selection;        // before
        int32_t wantAdded, wantSelection;
        bool clearsFocusAndModes;
    } rows[] = {
        {"TOGGLE ADDED", 0, 1, 1, 1, false},
        {"TOGGLE ADDED", 1, 0, 0, 0, false},
        {"TOGGLE SELECTION", 1, 0, 1, 1, false},
        {"TOGGLE OTHER", 1, 1, 1, 1, false},
        {"SETSEL ADDED", 0, 1, 1, 0, true},
        {"SETSEL WORLD", 1, 1, 0, 0, true},
        {"SETSEL SELECTION", 1, 0, 1, 1, true},
        {"SETSEL NOSELECTION", 1, 1, 1, 0, true},
        {"SETSEL", 1, 1, 1, 1, true},
        {"SETSEL other", 0, 1, 0, 1, true},
    };
    // Marks, focus and scene modes are set non-zero again for each row, because a SETSEL row
    // clears them and the next row must start from values whose clearing would show.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        addedSelectionMode = row.added;
        selectionMode = row.selection;
        selectionMarks[5] = 1;
        scene->selectedObject = 3;
        scene->selectedObject2 = 4;
        scene->genFacesMarked = 1;
        scene->genVertexSelectMode = 1;
        EXPECT_TRUE(run(row.line));
        EXPECT_EQ(addedSelectionMode, row.wantAdded);
        EXPECT_EQ(selectionMode, row.wantSelection);
        // TOGGLE SELECTION drops the marks but keeps focus and scene modes, so it needs a case of
        // its own beside the SETSEL rows.
        const bool toggledSelection = std::string(row.line) == "TOGGLE SELECTION";
        EXPECT_EQ(selectionMarks[5], row.clearsFocusAndModes || toggledSelection ? 0 : 1);
        EXPECT_EQ(scene->selectedObject, row.clearsFocusAndModes ? 0 : 3);
        EXPECT_EQ(scene->selectedObject2, row.clearsFocusAndModes ? 0 : 4);
        EXPECT_EQ(scene->genFacesMarked, row.clearsFocusAndModes ? 0 : 1);
        EXPECT_EQ(scene->genVertexSelectMode, row.clearsFocusAndModes ? 0 : 1);
    }
}
