// The template table against the documented layout: operand lists, sizes, terminators, encodings.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script/machine/jit_templates.h"

// The x64 layout; jit_template_table_x86_test.cpp holds the x86 one.
#if defined(__x86_64__)

namespace {

// Placeholders found in a body, in order: '8' for 88 77 66 55 44 33 22 11, '4' for 44 33 22 11.
std::string scanPlaceholders(const uint8_t* body, int32_t length, std::vector<int32_t>* offsets = nullptr)
{
    static const uint8_t address[8] = {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11};
    static const uint8_t immediate[4] = {0x44, 0x33, 0x22, 0x11};
    std::string kinds;
    for (int32_t p = 0; p < length;) {
        if (p + 8 <= length && std::memcmp(body + p, address, 8) == 0) {
            kinds += '8';
            if (offsets) offsets->push_back(p);
            p += 8;
        } else if (p + 4 <= length && std::memcmp(body + p, immediate, 4) == 0) {
            kinds += '4';
            if (offsets) offsets->push_back(p);
            p += 4;
        } else {
            ++p;
        }
    }
    return kinds;
}

std::vector<uint8_t> bodyOf(JitTemplateId id)
{
    const JitTemplate* tpl = jitTemplate(id);
    return std::vector<uint8_t>(tpl->code, tpl->code + jitTemplateLength(id));
}

bool contains(const std::vector<uint8_t>& body, std::initializer_list<uint8_t> bytes)
{
    const std::vector<uint8_t> needle(bytes);
    for (size_t p = 0; p + needle.size() <= body.size(); ++p) {
        if (std::equal(needle.begin(), needle.end(), body.begin() + static_cast<std::ptrdiff_t>(p))) {
            return true;
        }
    }
    return false;
}

// Operand lists as documented for each template: upper-case names are addresses, lower-case names
// (n, o) are 32-bit immediates.
struct DocumentedOperands {
    JitTemplateId id;
    const char* operands;
};

const DocumentedOperands DOCUMENTED[] = {
    {JIT_STORE_IMM, "D n"},          {JIT_FLOAT_COPY, "S D"},          {JIT_INT_TO_FLOAT, "S D"},
    {JIT_FLOAT_TO_INT, "S D"},       {JIT_INT_COPY, "S T"},            {JIT_FLOAT_POP, "D"},
    {JIT_INT_POP, "D"},              {JIT_INT_REMAINDER, "K1 K2 K"},   {JIT_MEM_ADD_II, "L R D"},
    {JIT_INT_REMAINDER_CONST, "L M p r D"}, {JIT_INT_DIV_CONST, "L M p s D"},
    {JIT_MEM_ADD_FF, "L R D"},       {JIT_MEM_DIV_IF, "L R D"},        {JIT_MEM_SUB_F, "A X A"},
    {JIT_MEM_SUB_I, "A X A"},        {JIT_MEM_INT_RESULT, "D"},        {JIT_MEM_INT_TAN, "X D"},
    {JIT_MEM_SQRT, "X D"},           {JIT_MEM_INT_ELEMENT, "I B D"},   {JIT_MEM_INT_PARAM_ELEMENT, "C I D"},
    {JIT_ELEMENT_COPY, "I B D"},     {JIT_PARAM_ELEMENT_COPY, "C I D"}, {JIT_MEM_CHAR_ELEMENT, "C I D"},
    {JIT_MEM_INT_MEMBER_INDEXED, "I n M D"},       {JIT_MEM_FLOAT_MEMBER_INDEXED, "I n M D"},
    {JIT_MEM_INT_PARAM_MEMBER_INDEXED, "I n C o D"}, {JIT_MEM_FLOAT_PARAM_MEMBER_INDEXED, "I n C o D"},
    {JIT_MEM_INT_PARAM_MEMBER, "C n D"},           {JIT_MEM_FLOAT_PARAM_MEMBER, "C n D"},
    {JIT_STK_INT_LEAF, "S"},         {JIT_STK_FLOAT_LEAF, "S"},        {JIT_STK_DIV_I, "R"},
    {JIT_STK_SUB_F, "X"},            {JIT_STK_ADD_POP, ""},            {JIT_STK_SQRT, ""},
    {JIT_STK_INT_RESULT, "C"},       {JIT_STK_INT_ELEMENT, "I B"},     {JIT_STK_FLOAT_ELEMENT, "I B"},
    {JIT_STK_INT_PARAM_ELEMENT, "I C"}, {JIT_STK_FLOAT_PARAM_ELEMENT, "I C"},
    {JIT_STK_CHAR_ELEMENT, "C I F"}, {JIT_STK_INT_MEMBER_INDEXED, "n I M"},
    {JIT_STK_FLOAT_MEMBER_INDEXED, "n I M"}, {JIT_STK_INT_PARAM_MEMBER_INDEXED, "n I C o"},
    {JIT_STK_FLOAT_PARAM_MEMBER_INDEXED, "n I C o"}, {JIT_STK_INT_PARAM_MEMBER, "C o"},
    {JIT_STK_FLOAT_PARAM_MEMBER, "C o"},
    {JIT_INT_ADD_II, "L R D"},       {JIT_INT_MUL_II, "L R D"},        {JIT_INT_ADD_IF, "L R D"},
    {JIT_INT_MUL_FF, "L R D"},       {JIT_INT_SUB, "A X A"},           {JIT_INT_DIV, "K1 K2 D"},
    {JIT_INT_RESULT, "D"},           {JIT_INT_FLOAT_ELEMENT, "I B D"}, {JIT_INT_FLOAT_PARAM_ELEMENT, "C I D"},
    {JIT_INT_CHAR_ELEMENT, "C I D"}, {JIT_INT_INT_MEMBER_INDEXED, "I n M D"},
    {JIT_INT_FLOAT_MEMBER_INDEXED, "I n M D"}, {JIT_INT_INT_PARAM_MEMBER_INDEXED, "I n C o D"},
    {JIT_INT_FLOAT_PARAM_MEMBER_INDEXED, "I n C o D"}, {JIT_INT_INT_PARAM_MEMBER, "C o D"},
    {JIT_INT_FLOAT_PARAM_MEMBER, "C o D"},
    {JIT_COND_INT_IMM_LT, "L n R"},  {JIT_COND_INT_IMM_NE, "L n R"},   {JIT_COND_INT_GE, "L Q R"},
    {JIT_COND_FLOAT_GE, "R"},        {JIT_COND_FLOAT_LT, "R"},         {JIT_COND_FLOAT_EQ, "R"},
    {JIT_COND_AND, "A B R"},         {JIT_COND_OR, "A B R"},           {JIT_COND_RESULT, "A"},
    {JIT_CALL_STORE_POINTER, "A V"}, {JIT_CALL_INT_HANDLER, "H P"},    {JIT_CALL_FLOAT_HANDLER, "H P F"},
    {JIT_STORE_SET_INT_INT_ADDR, "I A S"},        {JIT_STORE_ADD_INT_INT_RAX, "A S"},
    {JIT_STORE_SUB_INT_FLOAT_ADDR, "I A F T T"},  {JIT_STORE_SET_INT_FLOAT_RAX, "A F T T"},
    {JIT_STORE_ADD_FLOAT_FLOAT_ADDR, "I A F"},    {JIT_STORE_SUB_FLOAT_FLOAT_RAX, "A F"},
    {JIT_STORE_SET_FLOAT_INT_ADDR, "I A S"},      {JIT_STORE_ADD_FLOAT_INT_RAX, "A S"},
    {JIT_STORE_SET_CHAR_INT_ADDR, "A I S"},       {JIT_STORE_SUB_CHAR_INT_RAX, "A S"},
    {JIT_STORE_ADD_CHAR_FLOAT_ADDR, "A I F T T"}, {JIT_STORE_SET_CHAR_FLOAT_RAX, "A F T T"},
    {JIT_STORE_SET_FLOAT_MEMBER, "n V M"},        {JIT_STORE_SET_INT_MEMBER, "n V M"},
    {JIT_STORE_ADD_FLOAT_MEMBER, "n V M"},        {JIT_STORE_SUB_FLOAT_MEMBER, "n M V"},
    {JIT_STORE_ADD_INT_MEMBER, "n V M T"},        {JIT_STORE_SUB_INT_MEMBER, "n V M T"},
    {JIT_ADD_FLOAT_VAR, "T"},        {JIT_SUB_FLOAT_VAR, "T"},         {JIT_ADD_INT_VAR, "C T"},
    {JIT_SUB_INT_VAR, "C T"},        {JIT_INDEX_TAIL, "K0"},           {JIT_LINE_ENTER, ""},
    {JIT_LINE_LEAVE, ""},
    // Index-checked forms: the index, the count cell N, the unchecked form's other operands, and the
    // fault routine R for stores.
    {JIT_MEM_INT_ELEMENT_CHECKED, "I N B D"},      {JIT_PARAM_ELEMENT_COPY_CHECKED, "I N C D"},
    {JIT_STK_CHAR_ELEMENT_CHECKED, "I N C F"},     {JIT_STK_FLOAT_ELEMENT_CHECKED, "I N B"},
    {JIT_INT_CHAR_ELEMENT_CHECKED, "I N C D"},     {JIT_MEM_INT_MEMBER_INDEXED_CHECKED, "I N n M D"},
    {JIT_STK_FLOAT_PARAM_MEMBER_INDEXED_CHECKED, "I N n o C"},
    {JIT_INT_INT_PARAM_MEMBER_INDEXED_CHECKED, "I N n o C D"},
    {JIT_STORE_SET_INT_INT_ADDR_CHECKED, "I N A S R"}, {JIT_STORE_ADD_CHAR_FLOAT_RAX_CHECKED, "N A F T R"},
    {JIT_STORE_SUB_FLOAT_INT_ADDR_CHECKED, "I N A S R"}, {JIT_STORE_SUB_FLOAT_MEMBER_CHECKED, "N n M V R"},
    {JIT_STORE_ADD_INT_MEMBER_CHECKED, "N n V M T R"},
};

std::string kindsOf(const char* operands)
{
    std::string kinds;
    bool start = true;
    for (const char* c = operands; *c; ++c) {
        if (*c == ' ') {
            start = true;
        } else if (start) {
            kinds += (*c >= 'a' && *c <= 'z') ? '4' : '8';
            start = false;
        }
    }
    return kinds;
}

TEST(JitTemplateTable, EveryTemplateEndsAtItsOwnTerminatorAndDeclaresItsPlaceholders)
{
    for (int32_t i = 0; i < JIT_TEMPLATE_COUNT; ++i) {
        const auto id = static_cast<JitTemplateId>(i);
        const JitTemplate* tpl = jitTemplate(id);
        ASSERT_NE(tpl, nullptr);
        SCOPED_TRACE(tpl->name);
        // What the assembler produced ends exactly where the scan stops: no 0xC3 cuts a body short.
        const int32_t length = jitTemplateLength(id);
        EXPECT_EQ(length, static_cast<int32_t>(tpl->end - tpl->code) - 1);
        EXPECT_EQ(tpl->code[length], JIT_RET);
        EXPECT_EQ(scanPlaceholders(tpl->code, length), tpl->operands);
    }
    EXPECT_EQ(jitTemplate(JIT_TEMPLATE_COUNT), nullptr);
    EXPECT_EQ(jitTemplateLength(static_cast<JitTemplateId>(-1)), -1);
}

TEST(JitTemplateTable, OnlyTheFourIndexedIntegerMemberLoadsHoldImulEaxEbx)
{
    std::vector<std::string> withInnerRet;
    for (int32_t i = 0; i < JIT_TEMPLATE_COUNT; ++i) {
        const auto id = static_cast<JitTemplateId>(i);
        const std::vector<uint8_t> body = bodyOf(id);
        const auto count = std::count(body.begin(), body.end(), JIT_RET);
        if (count > 0) {
            withInnerRet.push_back(jitTemplate(id)->name);
            EXPECT_EQ(count, 1);
            EXPECT_TRUE(contains(body, {0x0F, 0xAF, 0xC3})) << jitTemplate(id)->name;
            EXPECT_EQ(jitTemplate(id)->terminators, 2);
        }
    }
    EXPECT_EQ(withInnerRet, (std::vector<std::string>{"jitTplIntIntMemberIndexed", "jitTplIntFloatMemberIndexed",
                                                      "jitTplIntIntParamMemberIndexed",
                                                      "jitTplIntFloatParamMemberIndexed"}));
}

TEST(JitTemplateTable, PlaceholdersMatchTheDocumentedOperandLists)
{
    for (const DocumentedOperands& doc : DOCUMENTED) {
        SCOPED_TRACE(jitTemplate(doc.id)->name);
        const std::vector<uint8_t> body = bodyOf(doc.id);
        EXPECT_EQ(scanPlaceholders(body.data(), static_cast<int32_t>(body.size())), kindsOf(doc.operands));
    }
}

// Every address placeholder is the imm64 of mov r64 or the moffs64 of mov eax/rax/[moffs]; every
// immediate placeholder is the imm32 that ends its instruction.
TEST(JitTemplateTable, PlaceholdersSitInTheirInstructionsOperandFields)
{
    for (int32_t i = 0; i < JIT_TEMPLATE_COUNT; ++i) {
        const auto id = static_cast<JitTemplateId>(i);
        const std::vector<uint8_t> body = bodyOf(id);
        std::vector<int32_t> offsets;
        const std::string kinds = scanPlaceholders(body.data(), static_cast<int32_t>(body.size()), &offsets);
        SCOPED_TRACE(jitTemplate(id)->name);
        for (size_t k = 0; k < kinds.size(); ++k) {
            const int32_t p = offsets[k];
            ASSERT_GE(p, 1);
            const uint8_t op = body[p - 1];
            if (kinds[k] == '8') {
                const bool movImm64 = p >= 2 && body[p - 2] == 0x48 && op >= 0xB8 && op <= 0xBB;
                const bool moffs = op == 0xA1 || op == 0xA3;
                EXPECT_TRUE(movImm64 || moffs) << "at " << p;
            } else {
                const bool movEaxImm = op == 0xB8 || op == 0xB9 || op == 0xBA;  // mov eax/ecx/edx, n
                const bool cmpAddEax = op == 0x3D || op == 0x05;
                const bool movMemImm = p >= 2 && body[p - 2] == 0xC7 && op == 0x00;
                const bool imulEaxImm = p >= 2 && body[p - 2] == 0x69 && op == 0xC0;  // imul eax, eax, n
                EXPECT_TRUE(movEaxImm || cmpAddEax || movMemImm || imulEaxImm) << "at " << p;
            }
        }
    }
}

TEST(JitTemplateTable, SineAndCosineSizesAndPlaceholderCounts)
{
    struct Row {
        JitTemplateId id;
        int32_t size;
        int32_t placeholders;
    };
    const Row rows[] = {
        {JIT_MEM_COS_QUICK, 177, 14}, {JIT_STK_COS_QUICK, 153, 12}, {JIT_MEM_SIN_QUICK, 165, 13},
        {JIT_STK_SIN_QUICK, 141, 11}, {JIT_MEM_COS_APPROX, 239, 19}, {JIT_STK_COS_APPROX, 215, 17},
        {JIT_MEM_SIN_APPROX, 227, 18}, {JIT_STK_SIN_APPROX, 203, 16},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(jitTemplate(row.id)->name);
        const std::vector<uint8_t> body = bodyOf(row.id);
        EXPECT_EQ(static_cast<int32_t>(body.size()), row.size);
        EXPECT_EQ(scanPlaceholders(body.data(), row.size), std::string(static_cast<size_t>(row.placeholders), '8'));
        EXPECT_TRUE(contains(body, {0x83, 0x20, 0x01, 0x74, 0x02, 0xD9, 0xE0}));  // and [turns],1; je; fchs
        EXPECT_TRUE(contains(body, {0xDE, 0xC1}));
    }
}

TEST(JitTemplateTable, HandlerCallsAndLineWrapperHaveTheirDocumentedBytes)
{
    const std::vector<uint8_t> call = bodyOf(JIT_CALL_INT_HANDLER);
    ASSERT_EQ(call.size(), 24u);
    EXPECT_EQ(call[0], 0x51);
    EXPECT_EQ(call[1], 0x48);
    EXPECT_EQ(call[2], 0xB8);
    EXPECT_EQ(call[11], 0x48);
    EXPECT_EQ(call[12], 0xB9);
    EXPECT_EQ(call[21], 0xFF);
    EXPECT_EQ(call[22], 0xD0);
    EXPECT_EQ(call[23], 0x59);

    const std::vector<uint8_t> floatCall = bodyOf(JIT_CALL_FLOAT_HANDLER);
    ASSERT_EQ(floatCall.size(), 40u);
    EXPECT_TRUE(std::equal(call.begin(), call.begin() + 23, floatCall.begin()));
    EXPECT_TRUE(contains(floatCall, {0xF3, 0x0F, 0x11, 0x01, 0xD9, 0x01, 0x59}));  // movss [rcx], xmm0; fld; pop

    EXPECT_EQ(bodyOf(JIT_LINE_ENTER), (std::vector<uint8_t>{0x48, 0x83, 0xEC, 0x20}));
    EXPECT_EQ(bodyOf(JIT_LINE_LEAVE), (std::vector<uint8_t>{0x48, 0x83, 0xC4, 0x20}));
    EXPECT_EQ(jitTemplate(JIT_LINE_LEAVE)->code[4], JIT_RET);
}

TEST(JitTemplateTable, RegisterStackOperationsUseTheDocumentedEncodings)
{
    EXPECT_EQ(bodyOf(JIT_STK_ADD_POP), (std::vector<uint8_t>{0xDE, 0xC1}));
    EXPECT_EQ(bodyOf(JIT_STK_MUL_POP), (std::vector<uint8_t>{0xDE, 0xC9}));
    EXPECT_EQ(bodyOf(JIT_STK_DIV_POP), (std::vector<uint8_t>{0xDE, 0xF9}));
    EXPECT_EQ(bodyOf(JIT_STK_SUB_POP), (std::vector<uint8_t>{0xDE, 0xE9}));
    EXPECT_EQ(bodyOf(JIT_STK_COS), (std::vector<uint8_t>{0xD9, 0xFF}));
    EXPECT_EQ(bodyOf(JIT_STK_SIN), (std::vector<uint8_t>{0xD9, 0xFE}));
    EXPECT_EQ(bodyOf(JIT_STK_ABS), (std::vector<uint8_t>{0xD9, 0xE1}));
    EXPECT_EQ(bodyOf(JIT_STK_SQRT), (std::vector<uint8_t>{0xD9, 0xFA}));
    EXPECT_TRUE(contains(bodyOf(JIT_MEM_TAN), {0xD9, 0xFE, 0xDE, 0xF1}));  // fsin; sine over cosine
    EXPECT_TRUE(contains(bodyOf(JIT_COND_FLOAT_LT), {0xDF, 0xF1, 0x0F, 0x97, 0x00, 0xDD, 0xD8}));
    EXPECT_TRUE(contains(bodyOf(JIT_INDEX_TAIL), {0x48, 0x31, 0xC0, 0xA1}));
}

} // namespace

#endif
