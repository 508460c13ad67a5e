#!/usr/bin/env python3
"""fieldcheck: lists the record fields that are written and never read, or read and never written.

The records are the structs declared in the headers of src/scene, src/device, src/render, src/mesh,
src/physics, src/gui, src/audio, src/net and src/builtins. Every source file under src/ (but the
platform layer, which sees none of them) is parsed with libclang, with the flags of the build's
compile_commands.json; the tests are not read, so a field only a test sets counts as never written.

A field is *written* where it is the target of an assignment, an increment, a constructor's member
initialiser or a default member initialiser, where its address is taken or it is bound to a
non-const reference, where a non-const member function is called on it, and where a member pointer
names it. It is *read* everywhere else. Sub-objects count for the field that holds them.

Files are parsed several at a time as one translation unit (the standard headers are read once per
group, not once per file); a file whose group reports errors in it is parsed again on its own. The
results of each group are cached under the build folder, keyed by the contents of its files and of
every header it read.

The same walk checks the hook tables and the request words one level up:
- a hook table is a struct whose name ends in "Hooks" (in any header under src/ but the platform
  layer's); each of its function-pointer members that some code calls must be *installed* somewhere:
  given a function that does something. nullptr, an empty {} and a function whose body is empty or
  only returns a constant are the table's "nothing" entries and install nothing;
- a request word is a global or record field whose name ends in "Request" or "Requests": one side
  asks (stores a value other than the one it rests at, its initialiser or 0), the other answers and
  resets it. A word that is used but never asked for is reported.

Each reported field is mended or listed in allowed.txt beside this file ("Record::field  reason").
The exit status is 1 when a field is reported that the list does not name, or the list names a field
that is no longer reported; 2 when the tool cannot run.
"""

import argparse
import collections
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import sys

RECORD_FOLDERS = ("scene", "device", "render", "mesh", "physics", "gui", "audio", "net", "builtins")
TOOL_VERSION = "6"
GROUP_SIZE = 48


def load_clang():
    try:
        import clang.cindex as ci
    except ImportError:
        return None
    if not ci.Config.loaded:
        for name in ("libclang-14.so.1", "libclang-14.so", "libclang.so.1", "libclang.so"):
            for folder in ("/usr/lib/x86_64-linux-gnu", "/usr/lib/llvm-14/lib", "/usr/lib"):
                path = os.path.join(folder, name)
                if os.path.exists(path):
                    ci.Config.set_library_file(path)
                    return ci
    return ci


# ---- the compile flags of each source file

def flags_of(entry):
    """The include, define and language flags of one compile command."""
    args = entry.get("arguments") or shlex.split(entry["command"])
    kept = []
    i = 1
    while i < len(args):
        a = args[i]
        if a in ("-isystem", "-I", "-D", "-include", "-iquote") and i + 1 < len(args):
            # The build's precompiled header is GCC's, which libclang cannot read; it holds only
            # standard headers, which every source includes itself.
            if not (a == "-include" and os.path.basename(args[i + 1]) == "cmake_pch.hxx"):
                kept += [a, args[i + 1]]
            i += 2
            continue
        if a.startswith(("-I", "-D", "-std=", "-isystem")):
            kept.append(a)
        i += 1
    return tuple(kept)


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
HOOKS_OR_REQUEST = re.compile(r'\bstruct\s+\w+Hooks\b|\w+Requests?\b\s*[\[;{=]')
HOOK_TABLE = re.compile(r'\w+Hooks$')
REQUEST_WORD = re.compile(r'\w+Requests?$')


class IncludeScan:
    """Which files reach a header of the record folders through their quoted includes: only those
    can touch the records, so only those are parsed."""

    def __init__(self, source_root):
        self.src = os.path.join(source_root, "src")
        self.roots = tuple(os.path.join(self.src, f) + os.sep for f in RECORD_FOLDERS)
        self.platform = os.path.join(self.src, "platform") + os.sep
        self.memo = {}
        self.declares = {}

    def checked_header(self, path):
        """A header of the record folders, or one that declares a hook table or a request word."""
        if not path.endswith(".h") or path.startswith(self.platform):
            return False
        if path.startswith(self.roots):
            return True
        if path not in self.declares:
            try:
                with open(path, errors="replace") as f:
                    self.declares[path] = bool(HOOKS_OR_REQUEST.search(f.read()))
            except OSError:
                self.declares[path] = False
        return self.declares[path]

    def reaches(self, path):
        if path in self.memo:
            return self.memo[path]
        self.memo[path] = False  # an include cycle adds nothing
        try:
            with open(path, errors="replace") as f:
                text = f.read()
        except OSError:
            return False
        result = False
        for name in INCLUDE.findall(text):
            for base in (os.path.dirname(path), self.src):
                target = os.path.normpath(os.path.join(base, name))
                if os.path.exists(target):
                    if self.checked_header(target) or self.reaches(target):
                        result = True
                    break
            if result:
                break
        self.memo[path] = result
        return result


