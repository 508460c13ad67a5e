/*
 * Turns the statement lines of one script function into a form that can be run: texts become coded
 * text, trees are built from it, and jumps become line indexes. generateFunctionCode picks a tier
 * and starts a Generator, whose run walks the lines in order, then chooses quick line types, binds
 * assignment handlers and calls the tier's finish hook. Hooks are offered suitable lines during
 * the walk, and call plans are built or released afterwards. Fields of the function such as
 * fastMode, hasStringMember and callCount carry results out of prepareExprTree, so they are reset
 * before a tree is prepared and read before the next one.
 */
#include "script/compile/code_generation.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "script/bytecode/call_plan.h"
#include "script/compile/compile_errors.h"
#include "script/compile/function_body.h"
#include "script/compile/handler_select.h"
#include "script/compile/name_lookups.h"
#include "script/compile/text_scanners.h"
#include "script/expressions/call_translate.h"
#include "script/expressions/expr_translate.h"
#include "script/expressions/expr_tree.h"
#include "script/expressions/member_calls.h"
#include "script/expressions/struct_trees.h"
#include "script/machine/jit_plan.h"
#include "script/owned_text.h"
#include "script/run/executor.h"
#include "script/run/tree_eval.h"
#include "script/script_records.h"

// Entries start null. selectCompileTier takes a filled assignment entry as the sign that a tier is
// present, so filling only the other entries does not get the tier chosen.
CodeTierHooks machineTierHooks;
CodeTierHooks bytecodeTierHooks;

namespace {

// Any value outside the tier range, such as -1, means that nothing is forced.
int32_t forcedTier = -1;

// Room for rewrites that grow a text (character literals, "(%s)*(%s)").
constexpr int32_t REWRITE_SLACK = 512;

// Replaces an owned line text by a copy of `text` (null leaves the slot empty).
void setSlot(char*& slot, const char* text)
{
    // Copied before the old text is freed, so `text` may point into the slot's own text.
    char* copy = text != nullptr ? copyText(text) : nullptr;
    std::free(slot);
    slot = copy;
}

bool isEmpty(const char* text)
{
    return text == nullptr || text[0] == '\0';
}

int32_t generationTextLength(const char* text)
{
    return text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0;
}

// Works on a larger copy, because a rewritten text can be longer than its source: 10 characters
// get 10 * 4 + 512 = 552 bytes. The slot changes only when replaceCharLiterals returns true;
// otherwise it keeps its text.
void rewriteLiterals(CompiledFunction* function, char*& slot)
{
    if (isEmpty(slot)) {
        return;
    }
    const int32_t capacity = generationTextLength(slot) * 4 + REWRITE_SLACK;
    std::string buffer(static_cast<size_t>(capacity), '\0');
    std::memcpy(buffer.data(), slot, std::strlen(slot) + 1);
    if (replaceCharLiterals(buffer.data(), capacity)) {
        replaceSizeof(function, buffer.data());
        setSlot(slot, buffer.c_str());
    }
}

// Builds and prepares in one go, for values whose caller resets no flags first. An empty text
// gives no tree.
ExprNode* preparedTree(CompiledFunction* function, const char* coded)
{
    if (isEmpty(coded)) {
        return nullptr;
    }
    ExprNode* tree = buildExprTree(function, coded, 0, generationTextLength(coded));
    prepareExprTree(function, 0, tree);
    return tree;
}

// Builds only. Callers prepare the tree themselves, because they set the function's flags between
// the two steps or prepare it along with other trees.
ExprNode* conditionTree(CompiledFunction* function, const char* coded)
{
    if (isEmpty(coded)) {
        return nullptr;
    }
    return buildConditionTree(function, coded, 0, generationTextLength(coded));
}

// A leaf is a node with a direct int or float value pointer, which can be read without evaluating
// a subtree.
bool leafSide(const ExprNode* node)
{
    return node != nullptr && (node->intLeaf != nullptr || node->floatLeaf != nullptr);
}

// Both sides must be int leaves. One int and one float leaf satisfy neither this test nor the
// float one, so such a comparison keeps its general line type.
bool generationIntLeaves(const ExprNode* root)
{
    return root != nullptr && root->left != nullptr && root->right != nullptr && root->left->intLeaf != nullptr &&
           root->right->intLeaf != nullptr;
}

bool generationFloatLeaves(const ExprNode* root)
{
    return root != nullptr && root->left != nullptr && root->right != nullptr && root->left->floatLeaf != nullptr &&
           root->right->floatLeaf != nullptr;
}

// Index after the line that closes the block opened before `from`: depth starts at 1, `open`
// lines add one, `close` lines take one. -1 when the lines end first.
template <typename Open, typename Close>
int32_t findBlockEnd(const CompiledFunction* function, int32_t from, Open open, Close close)
{
    int32_t depth = 1;
    for (int32_t k = from; k < function->lineCount; ++k) {
        const uint8_t type = function->lines[k].type;
        if (open(type)) {
            ++depth;
        } else if (close(type)) {
            if (--depth == 0) {
                return k;
            }
        }
    }
    return -1;
}

// The tree tier has no hooks and gives null, so each use of hooks_ tests the pointer first and
// then the entry.
const CodeTierHooks* tierHooks(ScriptTier tier)
{
    switch (tier) {
    case SCRIPT_TIER_MACHINE: return &machineTierHooks;
    case SCRIPT_TIER_BYTECODE: return &bytecodeTierHooks;
    default: return nullptr;
    }
}

// Generates one function in one forward walk. A line is handled while the lines after it still
// have their original types, apart from closing lines that an enclosing or matching for has
// already retyped; the block searches depend on this.
class Generator {
public:
    Generator(CompiledFunction* function, ScriptTier tier) : f_(function), hooks_(tierHooks(tier)) {}

