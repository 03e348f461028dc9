"""JavaScript for a linked `Program`: classes in superclass order with their statics initialised after
all of them exist, then each unit's top-level code. Static types decide the conversions the script
language makes on every store (int and uint wrap, Number, Boolean and String convert), how a name is
reached (a local, a member of `this`, a static of its class, a definition of a package) and which
objects are `Dictionary`s (written as Maps)."""

import re

from parser import Node
from program import NUMERIC, mangle

FIELD_DEFAULT = {"int": "0", "uint": "0", "Number": "NaN", "Boolean": "false", "*": "undefined"}
VECTOR_DEFAULT = {"int": "0", "uint": "0", "Number": "0", "Boolean": "false"}
TYPED_ARRAY = {"int": "Int32Array", "uint": "Uint32Array", "Number": "Float64Array"}
CONVERSION_CALLS = {"int", "uint", "Number", "Boolean", "String"}
BOOLEAN_OPS = {"==", "!=", "===", "!==", "<", ">", "<=", ">=", "is", "in", "instanceof"}
VECTOR_RESULTS = {"length": "uint", "indexOf": "int", "lastIndexOf": "int", "push": "uint", "join": "String"}


class EmitError(Exception):
    pass


def default_of(t):
    return FIELD_DEFAULT.get(t, "null")


def convert(js, source, target):
    """The value of `js` (of static type source) stored into a place of type target."""
    if target == source or target in ("*", "void", "Object") or target is None:
        return js
    if target == "int":
        return js if source == "int" else f"({js} | 0)"
    if target == "uint":
        return js if source == "uint" else f"({js} >>> 0)"
    if target == "Number":
        return js if source in NUMERIC else f"(+{js})"
    if target == "Boolean":
        return f"(!!{js})"
    if target == "String":
        return f"$str({js})"
    return js


class Scope:
    def __init__(self, emitter, unit, package, cls=None, static=False, parent=None, result="*"):
        self.emitter = emitter
        self.unit = unit
        self.package = package
        self.cls = cls
        self.static = static
        self.parent = parent
        self.result = result
        self.vars = {}
        self.method = parent.method if parent else self
        self.nested = parent is not None and parent.cls is not None or (parent is not None and parent.nested)
        self.needs_this_alias = False

    def lookup_var(self, name):
        scope = self
        while scope:
            if name in scope.vars:
                return scope.vars[name]
            scope = scope.parent
        return None

    def this_ref(self):
        if self.parent is not None and self.cls is not None and self.nested:
            self.method.needs_this_alias = True
            return "$this"
        return "this"