def sources(db, source_root, build_root):
    """The files to parse: the sources under src/ but the platform layer's, and the sources the build
    generates for the src/ libraries."""
    roots = tuple(os.path.join(r, "src") + os.sep for r in (source_root, build_root))
    platforms = tuple(r + "platform" + os.sep for r in roots)
    scan = IncludeScan(source_root)
    seen = {}
    for entry in db:
        path = os.path.normpath(os.path.join(entry.get("directory", ""), entry["file"]))
        for source in unity_members(path) or [path]:
            if not source.startswith(roots) or source.startswith(platforms) or not source.endswith(".cpp"):
                continue
            if scan.reaches(source):
                seen[source] = flags_of(entry)
    return seen


UNITY_MEMBER = re.compile(r'^#include "([^"]+\.cpp)"', re.M)


def unity_members(path):
    """The sources a library's unity unit (a generated file that includes several) compiles, each
    parsed on its own here; None for a plain source."""
    if os.path.basename(os.path.dirname(path)) != "Unity" or not path.endswith(".cxx"):
        return None
    with open(path, encoding="utf-8", errors="replace") as f:
        return [os.path.normpath(m) for m in UNITY_MEMBER.findall(f.read())]


# ---- what one translation unit says about the fields


class Facts:
    def __init__(self):
        self.fields = {}  # usr -> "Record::field"
        self.reads = set()
        self.writes = set()
        self.error_files = set()
        self.files = set()
        self.hooks = {}  # usr -> "Table::member" of the hook tables' function pointers
        self.calls = set()
        self.installs = set()
        self.requests = {}  # usr -> name of a request word
        self.rests = {}  # usr -> the value a request word rests at, as written where it is defined
        self.asks = set()  # (usr, the value stored: an integer's text, or "*" for anything else)
        self.request_uses = set()

    def merge(self, other):
        self.fields.update(other.fields)
        self.reads |= other.reads
        self.writes |= other.writes
        self.hooks.update(other.hooks)
        self.calls |= other.calls
        self.installs |= other.installs
        self.requests.update(other.requests)
        self.rests.update(other.rests)
        self.asks |= other.asks
        self.request_uses |= other.request_uses

    def to_json(self):
        return {"fields": self.fields, "reads": sorted(self.reads), "writes": sorted(self.writes),
                "error_files": sorted(self.error_files), "files": sorted(self.files),
                "hooks": self.hooks, "calls": sorted(self.calls), "installs": sorted(self.installs),
                "requests": self.requests, "rests": self.rests, "asks": sorted(list(a) for a in self.asks),
                "request_uses": sorted(self.request_uses)}

    @staticmethod
    def from_json(data):
        f = Facts()
        f.fields = dict(data["fields"])
        f.reads = set(data["reads"])
        f.writes = set(data["writes"])
        f.error_files = set(data["error_files"])
        f.files = set(data["files"])
        f.hooks = dict(data["hooks"])
        f.calls = set(data["calls"])
        f.installs = set(data["installs"])
        f.requests = dict(data["requests"])
        f.rests = dict(data["rests"])
        f.asks = set(tuple(a) for a in data["asks"])
        f.request_uses = set(data["request_uses"])
        return f


