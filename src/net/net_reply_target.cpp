/*
 * Builds a function record with one local text variable and makes it the current function for the
 * object's lifetime; the destructor sets the current function to null, not to an earlier one.
 */
#include "net/net_reply_target.h"

#include "script/current_function.h"

#include <cstdio>

NetReplyTarget::NetReplyTarget(const char* name, char* storage, int32_t bytes)
{
    std::snprintf(name_, sizeof(name_), "%s", name);
    createCompiledFunction(&function_);
    initScriptVariable(&variable_);
    variable_.kind = VAR_TEXT;
    // This points into the object itself, so the object must stay where it was built.
    variable_.name = name_;
    variable_.text = storage;
    variable_.count = bytes;
    variable_.textBorrow = TEXT_BORROWED; // the storage stays the caller's
    function_.locals = &variable_;
    function_.localCount = 1;
    setCurrentFunction(&function_);
}

NetReplyTarget::~NetReplyTarget()
{
    setCurrentFunction(nullptr);
}