    // False when generation of the function stopped early.
    bool run();

private:
    // Called at an else and at the end of an if, where control can arrive by more than one path,
    // so that a run of generated code is not carried across that point.
    void endRun()
    {
        f_->lastCodeLine = CODE_RUN_NONE;
        f_->mergeHead = CODE_RUN_NONE;
    }
    bool operation(int32_t i, SourceLine& line);
    void condition(int32_t i, SourceLine& line);
    void forLine(int32_t i, SourceLine& line);
    void callLine(int32_t i, SourceLine& line);
    void quickForms();
    ScriptVariable* textPointerTarget(const char* name);

    // Not owned; the function outlives the generator.
    CompiledFunction* f_;
    const CodeTierHooks* hooks_;
};

// Finds the text variable that an assignment would point elsewhere. A name with '[' means an
// element, not the pointer, and gives null. Locals are searched first, then parameters, then
// globals.
ScriptVariable* Generator::textPointerTarget(const char* name)
{
    if (isEmpty(name) || std::strchr(name, '[') != nullptr) {
        return nullptr;
    }
    ScriptVariable* v = findLocalVariable(f_, name);
    if (v == nullptr) {
        for (int32_t p = 0; p < f_->paramCount && p < SCRIPT_PARAM_COUNT; ++p) {
            if (f_->params[p].name != nullptr && std::strcmp(f_->params[p].name, name) == 0) {
                v = &f_->params[p];
                break;
            }
        }
    }
    if (v == nullptr) {
        const int32_t g = findGlobalIndex(f_, name);
        if (g >= 0 && f_->globals != nullptr) {
            v = &f_->globals[g];
        }
    }
    // The kind is tested only after the search has ended, so an int local hides a global text of
    // the same name and the result is null.
    return v != nullptr && v->kind == VAR_TEXT ? v : nullptr;
}

// Handles text pointers first, then whole structures, then plain values; the order matters because
// the first two need the operator and texts as written. False comes only from the structure path
// and stops the whole function. A refused pointer assignment is reported, but generation goes on.
bool Generator::operation(int32_t i, SourceLine& line)
{
    // Defaults for a line that gets no special code: control goes on to the next line.
    line.codeFlag = 0;
    line.jumpTarget = i + 1;
    line.jitCode = nullptr;
    // Copies are taken because setSlot frees the line's own texts while these are still needed.
    const std::string target = line.operand != nullptr ? line.operand : "";
    std::string op = line.expression != nullptr ? line.expression : "=";
    std::string value = line.value != nullptr ? line.value : "";

    if (textPointerTarget(target.c_str()) != nullptr) {
        const char* inside = srcInsideParentheses(&f_->scratch, value.c_str());
        setSlot(line.operand, translateExpression(f_, target.c_str()));
        if (inside == nullptr) {
            // A pointer takes its buffer from an allocating call only.
            reportCompileError(MALLOC_ARGUMENT_MESSAGE, target.c_str());
            return true;
        }
        // Only the argument is translated. The call around it is put back as plain text, so the
        // stored value has the form malloc(coded argument).
        const std::string argument = translateExpression(f_, std::string(inside).c_str());
        setSlot(line.value, ("malloc(" + argument + ")").c_str());
        return true;
    }

    if (usesWholeStruct(f_, value.c_str()) || usesWholeStruct(f_, target.c_str())) {
        // Set before the checks, so the line stays marked as a structure assignment even when one
        // of them refuses it.
        line.codeFlag = 1;
        if (usesOtherStruct(f_, value.c_str()) || usesOtherStruct(f_, target.c_str())) {
            reportCompileError(STRUCT_OTHER_MESSAGE, target.c_str());
            return false;
        }
        if (op == "++" || op == "--") {
            reportCompileError(STRUCT_NUMERIC_OPERATOR_MESSAGE, target.c_str());
            return false;
        }
        return generateStructAssignment(f_, line, op, target, value);
    }

    const char* opText = op.c_str();
    // Reduces the operators that remain to "=", "+=" and "-=". Thus i++ becomes i += 1, and a *=
    // b+c becomes a = (a)*(b+c); without the parentheses the product would take in b alone.
    if (op == "++" || op == "--") {
        opText = op[0] == '+' ? "+=" : "-=";
        value = std::string(1, '1');
    } else if (op == "*=" || op == "/=") {
        std::string product;
        // The 5 extra characters are four parentheses and the operator.
        product.reserve(target.size() + value.size() + 5);
        product.append("(").append(target).append(")").append(op[0] == '*' ? "*" : "/");
        product.append("(").append(value).append(")");
        value.swap(product);
        opText = "=";
    }
    setSlot(line.expression, opText);
    setSlot(line.operand, translateExpression(f_, target.c_str()));
    if (!value.empty()) {
        setSlot(line.value, translateExpression(f_, value.c_str()));
    } else {
        setSlot(line.value, "");
    }
    // tree3 holds the target and tree the value. Both are built from coded text, so the slots must
    // be translated first.
    line.tree3 = isEmpty(line.operand) ? nullptr : buildExprTree(f_, line.operand, 0, generationTextLength(line.operand));

    // The target starts with fastMode at -1 and the value with 1, so the two results are not on
    // the same footing and are handed to the hook separately.
    f_->fastMode = -1;
    f_->shallowTree = 1;
    f_->hasStringMember = 0;
    f_->hasArrayMember = 0;
    f_->callCount = 0;
    f_->callLimit = 2;
    prepareExprTree(f_, 0, line.tree3);
    f_->callLimit = 1;
    // A string member takes precedence over an array member. Either one retypes the line, which
    // also keeps it from the assignment hook below, since that takes only TYPE_OPERATION.
    if (f_->hasStringMember) {
        line.type = TYPE_OPERATIONCHST;
    } else if (f_->hasArrayMember) {
        line.type = TYPE_OPERATIONTABST;
    }
    // Saved now because preparing the value tree overwrites both fields.
    const int32_t targetMode = f_->fastMode;
    const int32_t targetShallow = f_->shallowTree;

    f_->shallowTree = 1;
    line.tree = isEmpty(line.value) ? nullptr : buildExprTree(f_, line.value, 0, generationTextLength(line.value));
    if (line.tree == nullptr) {
        return true;
    }
    f_->fastMode = 1;
    f_->callCount = 0;
    f_->callLimit = 2;
    prepareExprTree(f_, 0, line.tree);
    f_->callLimit = 1;
    // The member flags were not cleared after the target, so a member found on either side decides
    // the type.
    if (f_->hasStringMember) {
        line.type = TYPE_OPERATIONCHST;
    } else if (f_->hasArrayMember) {
        line.type = TYPE_OPERATIONTABST;
    } else if (line.type == TYPE_OPERATION && hooks_ != nullptr && hooks_->assignment != nullptr) {
        hooks_->assignment(f_, i, &line, targetMode, targetShallow);
    }
    return true;
}

// Translates the test, then finds where to go when it is false. A test that cannot be translated
// is reported and leaves a null tree, but the jump search still runs, so unmatched blocks are
// reported too.
void Generator::condition(int32_t i, SourceLine& line)
{
    const std::string original = line.expression != nullptr ? line.expression : "";
    setSlot(line.expression, translateCondition(f_, original.c_str()));
    if (line.expression == nullptr) {
        reportCompileError(INVALID_BOOLEAN_MESSAGE, original.c_str());
    }
    line.tree = conditionTree(f_, line.expression);
    f_->fastMode = 1;
    f_->shallowTree = 1;
    f_->hasStringMember = 0;
    f_->callCount = 0;
    f_->callLimit = 0;
    prepareExprTree(f_, 0, line.tree);
    f_->callLimit = 1;

    // -1 means no else. The search below counts nested ifs, and an else counts only at depth 1, so
    // an inner if's else is not taken for this one's.
    line.elseTarget = -1;
    int32_t depth = 1;
    int32_t k = i + 1;
    for (; k < f_->lineCount; ++k) {
        const uint8_t type = f_->lines[k].type;
        if (type == TYPE_CONDITION) {
            ++depth;
        } else if (type == TYPE_FINCONDITION) {
            if (--depth == 0) {
                break;
            }
        } else if (type == TYPE_ELSE && depth == 1) {
            line.elseTarget = k + 1;
        }
    }
    if (k >= f_->lineCount) {
        reportCompileError(IF_ELSE_MESSAGE, original.c_str());
        return;
    }
    line.jumpTarget = line.elseTarget >= 0 ? line.elseTarget : k + 1;
    // Two leaves are left for quickForms, which has its own line types for them. The hook gets
    // only tests without string members or calls whose fastMode is still at least 1 after
    // preparing.
    const bool bothLeaves = line.tree != nullptr && leafSide(line.tree->left) && leafSide(line.tree->right);
    if (!f_->hasStringMember && !bothLeaves && f_->fastMode >= 1 && f_->callCount == 0 && hooks_ != nullptr &&
        hooks_->condition != nullptr) {
        hooks_->condition(f_, i, &line);
    }
}

// Fills three trees: tree from expression, tree2 from value and tree3 from the condition in extra.
// The operand is not translated, because it holds the step operator and is parsed as text.
void Generator::forLine(int32_t i, SourceLine& line)
{
    setSlot(line.extra, translateCondition(f_, line.extra != nullptr ? std::string(line.extra).c_str() : ""));
    setSlot(line.value, translateExpression(f_, line.value != nullptr ? std::string(line.value).c_str() : ""));
    setSlot(line.expression,
            translateExpression(f_, line.expression != nullptr ? std::string(line.expression).c_str() : ""));
    line.tree = preparedTree(f_, line.expression);
    line.tree2 = preparedTree(f_, line.value);
    line.tree3 = conditionTree(f_, line.extra);
    prepareExprTree(f_, 0, line.tree3);

    // "++" and "--" step by one; "+=d" / "-=d" by the digit d (any integer constant is allowed:
    // the whole number after the operator is read).
    const char* step = line.operand != nullptr ? line.operand : "";
    if (std::strcmp(step, "++") == 0) {
        line.step = 1;
    } else if (std::strcmp(step, "--") == 0) {
        line.step = -1;
    } else if ((step[0] == '+' || step[0] == '-') && step[1] != '\0') {
        // Skips the two operator characters: "-=12" reads 12 and stores -12.
        const long magnitude = std::strtol(step + 2, nullptr, 10);
        line.step = static_cast<int32_t>(step[0] == '-' ? -magnitude : magnitude);
    } else {
        line.step = 1;
    }

    const int32_t end = findBlockEnd(
        f_, i + 1, [](uint8_t t) { return t == TYPE_FOR; },
        [](uint8_t t) { return t == TYPE_NEXT || t == TYPE_NEXTFAST; });
    if (end < 0) {
        return;
    }
    // The jump target is the line after the closing one, where control goes once the loop is done.
    line.jumpTarget = end + 1;
    if (line.tree != nullptr && line.tree->intLeaf != nullptr) {
        line.elementWords = executorTreeInt(f_, line.tree2);
        const ExprNode* test = line.tree3;
        // The fast types need an int leaf as tree, a "<" test and an int leaf on its right. Any
        // other loop keeps the general type.
        if (test != nullptr && test->kind == COND_LESS && test->right != nullptr && test->right->intLeaf != nullptr) {
            const bool fixed = line.tree2 != nullptr && line.tree2->kind == EXPR_INT_CONST;
            line.type = fixed ? TYPE_FORFASTFIXED : TYPE_FORFAST;
            // The closing line is retyped with the opening one, so both ends of the loop agree on
            // its form. A constant tree2 selects the fixed pair.
            f_->lines[end].type = fixed ? TYPE_NEXTFASTFIXED : TYPE_NEXTFAST;
        }
    }
}

// Resolves the called name as a script function, then as a built-in string function, then as a
// member call. A script function therefore wins over a built-in of the same name. Each route
// stores coded text with its own leading letter or form.
void Generator::callLine(int32_t i, SourceLine& line)
{
    line.jumpTarget = i + 1;
    std::string call = line.expression != nullptr ? line.expression : "";
    srcStripWhitespace(&f_->scratch, call.data());
    // Stripping works in place and leaves the string's length as it was, so it is cut at the new
    // terminator.
    call.resize(std::strlen(call.c_str()));
    const size_t open = call.find('(');
    const std::string name = call.substr(0, open);
    const int32_t n = findFunctionIndex(f_, name.c_str());
    const int32_t k = findBuiltinStringFunction(f_, name.c_str());
    std::string inside;
    // Taken from the first '(' to the last ')', so nested calls stay whole: f(g(1),2) gives
    // g(1),2.
    if (open != std::string::npos) {
        const size_t close = call.rfind(')');
        inside = close != std::string::npos && close > open ? call.substr(open + 1, close - open - 1) : "";
    }

    if (n < 0 && k < 0) {
        const char* member = translateMemberCall(f_, call.c_str());
        if (member == nullptr) {
            reportCompileError(suggestFunctionName(f_, UNKNOWN_FUNCTION_MESSAGE, call.c_str()), call.c_str());
            return;
        }
        const std::string coded = member;
        // Member calls coded with a leading 'N' become vector initialisations below; others are
        // kept as coded and need nothing more here.
        if (coded[0] != 'N') {
            setSlot(line.expression, coded.c_str());
            return;
        }
        line.type = TYPE_VECINIT;
        const size_t listOpen = coded.rfind('(');
        const size_t colon = coded.find(':');
        std::string list = listOpen != std::string::npos ? coded.substr(listOpen + 1) : "";
        if (!list.empty() && list.back() == ')') {
            list.pop_back();
        }
        // This marker byte replaces the list with three zeros. The cast is needed because plain
        // char may be signed, and 0x80 would then compare as negative.
        if (coded.size() > 1 && static_cast<unsigned char>(coded[1]) == 0x80) {
            list = "0,0,0";
        }
        if (!list.empty()) {
            CompiledFunction* temporary = new CompiledFunction;
            createCompiledFunction(temporary);
            temporary->scratch = f_->scratch;
            temporary->scratch.scratchOwnership = SCRATCH_BORROWED;
            temporary->program = f_->program;
            temporary->globals = f_->globals;
            temporary->globalCount = f_->globalCount;
            temporary->structTypes = f_->structTypes;
            temporary->structTypeCount = f_->structTypeCount;
            for (int32_t p = 0; p < 3; ++p) {
                temporary->params[p].kind = VAR_FLOAT;
            }
            temporary->paramCount = 3;
            line.tree = checkBuiltinArguments(f_, f_, temporary, list.c_str());
            // The borrowed scratch is swapped for a fresh one before deletion, so that deleting
            // the temporary cannot release texts still used by f_.
            temporary->scratch = TextScratch{};
            initTextScratch(&temporary->scratch);
            deleteCompiledFunction(temporary);
        }
        // Keeps what lies between the first ':' and the last '('. Without a colon the text is kept
        // from its start, and without a bracket after that point up to its end.
        const size_t start = colon != std::string::npos ? colon + 1 : 0;
        const size_t stop = listOpen != std::string::npos && listOpen >= start ? listOpen : coded.size();
        setSlot(line.expression, coded.substr(start, stop - start).c_str());
        return;
    }

    if (n < 0) {
        const std::string arguments = translateStringArguments(f_, -1, inside.c_str());
        std::string coded = "X";
        // The built-in's index is put in one byte from 128 up, apart from ASCII text; k must stay
        // below 128 to fit.
        coded += static_cast<char>(128 + k);
        setSlot(line.expression, (coded + "(" + arguments + ")").c_str());
        return;
    }

    CompiledFunction* callee = functionTableEntry(f_, n);
    if (callee == nullptr) {
        reportCompileError(suggestFunctionName(f_, UNKNOWN_FUNCTION_MESSAGE, call.c_str()), call.c_str());
        return;
    }
    const std::string arguments = callee->variadic ? translateArgumentListUnchecked(f_, n, inside.c_str())
                                                   : translateArgumentList(f_, n, inside.c_str());
    std::string coded = "F";
    // The index is split in base 127 into two bytes that are never zero, so the text is not cut
    // short: 300 gives 2 and 46, stored as 130 and 174. Two bytes can hold indexes up to 16255.
    coded += static_cast<char>(128 + n / 127);
    coded += static_cast<char>(128 + n % 127);
    setSlot(line.expression, (coded + "(" + arguments + ")").c_str());

    ExprNode* node = createExprNode();
    node->kind = EXPR_CALL;
    node->index = n;
    // A parallel callee gets only its index in the node. The argument trees and the call hook are
    // skipped, and the arguments stay in the coded text.
    if (callee->parallel) {
        line.type = TYPE_RUNNABLE;
        line.tree = node;
        return;
    }
    // A recursive function's call to itself gets its own node kind and line type. As the node is
    // then no longer EXPR_CALL, the hook below does not see it.
    if (callee == f_ && f_->recursive) {
        node->kind = EXPR_SELF_CALL;
        line.type = TYPE_ACTIONREC;
    }
    if (!callee->variadic && !arguments.empty()) {
        // Argument trees hang from the call node's next link. A variadic callee has no fixed
        // parameter list to check against and gets none.
        node->next = checkBuiltinArguments(f_, f_, callee, arguments.c_str());
    }
    line.tree = node;
    if (node->kind == EXPR_CALL && hooks_ != nullptr && hooks_->call != nullptr) {
        hooks_->call(f_, i, &line);
    }
}

// Gives comparisons of two plain leaves their own line types, once every line has its tree. Lines
// retyped by a hook no longer match and are left alone.
void Generator::quickForms()
{
    for (int32_t i = 0; i < f_->lineCount; ++i) {
        SourceLine& line = f_->lines[i];
        if (line.type == TYPE_CONDITION) {
            if (generationIntLeaves(line.tree)) {
                line.type = TYPE_CONDITIONQ;
            } else if (generationFloatLeaves(line.tree)) {
                line.type = TYPE_CONDITIONQF;
            }
        } else if (line.type == TYPE_WHILE && (generationIntLeaves(line.tree) || generationFloatLeaves(line.tree))) {
            const bool ints = generationIntLeaves(line.tree);
            const int32_t end = findBlockEnd(
                f_, i + 1, [](uint8_t t) { return t == TYPE_WHILE || t == TYPE_WHILEQ || t == TYPE_WHILEQF; },
                [](uint8_t t) { return t == TYPE_ENDWHILE || t == TYPE_ENDWHILEQ || t == TYPE_ENDWHILEQF; });
            // Both ends of the loop change together or not at all; without a closing line the
            // while keeps its general type.
            if (end >= 0) {
                line.type = ints ? TYPE_WHILEQ : TYPE_WHILEQF;
                f_->lines[end].type = ints ? TYPE_ENDWHILEQ : TYPE_ENDWHILEQF;
            }
        }
    }
}

// Walks the lines once, then does the work that needs all of them. When operation returns false,
// the later lines stay untouched, and quickForms, handler binding and the finish hook are skipped.
bool Generator::run()
{
    for (int32_t i = 0; i < f_->lineCount; ++i) {
        SourceLine& line = f_->lines[i];
        setCompileErrorLine(line.sourceLine);
        // Freed and cleared up front, so a line that builds no tree this time is left with null
        // and not with a tree from an earlier generation.
        freeExprTree(line.tree);
        freeExprTree(line.tree3);
        line.tree = nullptr;
        line.tree3 = nullptr;
        line.jitCodeSize = 0;
        // Literals are rewritten before the switch, because the translators below work on the
        // rewritten texts.
        rewriteLiterals(f_, line.operand);
        rewriteLiterals(f_, line.expression);
        rewriteLiterals(f_, line.value);
        freeScratchTexts(&f_->scratch);
        switch (line.type) {
        case TYPE_OPERATION:
            if (!operation(i, line)) {
                return false;
            }
            break;
        case TYPE_CONDITION:
            condition(i, line);
            break;
        case TYPE_RETOUR:
            setSlot(line.value, translateExpression(f_, line.value != nullptr ? std::string(line.value).c_str() : ""));
            line.tree = preparedTree(f_, line.value);
            break;
        case TYPE_ACTION:
            callLine(i, line);
            break;
        case TYPE_FINCONDITION:
            endRun();
            break;
        case TYPE_FOR:
            forLine(i, line);
            break;
        // The fast types can already appear here, because forLine retypes the closing line before
        // the walk reaches it.
        case TYPE_NEXT:
        case TYPE_NEXTFAST:
        case TYPE_NEXTFASTFIXED:
            setSlot(line.expression,
                    translateExpression(f_, line.expression != nullptr ? std::string(line.expression).c_str() : ""));
            break;
        case TYPE_SWITCH:
        case TYPE_CASE:
            setSlot(line.expression,
                    translateExpression(f_, line.expression != nullptr ? std::string(line.expression).c_str() : ""));
            line.tree = preparedTree(f_, line.expression);
            break;
        case TYPE_ELSE: {
            const int32_t end = findBlockEnd(
                f_, i + 1, [](uint8_t t) { return t == TYPE_CONDITION; },
                [](uint8_t t) { return t == TYPE_FINCONDITION; });
            line.jumpTarget = end >= 0 ? end + 1 : f_->lineCount;
            endRun();
            break;
        }
        case TYPE_WHILE: {
            const std::string original = line.expression != nullptr ? line.expression : "";
            setSlot(line.expression, translateCondition(f_, original.c_str()));
            if (line.expression == nullptr) {
                reportCompileError(INVALID_BOOLEAN_MESSAGE, original.c_str());
            }
            f_->hasStringMember = 0;
            line.tree = conditionTree(f_, line.expression);
            prepareExprTree(f_, 0, line.tree);
            const int32_t end = findBlockEnd(
                f_, i + 1, [](uint8_t t) { return t == TYPE_WHILE; }, [](uint8_t t) { return t == TYPE_ENDWHILE; });
            line.jumpTarget = end >= 0 ? end + 1 : f_->lineCount;
            break;
        }
        default:
            break;
        }
        // Scratch texts last for one line only; whatever must survive has been copied into the
        // line by setSlot.
        freeScratchTexts(&f_->scratch);
    }
    quickForms();
    // Only lines still typed TYPE_OPERATION get a handler; those retyped for string or array
    // members, or by a hook, are passed over.
    for (int32_t i = 0; i < f_->lineCount; ++i) {
        if (f_->lines[i].type == TYPE_OPERATION) {
            bindAssignmentHandler(f_, &f_->lines[i]);
        }
    }
    if (hooks_ != nullptr && hooks_->finish != nullptr) {
        hooks_->finish(f_);
    }
    return true;
}

// Allocates each buffer once, zeroed, and keeps it when the function is generated again.
void allocTemps(CompiledFunction* function)
{
    if (function->conditionTemps == nullptr) {
        function->conditionTemps = static_cast<uint8_t*>(std::calloc(FUNCTION_CONDITION_TEMPS, 1));
    }
    if (function->intTemps == nullptr) {
        function->intTemps = static_cast<int32_t*>(std::calloc(FUNCTION_TEMP_COUNT, sizeof(int32_t)));
    }
    if (function->floatTemps == nullptr) {
        function->floatTemps = static_cast<float*>(std::calloc(FUNCTION_TEMP_COUNT, sizeof(float)));
    }
    if (function->spareTemps == nullptr) {
        function->spareTemps = static_cast<uint8_t*>(std::calloc(FUNCTION_SPARE_TEMPS, 1));
    }
}

}  // namespace