class Walker:
    def __init__(self, ci, source_root, build_root):
        self.ci = ci
        K = ci.CursorKind
        self.K = K
        self.src = os.path.join(source_root, "src") + os.sep
        self.walked = (self.src, os.path.join(build_root, "src") + os.sep)
        self.record_roots = tuple(os.path.join(self.src, f) + os.sep for f in RECORD_FOLDERS)
        self.facts = Facts()
        self.wrappers = {K.PAREN_EXPR, K.UNEXPOSED_EXPR}
        self.records = {K.STRUCT_DECL, K.CLASS_DECL, K.UNION_DECL, K.CLASS_TEMPLATE}
        self.field_cache = {}
        self.templates = []  # the function templates the walk is in
        self.template_uses = collections.defaultdict(set)
        self.pending = []

    # A field of one of the checked records: its usr, else None.
    def target(self, field):
        if field is None or field.kind != self.K.FIELD_DECL:
            return None
        usr = field.get_usr()
        known = self.field_cache.get(usr)
        if known is not None:
            return known or None
        loc = field.location.file
        path = os.path.normpath(loc.name) if loc is not None else ""
        parent = field.semantic_parent
        ok = (path.endswith(".h") and path.startswith(self.record_roots) and parent is not None
              and parent.kind in self.records and parent.spelling)
        if ok:
            name = "%s::%s" % (self.record_name(parent), field.spelling)
            self.facts.fields[usr] = name
            self.field_cache[usr] = usr
            return usr
        self.field_cache[usr] = ""
        return None

    def record_name(self, record):
        parts = [record.spelling]
        p = record.semantic_parent
        while p is not None and p.kind in self.records:
            parts.insert(0, p.spelling)
            p = p.semantic_parent
        return "::".join(parts)

    def in_sources(self, cursor):
        loc = cursor.location.file
        return loc is not None and os.path.normpath(loc.name).startswith(self.walked)

    def walk_unit(self, tu, main_files):
        for d in tu.diagnostics:
            if d.severity >= self.ci.Diagnostic.Error and d.location.file is not None:
                self.facts.error_files.add(os.path.normpath(d.location.file.name))
        for inc in tu.get_includes():
            name = os.path.normpath(inc.include.name)
            if name.startswith(self.src):
                self.facts.files.add(name)
        for top in tu.cursor.get_children():
            if not self.in_sources(top):
                continue
            self.visit(top, [])
        self.resolve_member_pointers()

    def apply(self, usr, kinds):
        if "r" in kinds:
            self.facts.reads.add(usr)
        if "w" in kinds:
            self.facts.writes.add(usr)

    def visit(self, cursor, stack):
        K = self.K
        kind = cursor.kind
        if kind in (K.MEMBER_REF_EXPR, K.DECL_REF_EXPR, K.MEMBER_REF):
            self.hook_or_request(cursor, kind, stack)
        elif kind in (K.FIELD_DECL, K.VAR_DECL):
            self.declared(cursor)
        if kind == K.MEMBER_REF_EXPR or kind == K.DECL_REF_EXPR or kind == K.MEMBER_REF:
            usr = self.target(cursor.referenced)
            if usr is not None:
                if kind == K.DECL_REF_EXPR:
                    self.member_pointer(usr, stack)
                else:
                    self.apply(usr, self.classify(cursor, kind, stack))
        elif kind == K.FUNCTION_TEMPLATE:
            self.templates.append(cursor.get_usr())
            stack.append(cursor)
            for child in cursor.get_children():
                self.visit(child, stack)
            stack.pop()
            self.templates.pop()
            return
        elif kind == K.BINARY_OPERATOR and self.templates:
            self.member_pointer_use(cursor, stack)
        elif kind == K.FIELD_DECL:
            usr = self.target(cursor)
            if usr is not None and any(c.kind.is_expression() for c in cursor.get_children()):
                self.facts.writes.add(usr)  # a default member initialiser
        elif kind == K.INIT_LIST_EXPR:
            self.aggregate(cursor)
            self.hook_aggregate(cursor)
        elif kind == K.CALL_EXPR:
            self.byte_copies(cursor)
        elif kind in (K.CXX_UNARY_EXPR,) and self.unevaluated(cursor):
            return
        stack.append(cursor)
        for child in cursor.get_children():
            self.visit(child, stack)
        stack.pop()

    # A member pointer given to a function template counts as the template uses its parameter
    # (r->*Field = v writes, return s->*Field reads); anywhere else as both.
    def member_pointer(self, usr, stack):
        lib = self.ci.conf.lib
        for c in reversed(stack[-6:]):
            if c.kind not in (self.K.DECL_REF_EXPR, self.K.CALL_EXPR, self.K.UNEXPOSED_EXPR):
                continue
            ref = c.referenced
            if ref is not None and ref.kind == self.K.OVERLOADED_DECL_REF:
                # Not resolved yet (an initialiser list's own form): the template the name names.
                for o in c.get_children():
                    if o.kind == self.K.OVERLOADED_DECL_REF and lib.clang_getNumOverloadedDecls(o) == 1:
                        d = lib.clang_getOverloadedDecl(o, 0)
                        if d is not None and d.kind == self.K.FUNCTION_TEMPLATE:
                            self.pending.append((usr, d.get_usr()))
                            return
                continue
            if ref is None or ref.kind not in (self.K.FUNCTION_DECL, self.K.CXX_METHOD):
                continue
            template = self.ci.conf.lib.clang_getSpecializedCursorTemplate(ref)
            if template is not None and not template.kind.is_invalid():
                self.pending.append((usr, template.get_usr()))
                return
        self.apply(usr, {"r", "w"})

    def member_pointer_use(self, binary, stack):
        kids = list(binary.get_children())
        if len(kids) != 2:
            return
        rhs = kids[1]
        while rhs.kind in self.wrappers and len(list(rhs.get_children())) == 1:
            rhs = next(rhs.get_children())
        ref = rhs.referenced if rhs.kind == self.K.DECL_REF_EXPR else None
        if ref is None or ref.kind != self.K.TEMPLATE_NON_TYPE_PARAMETER:
            return
        if self.operator_after(binary, kids[0]) not in ("->*", ".*"):
            return
        self.template_uses[self.templates[-1]] |= self.classify(binary, binary.kind, stack)

    def resolve_member_pointers(self):
        for usr, template in self.pending:
            self.apply(usr, self.template_uses.get(template) or {"r", "w"})
        self.pending = []

    # ---- hook tables and request words

    def hook_target(self, field):
        """The usr of a function-pointer member of a hook table, else None."""
        if field is None or field.kind != self.K.FIELD_DECL:
            return None
        usr = field.get_usr()
        key = "hook:" + usr
        known = self.field_cache.get(key)
        if known is not None:
            return known or None
        parent = field.semantic_parent
        t = field.type.get_canonical()
        T = self.ci.TypeKind
        if t.kind == T.CONSTANTARRAY:
            t = t.get_array_element_type().get_canonical()
        ok = (self.in_sources(field) and parent is not None and parent.kind in self.records and
              HOOK_TABLE.match(parent.spelling or "") and t.kind == T.POINTER and
              t.get_pointee().kind in (T.FUNCTIONPROTO, T.FUNCTIONNOPROTO))
        if ok:
            self.facts.hooks[usr] = "%s::%s" % (self.record_name(parent), field.spelling)
        self.field_cache[key] = usr if ok else ""
        return usr if ok else None

    def request_target(self, decl):
        """The usr of a request word: a global or a field named ...Request(s), else None."""
        if decl is None or decl.kind not in (self.K.FIELD_DECL, self.K.VAR_DECL):
            return None
        if not REQUEST_WORD.match(decl.spelling or "") or not self.in_sources(decl):
            return None
        parent = decl.semantic_parent
        if decl.kind == self.K.VAR_DECL and (parent is None or parent.kind not in (
                self.K.TRANSLATION_UNIT, self.K.NAMESPACE)):
            return None
        usr = decl.get_usr()
        if usr not in self.facts.requests:
            name = decl.spelling
            if decl.kind == self.K.FIELD_DECL:
                name = "%s::%s" % (self.record_name(parent), decl.spelling)
            self.facts.requests[usr] = name
        return usr

    def declared(self, decl):
        """A default member initialiser of a hook, or the value a request word rests at."""
        hook = self.hook_target(decl) if decl.kind == self.K.FIELD_DECL else None
        if hook is not None:
            value = next((c for c in decl.get_children() if c.kind.is_expression()), None)
            if value is not None and self.does_something(value):
                self.facts.installs.add(hook)
        usr = self.request_target(decl)
        if usr is not None and (decl.kind == self.K.FIELD_DECL or decl.is_definition()):
            value = next((c for c in decl.get_children() if c.kind.is_expression()), None)
            self.facts.rests[usr] = self.literal(value) if value is not None else "0"

    def literal(self, expr):
        """An integer constant's text ("-1"), else "*"."""
        K = self.K
        while True:  # a construction or a conversion of one value: that value
            kids = [c for c in expr.get_children() if c.kind.is_expression()]
            ref = expr.referenced if expr.kind == K.CALL_EXPR else None
            if len(kids) == 1 and (expr.kind in self.wrappers or (ref is not None and ref.kind == K.CONSTRUCTOR)
                                   or expr.kind in (K.CSTYLE_CAST_EXPR, K.CXX_STATIC_CAST_EXPR,
                                                    K.CXX_FUNCTIONAL_CAST_EXPR)):
                expr = kids[0]
            else:
                break
        text = "".join(t.spelling for t in expr.get_tokens())
        text = text.strip("{}()")
        m = re.match(r"^(?:\w+\()?([-+]?\d+)[uUlL]*\)?$", text)
        return str(int(m.group(1))) if m else "*"

    def does_something(self, value):
        """Whether a value given to a hook is a function that does something."""
        K = self.K
        e = value
        casts = self.wrappers | {K.CSTYLE_CAST_EXPR, K.CXX_STATIC_CAST_EXPR, K.CXX_REINTERPRET_CAST_EXPR,
                                 K.CXX_FUNCTIONAL_CAST_EXPR}
        while True:
            kids = [c for c in e.get_children() if c.kind != K.TYPE_REF]
            if e.kind in casts and len(kids) == 1:
                e = kids[0]
            elif e.kind == K.UNARY_OPERATOR and len(kids) == 1 and self.unary_operator(e) == "&":
                e = kids[0]
            else:
                break
        if e.kind in (K.CXX_NULL_PTR_LITERAL_EXPR, K.INTEGER_LITERAL, K.GNU_NULL_EXPR):
            return False
        if e.kind == K.INIT_LIST_EXPR:
            return any(True for _ in e.get_children())
        if e.kind == K.LAMBDA_EXPR:
            return not self.trivial_body(e)
        if e.kind == K.DECL_REF_EXPR and e.referenced is not None and e.referenced.kind == K.FUNCTION_DECL:
            definition = e.referenced.get_definition()
            return definition is None or not self.trivial_body(definition)
        return True

    def trivial_body(self, fn):
        """An empty body, or one that only returns a constant."""
        K = self.K
        body = next((c for c in fn.get_children() if c.kind == K.COMPOUND_STMT), None)
        if body is None:
            return False
        statements = list(body.get_children())
        if not statements:
            return True
        if len(statements) != 1 or statements[0].kind != K.RETURN_STMT:
            return False

        def constant(c):
            if c.kind in (K.DECL_REF_EXPR, K.MEMBER_REF_EXPR, K.CALL_EXPR, K.LAMBDA_EXPR):
                return False
            return all(constant(k) for k in c.get_children())
        return constant(statements[0])

    def climb(self, node, stack):
        """The outermost expression that still names the same thing as node (through wrappers and
        element look-ups) and the index of its parent in stack."""
        cur = node
        i = len(stack) - 1
        while i >= 0:
            p = stack[i]
            kids = list(p.get_children())
            if p.kind in self.wrappers or (p.kind == self.K.ARRAY_SUBSCRIPT_EXPR and kids and kids[0] == cur):
                cur = p
                i -= 1
                continue
            break
        return cur, i

    def hook_or_request(self, node, kind, stack):
        K = self.K
        hook = self.hook_target(node.referenced)
        request = None if hook is not None else self.request_target(node.referenced)
        if hook is None and request is None:
            return
        if kind == K.MEMBER_REF:  # a designated or member initialiser: the value follows the name
            parent = stack[-1] if stack else None
            kids = list(parent.get_children()) if parent is not None else []
            at = next((k for k, c in enumerate(kids) if self.same(c, node)), None)
            value = kids[at + 1] if at is not None and at + 1 < len(kids) else None
            if hook is not None and value is not None and self.does_something(value):
                self.facts.installs.add(hook)
            if request is not None and value is not None:
                self.facts.asks.add((request, self.literal(value)))
            return
        cur, i = self.climb(node, stack)
        p = stack[i] if i >= 0 else None
        kids = list(p.get_children()) if p is not None else []
        stored = None  # the value stored into it, when this is a store
        if p is not None and p.kind == K.BINARY_OPERATOR and len(kids) == 2 and kids[0] == cur and \
                self.operator_after(p, kids[0]) == "=":
            stored = kids[1]
        elif p is not None and p.kind == K.CALL_EXPR and p.referenced is not None and \
                p.referenced.spelling == "operator=":
            args = list(p.get_arguments())
            if len(args) == 2 and self.same(args[0], cur):
                stored = args[1]
        if hook is not None:
            if stored is not None:
                if self.does_something(stored):
                    self.facts.installs.add(hook)
            elif p is not None and p.kind == K.CALL_EXPR and kids and self.same(kids[0], cur):
                self.facts.calls.add(hook)
            elif "w" in self.classify(node, kind, stack):
                self.facts.installs.add(hook)  # given away to be filled: counted as installed
            return
        self.facts.request_uses.add(request)
        if stored is not None:
            self.facts.asks.add((request, self.literal(stored)))
            return
        if p is not None and p.kind == K.MEMBER_REF_EXPR and kids and kids[0] == cur:
            # An atomic's store, exchange or read-modify-write: what it stores is its last argument
            # (the desired value of a compare-exchange is its second).
            call = stack[i - 1] if i >= 1 else None
            method = p.spelling
            if call is not None and call.kind == K.CALL_EXPR and method in (
                    "store", "exchange", "compare_exchange_strong", "compare_exchange_weak"):
                args = list(call.get_arguments())
                value = args[1] if method.startswith("compare") and len(args) > 1 else (args[0] if args else None)
                self.facts.asks.add((request, self.literal(value) if value is not None else "*"))
            elif method.startswith("fetch_") or method.startswith("operator"):
                self.facts.asks.add((request, "*"))
            return
        uses = self.classify(node, kind, stack)
        if "w" in uses and not (p is not None and p.kind == K.CALL_EXPR and p.referenced is not None and
                                p.referenced.spelling == "memset"):
            self.facts.asks.add((request, "*"))

    def hook_aggregate(self, init):
        """Positional initialisers of a hook table."""
        t = init.type
        decl = t.get_canonical().get_declaration() if t is not None else None
        if decl is None or decl.kind not in self.records:
            return
        items = list(init.get_children())
        if any(i.kind == self.K.UNEXPOSED_EXPR and any(c.kind == self.K.MEMBER_REF for c in i.get_children())
               for i in items):
            return  # designated: each name is met on its own
        fields = [c for c in decl.get_children() if c.kind == self.K.FIELD_DECL]
        for field, value in zip(fields, items):
            hook = self.hook_target(field)
            if hook is not None and self.does_something(value):
                self.facts.installs.add(hook)

    def record_fields(self, t):
        """The checked fields of the record type t, in declaration order (none for other types)."""
        if t is None:
            return []
        decl = t.get_canonical().get_declaration()
        if decl is None or decl.kind not in self.records:
            return []
        return [self.target(c) for c in decl.get_children() if c.kind == self.K.FIELD_DECL]

    def aggregate(self, init):
        # Positional initialisers give the first fields their values; designated ones name theirs
        # (MEMBER_REF), and omitted fields keep the zero of construction.
        items = list(init.get_children())
        if any(i.kind == self.K.UNEXPOSED_EXPR and any(c.kind == self.K.MEMBER_REF for c in i.get_children())
               for i in items):
            return
        for usr in self.record_fields(init.type)[:len(items)]:
            if usr is not None:
                self.facts.writes.add(usr)

    def byte_copies(self, call):
        """A record given whole to a byte pointer (a file read or write, a copy of memory) has every
        field written (non-const pointer) or read (const pointer). A memset writes nothing: it is a
        reset to the construction values."""
        fn = call.referenced
        if fn is None or fn.spelling == "memset":
            return
        params = [a.type for a in fn.get_arguments()]
        for k, arg in enumerate(call.get_arguments()):
            if k >= len(params):
                break
            pt = params[k].get_canonical()
            if pt.kind != self.ci.TypeKind.POINTER:
                continue
            pointee = pt.get_pointee()
            if pointee.kind not in (self.ci.TypeKind.VOID, self.ci.TypeKind.CHAR_S, self.ci.TypeKind.SCHAR,
                                    self.ci.TypeKind.UCHAR, self.ci.TypeKind.CHAR_U):
                continue
            e = arg
            while e.kind in self.wrappers and len(list(e.get_children())) == 1:
                e = next(e.get_children())
            record_type = None
            if e.kind == self.K.UNARY_OPERATOR and self.unary_operator(e) == "&":
                inner = list(e.get_children())
                record_type = inner[0].type if inner else None
            elif e.type.get_canonical().kind == self.ci.TypeKind.POINTER:
                record_type = e.type.get_canonical().get_pointee()
            elif self.is_array(e.type):
                record_type = e.type.get_canonical().get_array_element_type()
            fields = [u for u in self.record_fields(record_type) if u is not None]
            (self.facts.reads if pointee.is_const_qualified() else self.facts.writes).update(fields)

    def unevaluated(self, cursor):
        tokens = [t.spelling for t in cursor.get_tokens()]
        return bool(tokens) and tokens[0] in ("sizeof", "alignof", "decltype", "noexcept", "typeid")

    def classify(self, node, kind, stack):
        """How the expression node is used: a set of \"r\" (read) and \"w\" (written)."""
        K = self.K
        out = set()
        if kind == K.MEMBER_REF:  # a constructor's member initialiser, or a designated initialiser
            out.add("w")
            return out
        cur = node
        cur_type = node.type
        i = len(stack) - 1
        while i >= 0:
            p = stack[i]
            pk = p.kind
            if pk in self.wrappers:
                cur = p
                i -= 1
                continue
            children = list(p.get_children())
            first = children[0] if children else None
            if pk == K.MEMBER_REF_EXPR and first is not None and first == cur:
                ref = p.referenced
                if ref is not None and ref.kind == K.CXX_METHOD:
                    if ref.is_const_method():
                        out.add("r")
                    else:
                        out.add("r")
                        out.add("w")
                    return out
                if self.is_pointer(cur_type):  # through a pointer: the field itself is only read
                    out.add("r")
                    return out
                cur = p
                cur_type = p.type
                i -= 1
                continue
            if pk == K.ARRAY_SUBSCRIPT_EXPR and first is not None and first == cur:
                if not self.is_array(cur_type):
                    out.add("r")
                    return out
                cur = p
                cur_type = p.type
                i -= 1
                continue
            break
        if i < 0:
            out.add("r")
            return out
        p = stack[i]
        pk = p.kind
        children = list(p.get_children())
        if pk == K.BINARY_OPERATOR and len(children) == 2 and children[0] == cur:
            if self.operator_after(p, children[0]) == "=":
                out.add("w")
            else:
                out.add("r")
            return out
        if pk == K.COMPOUND_ASSIGNMENT_OPERATOR and children and children[0] == cur:
            out.add("r")
            out.add("w")
            return out
        if pk == K.UNARY_OPERATOR:
            op = self.unary_operator(p)
            if op in ("++", "--"):
                out.add("r")
                out.add("w")
            elif op == "&":
                out |= self.pointer_use(p, stack, i)
            else:
                out.add("r")
            return out
        if pk == K.CALL_EXPR:
            self.argument(out, p, children, cur, cur_type)
            return out
        # A non-const reference or pointer made to it: used through that name, read and written.
        if pk == K.VAR_DECL and self.binds_mutable(p.type, cur_type):
            out |= {"r", "w"}
            return out
        if pk == K.RETURN_STMT:
            fn = self.enclosing_function(stack, i)
            if fn is not None and self.binds_mutable(fn.result_type, cur_type):
                out |= {"r", "w"}
                return out
        if pk == K.CXX_FOR_RANGE_STMT:
            var = next((c for c in children if c.kind == K.VAR_DECL), None)
            if var is not None and self.binds_mutable(var.type, None):
                out.add("r")
                out.add("w")
                return out
        out.add("r")
        return out

    def pointer_use(self, address, stack, i):
        """What is done through the address of a field: read through a pointer to const, written
        into through a byte pointer (a copy or a file read), otherwise both."""
        if self.is_const_pointee(address.type):
            return {"r"}
        cur = address
        j = i - 1
        while j >= 0 and stack[j].kind in self.wrappers:
            cur = stack[j]
            j -= 1
        if j < 0:
            return {"r", "w"}
        p = stack[j]
        if p.kind == self.K.VAR_DECL:
            return {"r"} if self.is_const_pointee(p.type) else {"r", "w"}
        if p.kind == self.K.CALL_EXPR and p.referenced is not None:
            args = list(p.get_arguments())
            params = [a.type for a in p.referenced.get_arguments()]
            index = next((k for k, a in enumerate(args) if self.same(a, cur)), None)
            if index is not None and index < len(params):
                t = params[index].get_canonical()
                if t.kind == self.ci.TypeKind.POINTER:
                    if t.get_pointee().is_const_qualified():
                        return {"r"}
                    if t.get_pointee().kind in (self.ci.TypeKind.VOID, self.ci.TypeKind.CHAR_S,
                                                self.ci.TypeKind.UCHAR):
                        return {"w"}
        return {"r", "w"}

    def argument(self, out, call, children, cur, cur_type):
        K = self.K
        fn = call.referenced
        args = list(call.get_arguments())
        if not args and fn is not None and fn.kind == K.CONSTRUCTOR:
            args = children  # a construction's arguments are its children
        index = next((k for k, a in enumerate(args) if self.same(a, cur)), None)
        if index is None or fn is None:
            out.add("r")
            return
        params = [a.type for a in fn.get_arguments()]
        if fn.kind == K.CXX_METHOD and fn.spelling.startswith("operator") and not fn.is_static_method():
            # An operator call through a member operator: its first argument is the object.
            if index == 0:
                if fn.spelling == "operator=":
                    out.add("w")
                elif fn.is_const_method():
                    out.add("r")
                else:
                    out.add("r")
                    out.add("w")
                return
            index -= 1
        if index >= len(params):
            out.add("r")  # a variadic argument is taken by value
            return
        t = params[index]
        if self.binds_mutable(t, cur_type):
            out.add("w")
            if self.is_reference(t):
                out.add("r")
        else:
            out.add("r")

    @staticmethod
    def spot(c):
        e = c.extent
        return (c.kind, e.start.offset, e.end.offset, e.start.file.name if e.start.file else "")

    def same(self, a, b):
        # An argument may be wrapped in implicit casts around the expression the walk climbed to. The
        # argument lists give cursors of their own, so cursors are compared by kind and extent.
        target = self.spot(b)
        while a is not None:
            if self.spot(a) == target:
                return True
            kids = list(a.get_children())
            if len(kids) != 1:
                return False
            a = kids[0]
        return False

    def operator_after(self, binary, lhs):
        end = lhs.extent.end.offset
        for t in binary.get_tokens():
            if t.extent.start.offset >= end:
                return t.spelling
        return ""

    def unary_operator(self, unary):
        tokens = [t.spelling for t in unary.get_tokens()]
        if not tokens:
            return ""
        if tokens[0] in ("++", "--", "&", "*", "!", "-", "+", "~"):
            return tokens[0]
        return tokens[-1] if tokens[-1] in ("++", "--") else ""

    def enclosing_function(self, stack, i):
        K = self.K
        for j in range(i, -1, -1):
            if stack[j].kind in (K.FUNCTION_DECL, K.CXX_METHOD, K.LAMBDA_EXPR, K.FUNCTION_TEMPLATE):
                return stack[j]
        return None

    def is_pointer(self, t):
        return t is not None and t.get_canonical().kind == self.ci.TypeKind.POINTER

    def is_array(self, t):
        if t is None:
            return False
        k = t.get_canonical().kind
        T = self.ci.TypeKind
        return k in (T.CONSTANTARRAY, T.INCOMPLETEARRAY, T.VARIABLEARRAY, T.DEPENDENTSIZEDARRAY)

    def is_reference(self, t):
        T = self.ci.TypeKind
        return t is not None and t.get_canonical().kind in (T.LVALUEREFERENCE, T.RVALUEREFERENCE)

    def is_const_pointee(self, t):
        c = t.get_canonical()
        if c.kind != self.ci.TypeKind.POINTER:
            return False
        return c.get_pointee().is_const_qualified()

    def binds_mutable(self, t, value_type):
        """Whether a value of value_type given to a parameter or variable of type t can be changed
        through it: a non-const reference, or a pointer to non-const that an array decays to."""
        T = self.ci.TypeKind
        if t is None:
            return False
        c = t.get_canonical()
        if c.kind in (T.LVALUEREFERENCE, T.RVALUEREFERENCE):
            return not c.get_pointee().is_const_qualified()
        if c.kind == T.POINTER and value_type is not None and self.is_array(value_type):
            return not c.get_pointee().is_const_qualified()
        if c.kind in (T.UNEXPOSED, T.AUTO) and t.spelling.endswith("&") and "const" not in t.spelling:
            return True
        return False