class Emitter:
    def __init__(self, program):
        self.program = program
        self.out = []
        self.script_scopes = {}

    # Types.
    def type_of(self, ref, scope):
        return self.program.resolve_type(ref, scope.unit, scope.package)

    def class_of(self, t):
        return self.program.classes.get(t)

    # Names.
    def resolve_name(self, name, scope):
        """(kind, js, type, detail): a local, a member, a source definition or a global."""
        t = scope.lookup_var(name)
        if t is not None:
            return "local", name, t, None
        s = scope
        while s and s.cls is None:
            s = s.parent
        if s is not None:
            cls = s.cls
            found = cls.lookup(name, False) if not s.static else {}
            if found:
                return "instance", found, None, cls
            found = cls.lookup(name, True)
            if found:
                return "static", found, None, cls
        q = self.program.resolve_definition(name, scope.unit, scope.package)
        if q in self.program.classes:
            return "class", self.program.classes[q].js, "Class:" + q, q
        if q in self.program.functions:
            return "function", mangle(q), "Function", self.program.functions[q]
        if q in self.program.variables:
            node = self.program.variables[q]
            return "variable", mangle(q), self.program.resolve_type(node.type, scope.unit, node.package), None
        if name in scope.unit.imports:
            q = scope.unit.imports[name]
            self.program.externals.add(q)
            return "external", mangle(q), "Class:" + q.rpartition(".")[2], q
        return "global", name, "*", None

    @staticmethod
    def member_kinds(found):
        """A Member standing for a found set of kinds, its value type, and whether it is a method."""
        if "field" in found:
            return found["field"], found["field"].type, False
        if "getter" in found or "setter" in found:
            m = found.get("getter") or found.get("setter")
            return m, m.type, False
        m = found["method"]
        return m, "Function", True

    # Expressions.
    def field_value(self, decl, member, scope):
        """The JavaScript of a field's first value: its initialiser converted to the field's type, or the
        type's default."""
        if decl.init is None:
            return default_of(member.type)
        value, vt = self.expr(decl.init, scope)
        return convert(value, vt, member.type)

    def expr(self, node, scope, called=False):
        k = node.kind
        method = getattr(self, "expr_" + k, None)
        if method is None:
            raise EmitError(f"{scope.unit.path}:{node.line}: no JavaScript for a {k} expression")
        if k in ("name", "member"):
            return method(node, scope, called)
        return method(node, scope)

    def expr_number(self, node, scope):
        text = node.value
        value = int(text, 16) if text.lower().startswith("0x") else float(text)
        if value == int(value) and "e" not in text.lower() or text.lower().startswith("0x"):
            value = int(value)
            if -2**31 <= value < 2**31:
                return text, "int"
            if 0 <= value < 2**32:
                return text, "uint"
        return text, "Number"

    def expr_string(self, node, scope):
        return node.value, "String"

    def expr_hole(self, node, scope):
        return "", "*"

    def expr_regexp(self, node, scope):
        return node.value, "RegExp"

    def expr_null(self, node, scope):
        return "null", "*"

    def expr_true(self, node, scope):
        return "true", "Boolean"

    def expr_false(self, node, scope):
        return "false", "Boolean"

    # An explicit `this` stays JavaScript's: in a closure it is the closure's own receiver, as in the
    # language; only implicit member names reach the method's receiver through $this.
    def expr_this(self, node, scope):
        return "this", (scope.cls.qname if scope.cls and not scope.static else "*")

    def expr_super(self, node, scope):
        return "super", scope.cls.base.qname if scope.cls and scope.cls.base else "*"

    def expr_paren(self, node, scope):
        js, t = self.expr(node.value, scope)
        return f"({js})", t

    def expr_comma(self, node, scope):
        parts = [self.expr(i, scope) for i in node.items]
        return "(" + ", ".join(p[0] for p in parts) + ")", parts[-1][1]

    def expr_array(self, node, scope):
        return "[" + ", ".join(self.expr(i, scope)[0] for i in node.items) + "]", "Array"

    def expr_vector_literal(self, node, scope):
        element = self.type_of(node.element, scope)
        items = [convert(*self.expr(i, scope), element) for i in node.items]
        return "[" + ", ".join(items) + "]", "Vector:" + element

    def expr_object(self, node, scope):
        props = []
        for key, value in node.props:
            props.append(f"{key.value}: {self.expr(value, scope)[0]}")
        return "({" + ", ".join(props) + "})", "Object"

    def expr_type(self, node, scope):
        return self.type_value(self.type_of(node.type, scope), scope), "Class"

    def type_value(self, t, scope):
        if t.startswith("Vector:"):
            return "Array"
        if t in self.program.classes:
            return self.program.classes[t].js
        return self.resolve_name(t, scope)[1] if t not in ("*",) else "Object"

    def expr_function_expr(self, node, scope):
        inner = Scope(self, scope.unit, scope.package, scope.cls, scope.static, scope,
                      self.type_of(node.result, scope))
        inner.nested = True
        return "(" + self.function_text("function" + (" " + node.name if node.name else ""), node, inner) + ")", \
            "Function"

    def expr_name(self, node, scope, called=False):
        name = node.name
        kind, js, t, detail = self.resolve_name(name, scope)
        if kind in ("instance", "static"):
            member, t, is_method = self.member_kinds(js)
            owner = member.owner
            if kind == "instance":
                base = scope.this_ref()
                if is_method and not called:
                    return f"$bind({base}, {member.js!r})", "Function"
                return f"{base}.{member.js}", t
            return f"{owner.js}.{member.js}", t
        if kind == "global" and name in ("int", "uint") and not called:
            return "$" + name, "Class"
        return js, t

    def member_of_type(self, t, name, static=False):
        cls = self.class_of(t)
        if cls:
            found = cls.lookup(name, static)
            if found:
                return self.member_kinds(found)
        return None

    def expr_member(self, node, scope, called=False):
        if node.namespace:
            obj, _ = self.expr(node.obj, scope)
            return f"$ls3({obj}, {node.name!r})", "Function"
        if node.obj.kind == "name" and node.obj.name in ("int", "uint") and scope.lookup_var(node.obj.name) is None:
            limits = {("int", "MAX_VALUE"): "2147483647", ("int", "MIN_VALUE"): "-2147483648",
                      ("uint", "MAX_VALUE"): "4294967295", ("uint", "MIN_VALUE"): "0"}
            return limits[(node.obj.name, node.name)], node.obj.name
        obj, t = self.expr(node.obj, scope)
        if t.startswith("Class:"):
            cls = self.class_of(t[6:])
            if cls:
                found = cls.lookup(node.name, True)
                if found:
                    member, mt, _ = self.member_kinds(found)
                    return f"{member.owner.js}.{member.js}", mt
            return f"{obj}.{node.name}", "*"
        found = self.member_of_type(t, node.name)
        if found:
            member, mt, is_method = found
            if is_method and not called and obj != "super":
                return f"$bind({obj}, {member.js!r})", "Function"
            return f"{obj}.{member.js}", mt
        if t.startswith("Vector:"):
            if node.name == "fixed":
                return f"$isFixed({obj})", "Boolean"
            if node.name in VECTOR_RESULTS:
                return f"{obj}.{node.name}", VECTOR_RESULTS[node.name]
            if node.name in ("pop", "shift", "removeAt"):
                return f"{obj}.{node.name}", "Result:" + t[7:]
        if t in ("Array", "String") and node.name == "length":
            return f"{obj}.length", "uint" if t == "Array" else "int"
        return f"{obj}.{node.name}", "*"

    def expr_index(self, node, scope):
        obj, t = self.expr(node.obj, scope)
        index, _ = self.expr(node.index, scope)
        if t == "Dictionary":
            return f"{obj}.get({index})", "*"
        if t.startswith("Vector:"):
            return f"{obj}[{index}]", t[7:]
        return f"{obj}[{index}]", "*"

    def expr_type_apply(self, node, scope):
        return "Array", "Class:Vector:" + self.type_of(node.element, scope)

    def expr_call(self, node, scope):
        callee = node.callee
        args = node.args
        if callee.kind == "name" and callee.name in CONVERSION_CALLS and scope.lookup_var(callee.name) is None \
                and self.resolve_name(callee.name, scope)[0] == "global" and len(args) == 1:
            js, t = self.expr(args[0], scope)
            if callee.name == "Number":
                return (js if t in NUMERIC else f"(+{js})"), "Number"
            if callee.name == "String":
                return f"String({js})", "String"
            return convert(js, t, callee.name), callee.name
        if callee.kind == "type_apply":
            js, _ = self.expr(args[0], scope)
            return f"Array.from({js})", "Vector:" + self.type_of(callee.element, scope)
        if callee.kind == "name" and callee.name == "trace" and self.resolve_name("trace", scope)[0] == "global":
            return "trace(" + ", ".join(self.expr(a, scope)[0] for a in args) + ")", "void"
        fn, t = self.expr(callee, scope, called=True)
        if callee.kind == "super":
            raise EmitError(f"{scope.unit.path}:{node.line}: super() outside a constructor's statement")
        result = "*"
        member = None
        if callee.kind == "name":
            kind, found, _, detail = self.resolve_name(callee.name, scope)
            if kind in ("instance", "static"):
                member = self.member_kinds(found)[0]
            elif kind == "function":
                result = self.type_of(detail.result, scope) if detail.result else "*"
            elif kind == "class":
                # A class called as a function converts its argument.
                if len(args) != 1:
                    raise EmitError(f"{scope.unit.path}:{node.line}: a class called with {len(args)} arguments")
                return f"$as({self.expr(args[0], scope)[0]}, {fn})", detail
        elif callee.kind == "member" and not callee.namespace:
            _, ot = self.expr(callee.obj, scope)
            if ot.startswith("Class:"):
                cls = self.class_of(ot[6:])
                found = cls.lookup(callee.name, True) if cls else {}
                if found:
                    member = self.member_kinds(found)[0]
            else:
                found = self.member_of_type(ot, callee.name)
                if found:
                    member = found[0]
        if member is not None and member.kind == "method":
            result = member.type
        if t.startswith("Result:"):
            result = t[7:]
        arg_js = [self.expr(a, scope)[0] for a in args]
        if callee.kind == "member" and callee.namespace:
            return f"{fn}(" + ", ".join(arg_js) + ")", "*"
        return f"{fn}(" + ", ".join(arg_js) + ")", result

    def expr_new(self, node, scope):
        callee = node.callee
        if callee.kind == "type_apply":
            element = self.type_of(callee.element, scope)
            args = [self.expr(a, scope)[0] for a in node.args]
            vt = "Vector:" + element
            if not args:
                return "[]", vt
            fixed = len(args) > 1 and args[1] not in ("false", "0")
            if fixed and element in TYPED_ARRAY:
                return f"new {TYPED_ARRAY[element]}({args[0]})", vt
            return f"$vector({args[0]}, {VECTOR_DEFAULT.get(element, 'null')})", vt
        fn, t = self.expr(callee, scope)
        args = [self.expr(a, scope)[0] for a in node.args]
        result = t[6:] if t.startswith("Class:") else "*"
        if callee.kind == "name" and callee.name == "Dictionary":
            return "new Map()", "Dictionary"
        if result.rpartition(".")[2] == "Dictionary":
            return "new Map()", "Dictionary"
        return f"new {fn}(" + ", ".join(args) + ")", result

    def expr_unary(self, node, scope):
        op = node.op
        if op in ("++", "--"):
            return self.increment(node.value, op, scope, prefix=True)
        if op == "delete" and node.value.kind == "index":
            obj, t = self.expr(node.value.obj, scope)
            if t == "Dictionary":
                return f"{obj}.delete({self.expr(node.value.index, scope)[0]})", "Boolean"
        js, t = self.expr(node.value, scope)
        if op == "typeof":
            return f"$typeof({js})", "String"
        if op == "void":
            return f"(void {js})", "*"
        if op == "delete":
            return f"(delete {js})", "Boolean"
        result = {"!": "Boolean", "~": "int", "-": "Number", "+": "Number"}[op]
        if op == "-" and t == "int" and node.value.kind == "number":
            result = "int"
        return f"({op}{js})", result

    def expr_postfix(self, node, scope):
        return self.increment(node.value, node.op, scope, prefix=False)

    def increment(self, target, op, scope, prefix):
        js, t = self.expr(target, scope)
        return (f"({op}{js})" if prefix else f"({js}{op})"), t if t in NUMERIC else "Number"

    def expr_assign(self, node, scope):
        op, target = node.op, node.target
        value, vt = self.expr(node.value, scope)
        if target.kind == "index":
            obj, ot = self.expr(target.obj, scope)
            if ot == "Dictionary":
                key, _ = self.expr(target.index, scope)
                if op != "=":
                    raise EmitError(f"{scope.unit.path}:{node.line}: '{op}' on a Dictionary entry")
                return f"$mapSet({obj}, {key}, {value})", vt
        js, t = self.expr(target, scope)
        if op == "=":
            return f"({js} = {convert(value, vt, t)})", t
        if op in ("&&=", "||="):
            return f"({js} {op} {value})", t
        binary = op[:-1]
        if t in ("int", "uint") and binary not in ("&", "|", "^", "<<", ">>", ">>>") or \
                t == "uint" and binary != ">>>" or t == "int" and binary == ">>>":
            return f"({js} = {convert(f'({js} {binary} {value})', 'Number', t)})", t
        if t == "Number" and binary == "+" and vt not in NUMERIC:
            return f"({js} = +({js} + {value}))", t
        return f"({js} {op} {value})", t

    def expr_cond(self, node, scope):
        test, _ = self.expr(node.test, scope)
        a, at = self.expr(node.then, scope)
        b, bt = self.expr(node.other, scope)
        t = at if at == bt else ("Number" if at in NUMERIC and bt in NUMERIC else "*")
        return f"({test} ? {a} : {b})", t

    def expr_binary(self, node, scope):
        op = node.op
        if op in ("is", "as"):
            value, _ = self.expr(node.left, scope)
            written = node.right.type
            # A name that holds a class (a local, a field) is tested at run time against its value.
            if op == "is" and written.element is None and "." not in written.name and \
                    self.resolve_name(written.name, scope)[0] in ("local", "instance", "static", "variable"):
                cls, _ = self.expr_name(Node("name", node.line, name=written.name), scope)
                return f"({value} instanceof {cls})", "Boolean"
            t = self.type_of(written, scope)
            if op == "is":
                return self.type_test(value, t, scope), "Boolean"
            return self.type_cast(value, t, scope), t
        if op == "in":
            key, _ = self.expr(node.left, scope)
            obj, ot = self.expr(node.right, scope)
            if ot == "Dictionary":
                return f"{obj}.has({key})", "Boolean"
            return f"$in({key}, {obj})", "Boolean"
        left, lt = self.expr(node.left, scope)
        right, rt = self.expr(node.right, scope)
        if op in BOOLEAN_OPS:
            return f"({left} {op} {right})", "Boolean"
        if op in ("&&", "||"):
            return f"({left} {op} {right})", lt if lt == rt else "*"
        if op in ("&", "|", "^", "<<", ">>"):
            return f"({left} {op} {right})", "int"
        if op == ">>>":
            return f"({left} >>> {right})", "uint"
        if op == "+":
            if lt in NUMERIC and rt in NUMERIC:
                return f"({left} + {right})", "Number"
            return f"({left} + {right})", "String" if "String" in (lt, rt) else "*"
        return f"({left} {op} {right})", "Number"

    def type_test(self, value, t, scope):
        if t.startswith("Vector:") or t == "Array":
            return f"$isArray({value})"
        if t in ("int", "uint", "Number", "String", "Boolean", "Function", "Object", "Class"):
            return f"$is{t}({value})"
        if t == "*":
            return "true"
        if t == "Dictionary":
            return f"({value} instanceof Map)"
        return f"({value} instanceof {self.type_value(t, scope)})"

    def type_cast(self, value, t, scope):
        if t in ("*", "Object"):
            return f"$asObject({value})" if t == "Object" else value
        if t.startswith("Vector:") or t == "Array":
            return f"$asArray({value})"
        if t in ("int", "uint", "Number", "String", "Boolean", "Function", "Class"):
            return f"$as{t}({value})"
        if t == "Dictionary":
            return f"$as({value}, Map)"
        return f"$as({value}, {self.type_value(t, scope)})"

    # Statements.
    def block(self, body, scope, depth):
        lines = []
        for s in body:
            lines.extend(self.stmt(s, scope, depth))
        return lines

    def stmt(self, node, scope, depth):
        pad = "  " * depth
        k = node.kind
        if k == "expr":
            return [pad + self.expr_statement(node.value, scope) + ";"]
        if k == "var":
            lines = []
            for d in node.decls:
                if d.init is not None:
                    t = scope.lookup_var(d.name)
                    value, vt = self.expr(d.init, scope)
                    lines.append(f"{pad}{d.name} = {convert(value, vt, t)};")
            return lines
        if k == "empty" or k == "import" or k == "namespace":
            return []
        if k == "block":
            return [pad + "{"] + self.block(node.body, scope, depth + 1) + [pad + "}"]
        if k == "if":
            lines = [f"{pad}if ({self.expr(node.test, scope)[0]}) {{"]
            lines += self.stmt_body(node.then, scope, depth)
            if node.other is not None:
                lines.append(pad + "} else {")
                lines += self.stmt_body(node.other, scope, depth)
            return lines + [pad + "}"]
        if k == "while":
            return [f"{pad}while ({self.expr(node.test, scope)[0]}) {{"] + self.stmt_body(node.body, scope, depth) + \
                [pad + "}"]
        if k == "do":
            return [pad + "do {"] + self.stmt_body(node.body, scope, depth) + \
                [f"{pad}}} while ({self.expr(node.test, scope)[0]});"]
        if k == "for":
            init = ""
            if node.init is not None:
                if node.init.kind == "var":
                    parts = []
                    for d in node.init.decls:
                        if d.init is not None:
                            value, vt = self.expr(d.init, scope)
                            parts.append(f"{d.name} = {convert(value, vt, scope.lookup_var(d.name))}")
                    init = ", ".join(parts)
                else:
                    init = self.expr_statement(node.init.value, scope)
            test = self.expr(node.test, scope)[0] if node.test is not None else ""
            update = self.expr_statement(node.update, scope) if node.update is not None else ""
            return [f"{pad}for ({init}; {test}; {update}) {{"] + self.stmt_body(node.body, scope, depth) + [pad + "}"]
        if k == "forin":
            return self.for_in(node, scope, depth)
        if k in ("break", "continue"):
            return [f"{pad}{k}{' ' + node.label if node.label else ''};"]
        if k == "return":
            if node.value is None:
                return [pad + "return;"]
            value, vt = self.expr(node.value, scope)
            return [f"{pad}return {convert(value, vt, scope.result)};"]
        if k == "throw":
            return [f"{pad}throw {self.expr(node.value, scope)[0]};"]
        if k == "label":
            return [f"{pad}{node.label}:"] + self.stmt(node.body, scope, depth)
        if k == "switch":
            lines = [f"{pad}switch ({self.expr(node.disc, scope)[0]}) {{"]
            for case in node.cases:
                head = "default:" if case.test is None else f"case {self.expr(case.test, scope)[0]}:"
                lines.append(pad + "  " + head)
                lines += self.block(case.body, scope, depth + 2)
            return lines + [pad + "}"]
        if k == "try":
            return self.try_statement(node, scope, depth)
        if k == "function":
            inner = Scope(self, scope.unit, scope.package, scope.cls, scope.static, scope,
                          self.type_of(node.result, scope))
            inner.nested = True
            return [pad + self.function_text("function " + node.name, node, inner)]
        raise EmitError(f"{scope.unit.path}:{node.line}: no JavaScript for a {k} statement")

    def stmt_body(self, node, scope, depth):
        if node.kind == "block":
            return self.block(node.body, scope, depth + 1)
        return self.stmt(node, scope, depth + 1)

    def expr_statement(self, node, scope):
        """An expression whose value nobody reads: int and uint increments wrap as stores do."""
        if node.kind in ("postfix", "unary") and node.op in ("++", "--"):
            js, t = self.expr(node.value, scope)
            if t in ("int", "uint"):
                return f"{js} = {convert(f'({js} {node.op[0]} 1)', 'Number', t)}"
        if node.kind == "comma":
            return ", ".join(self.expr_statement(i, scope) for i in node.items)
        return self.expr(node, scope)[0]

    def for_in(self, node, scope, depth):
        pad = "  " * depth
        target = node.target
        if target.kind == "var":
            name = target.decls[0].name
            t = scope.lookup_var(name)
        else:
            name, t = self.expr(target.value, scope)
        obj, ot = self.expr(node.obj, scope)
        if node.each:
            source = f"{obj}.values()" if ot == "Dictionary" else \
                (obj if ot.startswith("Vector:") else f"$values({obj})")
        else:
            source = f"{obj}.keys()" if ot == "Dictionary" else f"$keys({obj})"
        lines = [f"{pad}for ({name} of {source}) {{"]
        if t in ("int", "uint", "Number", "Boolean", "String"):
            lines.append(f"{pad}  {name} = {convert(name, '*', t)};")
        return lines + self.stmt_body(node.body, scope, depth) + [pad + "}"]

    def try_statement(self, node, scope, depth):
        pad = "  " * depth
        lines = [pad + "try {"] + self.block(node.body, scope, depth + 1)
        if node.catches:
            lines.append(pad + "} catch ($caught) {")
            first = True
            for c in node.catches:
                t = self.type_of(c.type, scope)
                test = "true" if t in ("*", "Object") else self.type_test("$caught", t, scope)
                lines.append(f"{pad}  {'if' if first else '} else if'} ({test}) {{")
                lines.append(f"{pad}    let {c.name} = $caught;")
                saved = scope.vars.get(c.name)
                scope.vars[c.name] = t
                lines += self.block(c.body, scope, depth + 2)
                if saved is None:
                    del scope.vars[c.name]
                else:
                    scope.vars[c.name] = saved
                first = False
            lines += [pad + "  } else {", pad + "    throw $caught;", pad + "  }"]
        if node.final is not None:
            lines.append(pad + "} finally {")
            lines += self.block(node.final, scope, depth + 1)
        return lines + [pad + "}"]

    # Functions.
    def hoist(self, body, scope):
        """The function's variables (the language scopes them to the whole function), with their types."""
        def visit(node):
            if isinstance(node, list):
                for n in node:
                    visit(n)
                return
            if not isinstance(node, Node):
                return
            if node.kind == "var":
                for d in node.decls:
                    scope.vars.setdefault(d.name, self.type_of(d.type, scope))
                return
            if node.kind == "function":
                scope.vars.setdefault(node.name, "Function")
                return
            if node.kind in ("function_expr", "expr", "return", "throw"):
                return
            for key, value in node.__dict__.items():
                if key in ("kind", "line"):
                    continue
                if isinstance(value, (Node, list)):
                    visit(value)
        visit(body)

    def function_text(self, head, node, scope, constructor_of=None):
        """`head(params) { body }` with the parameter defaults and conversions first."""
        params = [p.name for p in node.params]
        for p in node.params:
            scope.vars[p.name] = self.type_of(p.type, scope)
        if node.rest is not None:
            params.append("..." + node.rest.name)
            scope.vars[node.rest.name] = "Array"
        scope.vars.setdefault("arguments", "Array")
        self.hoist(node.body or [], scope)
        prologue = []
        for p in node.params:
            t = scope.vars[p.name]
            if p.default is not None:
                value, vt = self.expr(p.default, scope)
                prologue.append(f"if ({p.name} === undefined) {p.name} = {convert(value, vt, t)};")
            if t in ("int", "uint", "Number", "Boolean", "String"):
                prologue.append(f"{p.name} = {convert(p.name, '*', t)};")
        local_names = [n for n in scope.vars if n not in params and n != "arguments" and
                       (node.rest is None or n != node.rest.name)]
        body_lines = []
        if constructor_of is not None:
            body_lines = self.constructor_body(node, scope, constructor_of, prologue)
            prologue = []
        else:
            body_lines = self.block(node.body or [], scope, 2)
        declared = []
        for n in local_names:
            t = scope.vars[n]
            if t == "Function" and self.is_function_decl(node.body, n):
                continue
            declared.append(f"{n} = {default_of(t)}")
        head_lines = []
        if scope.needs_this_alias:
            head_lines.append("const $this = this;")
        if declared:
            head_lines.append("var " + ", ".join(declared) + ";")
        inner = ["    " + line for line in prologue + head_lines] + body_lines
        return f"{head}({', '.join(params)}) {{\n" + "\n".join(inner) + "\n  }"

    @staticmethod
    def is_function_decl(body, name):
        return any(s.kind == "function" and s.name == name for s in (body or []))

    def constructor_body(self, node, scope, cls, prologue):
        """The JavaScript constructor: super() where the source calls it (at the start when it does not),
        and the fields initialised by the first class of the line before any constructor body runs."""
        body = node.body or [] if node is not None else []
        is_super_call = lambda s: s.kind == "expr" and s.value.kind == "call" and s.value.callee.kind == "super"
        lines = []
        pre = ["    " + p for p in prologue]
        if not any(is_super_call(s) for s in body):
            lines = pre + self.super_call([], scope, cls)
            lines += self.block(body, scope, 2)
            return lines
        # JavaScript allows no `this` before super(): statements before the call that reach the object
        # (fields the source sets before its base constructor runs) follow the call instead.
        lines = pre
        held = []
        called = False
        for s in body:
            if is_super_call(s):
                lines += self.super_call(s.value.args, scope, cls) + held
                called = True
            elif not called and any(re.search(r"\bthis\b", line) for line in self.stmt(s, scope, 2)):
                held += self.stmt(s, scope, 2)
            else:
                lines += self.stmt(s, scope, 2)
        return lines

    def super_call(self, args, scope, cls):
        arg_js = ", ".join(self.expr(a, scope)[0] for a in args)
        if cls.base is not None:
            return [f"    super({arg_js});"]
        if cls.base_external is not None:
            return [f"    super({arg_js});", "    this.$initFields();"]
        return ["    this.$initFields();"]

    # Classes.
    def class_text(self, cls):
        node = cls.node
        unit, package = cls.unit, node.package
        base = ""
        if cls.base is not None:
            base = " extends " + cls.base.js
        elif cls.base_external is not None:
            base = " extends " + self.resolve_name(cls.base_external, Scope(self, unit, package))[1]
        lines = [f"class {cls.js}{base} {{"]
        lines.append(f"  static $qname = {self.qualified_text(cls)!r};")
        if node.interface:
            lines.append(f"  static [Symbol.hasInstance](o) {{ return $implements(o, {cls.js}); }}")
        if cls.interfaces:
            lines.append("  static $interfaces = [" + ", ".join(self.type_value(i, Scope(self, unit, package))
                                                               for i in cls.interfaces) + "];")
        if node.interface:
            return lines + ["}"]
        # Instance fields.
        fields = []
        for m in node.members:
            if m.kind == "var" and "static" not in m.modifiers:
                for d in m.decls:
                    member = cls.own(d.name, False)["field"]
                    value = self.field_value(d, member, Scope(self, unit, package, cls, False))
                    fields.append(f"    this.{member.js} = {value};")
        lines.append("  $initFields() {")
        if cls.base is not None:
            lines.append("    super.$initFields();")
        lines += fields
        lines.append("  }")
        ctor = next((m for m in node.members if m.kind == "function" and m.name == node.name), None)
        scope = Scope(self, unit, package, cls, False)
        if ctor is not None or cls.base is None:
            fake = ctor or Node("function", params=[], rest=None, result=None, body=[])
            lines.append(self.function_text("  constructor", fake, scope, constructor_of=cls))
        for m in node.members:
            if m.kind != "function" or m.name == node.name or m.body is None:
                continue
            static = "static" in m.modifiers
            kind = {"get": "getter", "set": "setter", None: "method"}[m.accessor]
            member = cls.own(m.name, static)[kind]
            scope = Scope(self, unit, package, cls, static, None, self.type_of(m.result, Scope(self, unit, package)))
            prefix = ("static " if static else "") + (m.accessor + " " if m.accessor else "")
            lines.append(self.function_text("  " + prefix + member.js, m, scope))
            other = {"getter": "setter", "setter": "getter"}.get(kind)
            if other and other not in cls.own(m.name, static):
                inherited = None
                if cls.base is not None:
                    inherited = cls.base.lookup(m.name, static).get(other)
                if inherited is not None:
                    if other == "getter":
                        lines.append(f"  {'static ' if static else ''}get {member.js}() {{ return super.{member.js}; }}")
                    else:
                        lines.append(f"  {'static ' if static else ''}set {member.js}(v) {{ super.{member.js} = v; }}")
        if cls.base is None and not cls.own("toString", False):
            lines.append("  toString() { return \"[object \" + this.constructor.$qname.replace(/.*::/, \"\") + \"]\"; }")
        lines.append("}")
        return lines

    @staticmethod
    def qualified_text(cls):
        package, _, name = cls.qname.rpartition(".")
        return f"{package}::{name}" if package else name

    def static_init_text(self, cls):
        node = cls.node
        unit, package = cls.unit, node.package
        lines = []
        scope = Scope(self, unit, package, cls, True)
        for m in node.members:
            if m.kind == "var" and "static" in m.modifiers:
                for d in m.decls:
                    member = cls.own(d.name, True)["field"]
                    value = self.field_value(d, member, scope)
                    lines.append(f"{cls.js}.{member.js} = {value};")
            elif m.kind == "static_block":
                block_scope = Scope(self, unit, package, cls, True)
                self.hoist(m.body, block_scope)
                decls = [f"{n} = {default_of(t)}" for n, t in block_scope.vars.items()]
                lines.append("{")
                if decls:
                    lines.append("  var " + ", ".join(decls) + ";")
                lines += self.block(m.body, block_scope, 1)
                lines.append("}")
        return lines

    def static_dependencies(self, cls):
        """The source classes a class's static initialisers name, whose statics must come first."""
        return self.named_classes(cls, True)

    def code_dependencies(self, cls):
        """The source classes any member of a class names: a static initialiser that calls into the
        class may reach their statics."""
        return self.named_classes(cls, False)

    def named_classes(self, cls, statics_only):
        names = set()

        def visit(node):
            if isinstance(node, list):
                for n in node:
                    visit(n)
            elif isinstance(node, tuple):
                for n in node:
                    visit(n)
            elif isinstance(node, Node):
                if node.kind == "name":
                    q = self.program.resolve_definition(node.name, cls.unit, cls.node.package)
                    if q in self.program.classes and q != cls.qname:
                        names.add(q)
                for key, value in node.__dict__.items():
                    if key not in ("kind", "line", "info") and isinstance(value, (Node, list, tuple)):
                        visit(value)
        for m in cls.node.members:
            if m.kind == "var" and "static" in m.modifiers:
                visit([d.init for d in m.decls if d.init is not None])
            elif m.kind == "static_block":
                visit(m.body)
            elif not statics_only:
                visit(m)
        return names

    def ordered_classes(self):
        order, seen = [], set()

        def place(cls):
            if cls.qname in seen:
                return
            seen.add(cls.qname)
            if cls.base:
                place(cls.base)
            # A class names its interfaces in its static table, so they come first too.
            for interface in cls.interfaces:
                if interface in self.program.classes:
                    place(self.program.classes[interface])
            order.append(cls)
        for cls in self.program.classes.values():
            place(cls)
        return order

    def ordered_statics(self, classes):
        order, seen = [], set()

        # A class a static initialiser names comes first, and so do the classes its code names
        # (the initialiser may call it), and theirs in turn.
        def place_reached(cls, path, reached=None):
            reached = reached if reached is not None else set()
            if cls.qname in reached:
                return
            reached.add(cls.qname)
            for q in sorted(self.code_dependencies(cls)):
                place_reached(self.program.classes[q], path | {cls.qname}, reached)
            place(cls, path)

        def place(cls, path):
            if cls.qname in seen or cls.qname in path:
                return
            path = path | {cls.qname}
            if cls.base:
                place(cls.base, path)
            for q in sorted(self.static_dependencies(cls)):
                place_reached(self.program.classes[q], path)
            if cls.qname not in seen:
                seen.add(cls.qname)
                order.append(cls)
        for cls in classes:
            place(cls, frozenset())
        return order

    def unit_code(self, unit):
        """A unit's package functions and variables and its top-level statements, in source order."""
        lines = []
        scope = Scope(self, unit, "")
        script_items = [i for i in unit.tree if i.kind not in ("package", "class")]
        self.hoist(script_items, scope)
        for item in unit.tree:
            if item.kind == "package":
                pscope = Scope(self, unit, item.name)
                for sub in item.body:
                    if sub.kind == "function":
                        q = (item.name + "." if item.name else "") + sub.name
                        inner = Scope(self, unit, item.name, None, False, None, self.type_of(sub.result, pscope))
                        lines.append(self.function_text("function " + mangle(q), sub, inner))
                    elif sub.kind == "var":
                        for d in sub.decls:
                            q = (item.name + "." if item.name else "") + d.name
                            t = self.type_of(d.type, pscope)
                            value = convert(*self.expr(d.init, pscope), t) if d.init is not None else default_of(t)
                            lines.append(f"var {mangle(q)} = {value};")
        declared = [f"{n} = {default_of(t)}" for n, t in scope.vars.items()
                    if not self.is_function_decl(script_items, n)]
        if declared:
            lines.append("var " + ", ".join(declared) + ";")
        for item in script_items:
            if item.kind == "function":
                inner = Scope(self, unit, "", None, False, scope, self.type_of(item.result, scope))
                lines.append(self.function_text("function " + item.name, item, inner))
            else:
                lines += self.stmt(item, scope, 0)
        return lines

    def emit(self, runtime_path):
        classes = self.ordered_classes()
        body = []
        for cls in classes:
            body += self.class_text(cls)
        for cls in self.ordered_statics(classes):
            body += self.static_init_text(cls)
        for unit in self.program.units:
            body += self.unit_code(unit)
        head = ["// Generated by bench/ls_to_js from script sources; do not edit.",
                "\"use strict\";",
                f"const $rt = require({runtime_path!r});",
                "const { trace, $bind, $str, $as, $asArray, $asObject, $asint, $asuint, $asNumber, $asString, "
                "$asBoolean, $asFunction, $asClass, $isint, $isuint, $isNumber, $isString, $isBoolean, "
                "$isFunction, $isObject, $isClass, $isArray, $in, $keys, $values, $vector, $mapSet, $typeof, "
                "$implements, $ls3, $int, $uint, $isFixed } = $rt;",
                "$rt.installGlobals(globalThis);"]
        head += [f"const {mangle(q)} = $rt.def({q!r});" for q in sorted(self.program.externals)]
        return "\n".join(head + body) + "\n"