// A forced tier wins even if its hooks are empty; its lines then stay with the trees. When the
// bytecode switch is on but that tier is absent, the choice falls to trees, not to machine code.
ScriptTier selectCompileTier()
{
    if (forcedTier >= SCRIPT_TIER_TREE && forcedTier <= SCRIPT_TIER_MACHINE) {
        return static_cast<ScriptTier>(forcedTier);
    }
    if (bytecodeTier.load() != 0) {
        return bytecodeTierHooks.assignment != nullptr ? SCRIPT_TIER_BYTECODE : SCRIPT_TIER_TREE;
    }
    return machineTierHooks.assignment != nullptr ? SCRIPT_TIER_MACHINE : SCRIPT_TIER_TREE;
}

void setCompileTierForTest(int32_t tier)
{
    forcedTier = tier;
}

// Does nothing for a null or native function. One without lines only has its run markers, scratch
// and error name set.
void generateFunctionCode(CompiledFunction* function)
{
    if (function == nullptr || function->nativeMode != NATIVE_SCRIPT) {
        return;
    }
    function->lastCodeLine = CODE_RUN_NONE_START;
    function->mergeHead = CODE_RUN_NONE_START;
    freeScratchTexts(&function->scratch);
    setCompileErrorFunction(function->name);
    if (function->lines == nullptr) {
        return;
    }
    allocTemps(function);
    // String parameter copies are handed back (or released) after every call.
    for (int32_t p = 0; p < function->paramCount && p < SCRIPT_PARAM_COUNT; ++p) {
        if (function->params[p].kind == VAR_TEXT) {
            function->copyBackStrings = 1;
        }
    }
    const ScriptTier tier = selectCompileTier();
    Generator generator(function, tier);
    // After an early stop the error name stays that of this function.
    if (generator.run()) {
        setCompileErrorFunction("main code");
    }
    // The generated tiers run calls through plans; the tree tier stays the reference without them.
    if (tier != SCRIPT_TIER_TREE) {
        buildCallPlan(function, tier == SCRIPT_TIER_MACHINE);
        // The machine-code tier runs a whole plan as machine code, and a function without a plan
        // its loops.
        if (tier == SCRIPT_TIER_MACHINE) {
            attachPlanMachineCode(function);
            attachLoopMachineCode(function);
        }
    } else {
        // Drops any plan left from a compile under another tier, so the function does not go on
        // running through it.
        releaseCallPlan(function);
    }
}