# ---- a group of files parsed as one unit, with its cache


def digest(paths):
    h = hashlib.sha256(TOOL_VERSION.encode())
    for p in sorted(paths):
        h.update(p.encode())
        try:
            with open(p, "rb") as f:
                h.update(hashlib.sha256(f.read()).digest())
        except OSError:
            h.update(b"missing")
    return h.hexdigest()


def parse(ci, path, text, flags):
    index = ci.Index.create()
    unsaved = [(path, text)] if text is not None else None
    return index.parse(path, args=list(flags) + ["-ferror-limit=0", "-Wno-everything"], unsaved_files=unsaved,
                       options=0)


def errors_of(ci, tu):
    return [d for d in tu.diagnostics if d.severity >= ci.Diagnostic.Error and d.location.file is not None]


def name_at(location):
    """The identifier a diagnostic points at."""
    try:
        with open(location.file.name, errors="replace") as f:
            for n, line in enumerate(f, 1):
                if n == location.line:
                    m = re.match(r"[A-Za-z_]\w*", line[location.column - 1:])
                    return m.group(0) if m else None
    except OSError:
        pass
    return None


def group_text(files, renames):
    # A name two files of the group both define for themselves is renamed in the later one.
    out = []
    for n, f in enumerate(files):
        names = sorted(renames.get(f, ()))
        out += ["#define %s %s_fieldcheck%d\n" % (x, x, n) for x in names]
        out.append('#include "%s"\n' % f)
        out += ["#undef %s\n" % x for x in names]
    return "".join(out)


def run_group(job):
    source_root, build_root, files, flags, cache_dir = job
    ci = load_clang()
    key = digest(files)
    cache_path = os.path.join(cache_dir, "group-%s.json" % hashlib.sha256(
        ("\n".join(files) + "\n" + " ".join(flags)).encode()).hexdigest()[:16]) if cache_dir else None
    renames = collections.defaultdict(set)
    if cache_path and os.path.exists(cache_path):
        try:
            with open(cache_path) as f:
                data = json.load(f)
            if data.get("key") == key and data.get("headers_key") == digest(data["facts"]["files"]):
                return Facts.from_json(data["facts"])
            if data.get("key") == key:
                renames.update({k: set(v) for k, v in data.get("renames", {}).items()})
        except (OSError, ValueError, KeyError):
            pass
    unity_path = os.path.join(source_root, "src", "fieldcheck_group.cpp")
    members = set(files)
    for _ in range(4):
        tu = parse(ci, unity_path, group_text(files, renames), flags)
        added = 0
        for d in errors_of(ci, tu):
            where = os.path.normpath(d.location.file.name)
            if where in members and ("redefinition" in d.spelling or "differ only in their return type" in d.spelling):
                name = name_at(d.location)
                if name and name not in renames[where]:
                    renames[where].add(name)
                    added += 1
        if added == 0:
            break
    walker = Walker(ci, source_root, build_root)
    walker.walk_unit(tu, files)
    # Files the group still cannot read well are read again alone.
    for f in sorted(members & walker.facts.error_files):
        alone = Walker(ci, source_root, build_root)
        alone.field_cache = walker.field_cache
        alone.facts.fields = walker.facts.fields
        alone.walk_unit(parse(ci, f, None, flags), [f])
        walker.facts.merge(alone.facts)
        walker.facts.files |= alone.facts.files
    facts = walker.facts
    facts.files |= members
    if cache_path:
        os.makedirs(cache_dir, exist_ok=True)
        tmp = cache_path + ".tmp%d" % os.getpid()
        with open(tmp, "w") as f:
            json.dump({"key": key, "headers_key": digest(sorted(facts.files)), "facts": facts.to_json(),
                       "renames": {k: sorted(v) for k, v in renames.items() if v}}, f)
        os.replace(tmp, cache_path)
    return facts


# ---- the report


def read_allowed(path):
    allowed = {}
    problems = []
    with open(path) as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            m = re.match(r"^(\S+)\s+(\S.*)$", line)
            if not m:
                problems.append("%s:%d: an entry names a field and gives its reason" % (path, n))
                continue
            allowed[m.group(1)] = m.group(2)
    return allowed, problems


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--build", required=True, help="the build folder (its compile_commands.json)")
    ap.add_argument("--source", default=os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..")),
                    help="the source tree (default: the one this tool is in)")
    ap.add_argument("--allowed", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "allowed.txt"))
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--no-cache", action="store_true")
    ap.add_argument("--all", action="store_true", help="list every reported field, allowed or not")
    ap.add_argument("--warm", action="store_true", help="only fill the cache (the build runs this), report nothing")
    opts = ap.parse_args()

    ci = load_clang()
    if ci is None:
        print("fieldcheck: python3-clang (clang.cindex) is not installed", file=sys.stderr)
        return 2
    source_root = os.path.abspath(opts.source)
    db_path = os.path.join(opts.build, "compile_commands.json")
    try:
        with open(db_path) as f:
            db = json.load(f)
    except (OSError, ValueError) as e:
        print("fieldcheck: cannot read %s: %s" % (db_path, e), file=sys.stderr)
        return 2
    files = sources(db, source_root, os.path.abspath(opts.build))
    by_flags = collections.defaultdict(list)
    for path in sorted(files):
        by_flags[files[path]].append(path)
    cache_dir = None if opts.no_cache else os.path.join(os.path.abspath(opts.build), "tools", "fieldcheck", "cache")
    if opts.warm and cache_dir is None:
        return 0
    jobs = []
    for flags, paths in sorted(by_flags.items()):
        for k in range(0, len(paths), GROUP_SIZE):
            jobs.append((source_root, os.path.abspath(opts.build), paths[k:k + GROUP_SIZE], flags, cache_dir))
    facts = Facts()
    with concurrent.futures.ProcessPoolExecutor(max_workers=max(1, opts.jobs)) as pool:
        for result in pool.map(run_group, jobs):
            facts.merge(result)

    if opts.warm:
        return 0
    findings = {}
    for usr, name in facts.fields.items():
        r, w = usr in facts.reads, usr in facts.writes
        if w and not r:
            findings[name] = "written, never read"
        elif r and not w:
            findings[name] = "read, never written"
    for usr, name in facts.hooks.items():
        if usr in facts.calls and usr not in facts.installs:
            findings[name] = "called, never installed"
    for usr, name in facts.requests.items():
        rest = facts.rests.get(usr, "0")
        asked = any(u == usr and (v == "*" or v != rest) for u, v in facts.asks)
        if usr in facts.request_uses and not asked:
            findings[name] = "used, never requested"
    allowed, problems = read_allowed(opts.allowed)
    status = 0
    for p in problems:
        print(p)
        status = 1
    for name in sorted(findings):
        if opts.all or name not in allowed:
            print("%s: %s%s" % (name, findings[name], "" if name in allowed else " (not in allowed.txt)"))
            if name not in allowed:
                status = 1
    for name in sorted(allowed):
        if name not in findings:
            print("%s: listed in allowed.txt but no longer reported" % name)
            status = 1
    print("fieldcheck: %d of %d fields, %d hooks and %d request words reported, %d listed, %d files read" %
          (len(findings), len(facts.fields), len(facts.hooks), len(facts.requests), len(allowed), len(files)),
          file=sys.stderr)
    return status


if __name__ == "__main__":
    sys.exit(main())
