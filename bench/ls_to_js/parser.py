"""A syntax tree of script source: packages, imports, classes with their members, functions, statements
and expressions, each node a `Node` with a kind and its fields. Types are kept as written (`TypeRef`)
for the emitter, which needs them to convert numbers and to know what a name refers to."""

from lexer import tokenize

MODIFIERS = {"public", "private", "protected", "internal", "static", "override", "final", "native",
             "dynamic", "virtual"}
ASSIGN_OPS = {"=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>=", ">>>=", "&&=", "||="}
BINARY_PRECEDENCE = {
    "||": 1, "&&": 2, "|": 3, "^": 4, "&": 5, "==": 6, "!=": 6, "===": 6, "!==": 6,
    "<": 7, ">": 7, "<=": 7, ">=": 7, "is": 7, "as": 7, "in": 7, "instanceof": 7,
    "<<": 8, ">>": 8, ">>>": 8, "+": 9, "-": 9, "*": 10, "/": 10, "%": 10,
}
UNARY = {"!", "~", "-", "+", "typeof", "void", "delete", "++", "--"}


class Node:
    def __init__(self, kind, line=0, **fields):
        self.kind = kind
        self.line = line
        self.__dict__.update(fields)

    def __repr__(self):
        return f"Node({self.kind}, {self.__dict__})"


class TypeRef:
    """A written type: a dotted name, `*`, `void`, or `Vector.<element>`."""

    def __init__(self, name, element=None):
        self.name = name
        self.element = element

    def __repr__(self):
        return f"{self.name}.<{self.element}>" if self.element else self.name


class ParseError(Exception):
    pass


class Parser:
    def __init__(self, text, path):
        self.path = path
        self.tokens = tokenize(text, path)
        self.pos = 0

    # Token access.
    def peek(self, offset=0):
        return self.tokens[min(self.pos + offset, len(self.tokens) - 1)]

    def at(self, value, offset=0):
        t = self.peek(offset)
        return t.kind in ("punct", "name") and t.value == value

    def next(self):
        t = self.tokens[self.pos]
        self.pos += 1
        return t

    def accept(self, value):
        if self.at(value):
            return self.next()
        return None

    def expect(self, value):
        if not self.at(value):
            self.fail(f"'{value}' expected, found '{self.peek().value}'")
        return self.next()

    def name(self):
        t = self.peek()
        if t.kind != "name":
            self.fail(f"a name expected, found '{t.value}'")
        return self.next().value

    def fail(self, message):
        raise ParseError(f"{self.path}:{self.peek().line}: {message}")

    def semicolon(self):
        if self.accept(";") or self.at("}") or self.peek().kind == "eof" or self.peek().newline_before:
            return
        self.fail(f"';' expected, found '{self.peek().value}'")

    # A closing '>' of a type argument out of '>>', '>>>', '>=' or '>>='.
    def close_angle(self):
        t = self.peek()
        if t.kind == "punct" and t.value.startswith(">"):
            if t.value == ">":
                self.next()
            else:
                t.value = t.value[1:]
            return
        self.fail("'>' expected")

    # Types.
    def type_ref(self):
        if self.accept("*"):
            return TypeRef("*")
        name = self.name()
        while self.at(".") and self.peek(1).kind == "name":
            self.next()
            name += "." + self.name()
        if self.accept(".<"):
            element = self.type_ref()
            self.close_angle()
            return TypeRef(name, element)
        return TypeRef(name)

    def optional_type(self):
        if self.accept(":"):
            return self.type_ref()
        return None

    # Programs.
    def program(self):
        items = []
        while self.peek().kind != "eof":
            if self.at("package"):
                self.next()
                package = ""
                if self.peek().kind == "name":
                    package = self.name()
                    while self.accept("."):
                        package += "." + self.name()
                self.expect("{")
                body = []
                while not self.accept("}"):
                    body.append(self.directive())
                items.append(Node("package", name=package, body=body))
            else:
                items.append(self.directive())
        return items

    def directive(self):
        line = self.peek().line
        if self.at("import"):
            self.next()
            parts = [self.name()]
            while self.accept("."):
                parts.append("*" if self.accept("*") else self.name())
            self.semicolon()
            return Node("import", line, name=".".join(parts))
        if self.at("use") and self.at("namespace", 1):
            self.next(), self.next()
            self.name()
            self.semicolon()
            return Node("empty", line)
        modifiers = self.modifiers()
        if self.at("class") or self.at("interface"):
            return self.class_decl(modifiers)
        if self.at("namespace"):
            self.next()
            name = self.name()
            value = None
            if self.accept("="):
                value = self.next().value
            self.semicolon()
            return Node("namespace", line, name=name, value=value)
        if self.at("function") and modifiers:
            return self.function_decl(modifiers)
        if modifiers and (self.at("var") or self.at("const")):
            decl = self.var_statement()
            decl.modifiers = modifiers
            return decl
        if modifiers:
            self.pos -= len(modifiers)
        return self.statement()

    def modifiers(self):
        found = []
        while True:
            t = self.peek()
            nxt = self.peek(1)
            if t.kind != "name" or nxt.kind != "name" or nxt.newline_before and t.value not in MODIFIERS:
                break
            if t.value in MODIFIERS or nxt.value in MODIFIERS or nxt.value in ("function", "var", "const", "class",
                                                                              "interface", "namespace"):
                if t.value in ("function", "var", "const", "class", "interface", "namespace", "import", "use",
                               "return", "throw", "new", "typeof", "delete", "case", "else", "do", "in", "is",
                               "as", "instanceof", "void"):
                    break
                found.append(self.next().value)
            else:
                break
        return found

    def skip_metadata(self):
        """A `[Name(...)]` tag before a definition: it changes nothing the emitter writes."""
        depth = 0
        while True:
            t = self.next()
            if t.kind == "eof":
                self.fail("unterminated metadata tag")
            if t.kind == "punct" and t.value == "[":
                depth += 1
            elif t.kind == "punct" and t.value == "]":
                depth -= 1
                if depth == 0:
                    return

    def class_decl(self, modifiers):
        line = self.peek().line
        is_interface = self.next().value == "interface"
        name = self.name()
        extends, implements = None, []
        if self.accept("extends"):
            extends = self.type_ref()
            if is_interface:
                # An interface's bases are the interfaces it takes on.
                implements.append(extends)
                extends = None
                while self.accept(","):
                    implements.append(self.type_ref())
        if self.accept("implements"):
            implements.append(self.type_ref())
            while self.accept(","):
                implements.append(self.type_ref())
        self.expect("{")
        members = []
        while not self.accept("}"):
            if self.accept(";"):
                continue
            member_line = self.peek().line
            if self.at("["):
                self.skip_metadata()
                continue
            if self.at("{"):
                members.append(Node("static_block", member_line, body=self.block()))
                continue
            mods = self.modifiers()
            if self.at("function"):
                members.append(self.function_decl(mods, is_interface))
            elif self.at("var") or self.at("const"):
                decl = self.var_statement()
                decl.modifiers = mods
                members.append(decl)
            else:
                self.fail(f"a class member expected, found '{self.peek().value}'")
        return Node("class", line, name=name, modifiers=modifiers, extends=extends, implements=implements,
                    members=members, interface=is_interface)

    def function_decl(self, modifiers, bodiless=False):
        line = self.expect("function").line
        accessor = None
        if (self.at("get") or self.at("set")) and self.peek(1).kind == "name":
            accessor = self.next().value
        name = self.name()
        params, rest, result = self.signature()
        body = None
        if self.at("{"):
            body = self.block()
        else:
            self.semicolon()
        return Node("function", line, name=name, modifiers=modifiers, accessor=accessor, params=params,
                    rest=rest, result=result, body=body)

    def signature(self):
        self.expect("(")
        params, rest = [], None
        while not self.accept(")"):
            if self.accept("..."):
                rest = Node("param", name=self.name(), type=self.optional_type(), default=None)
            else:
                pname = self.name()
                ptype = self.optional_type()
                default = self.assignment() if self.accept("=") else None
                params.append(Node("param", name=pname, type=ptype, default=default))
            if not self.at(")"):
                self.expect(",")
        return params, rest, self.optional_type()

    # Statements.
    def block(self):
        self.expect("{")
        body = []
        while not self.accept("}"):
            body.append(self.directive())
        return body

    def var_statement(self, allow_in=True):
        line = self.peek().line
        constant = self.next().value == "const"
        decls = []
        while True:
            vname = self.name()
            vtype = self.optional_type()
            init = self.assignment(allow_in) if self.accept("=") else None
            decls.append(Node("binding", line, name=vname, type=vtype, init=init))
            if not self.accept(","):
                break
        return Node("var", line, const=constant, decls=decls, modifiers=[])

    def statement(self):
        t = self.peek()
        line = t.line
        if t.kind == "punct":
            if t.value == "{":
                return Node("block", line, body=self.block())
            if t.value == ";":
                self.next()
                return Node("empty", line)
        if t.kind == "name":
            v = t.value
            if v in ("var", "const"):
                s = self.var_statement()
                self.semicolon()
                return s
            if v == "function" and self.peek(1).kind == "name":
                return self.function_decl([])
            if v == "if":
                self.next()
                self.expect("(")
                test = self.expression()
                self.expect(")")
                then = self.statement()
                other = self.statement() if self.accept("else") else None
                return Node("if", line, test=test, then=then, other=other)
            if v == "while":
                self.next()
                self.expect("(")
                test = self.expression()
                self.expect(")")
                return Node("while", line, test=test, body=self.statement())
            if v == "do":
                self.next()
                body = self.statement()
                self.expect("while")
                self.expect("(")
                test = self.expression()
                self.expect(")")
                self.semicolon()
                return Node("do", line, body=body, test=test)
            if v == "for":
                return self.for_statement()
            if v in ("break", "continue"):
                self.next()
                label = None
                if self.peek().kind == "name" and not self.peek().newline_before:
                    label = self.name()
                self.semicolon()
                return Node(v, line, label=label)
            if v == "return":
                self.next()
                value = None
                if not (self.at(";") or self.at("}") or self.peek().newline_before):
                    value = self.expression()
                self.semicolon()
                return Node("return", line, value=value)
            if v == "throw":
                self.next()
                value = self.expression()
                self.semicolon()
                return Node("throw", line, value=value)
            if v == "try":
                self.next()
                body = self.block()
                catches, final = [], None
                while self.accept("catch"):
                    self.expect("(")
                    cname = self.name()
                    ctype = self.optional_type()
                    self.expect(")")
                    catches.append(Node("catch", name=cname, type=ctype, body=self.block()))
                if self.accept("finally"):
                    final = self.block()
                return Node("try", line, body=body, catches=catches, final=final)
            if v == "switch":
                self.next()
                self.expect("(")
                disc = self.expression()
                self.expect(")")
                self.expect("{")
                cases = []
                while not self.accept("}"):
                    if self.accept("default"):
                        test = None
                    else:
                        self.expect("case")
                        test = self.expression()
                    self.expect(":")
                    body = []
                    while not (self.at("case") or self.at("default") or self.at("}")):
                        body.append(self.directive())
                    cases.append(Node("case", test=test, body=body))
                return Node("switch", line, disc=disc, cases=cases)
            if self.peek(1).kind == "punct" and self.peek(1).value == ":" and v not in ("default",):
                self.next(), self.next()
                return Node("label", line, label=v, body=self.statement())
        value = self.expression()
        self.semicolon()
        return Node("expr", line, value=value)

    def for_statement(self):
        line = self.expect("for").line
        each = bool(self.accept("each"))
        self.expect("(")
        init = None
        if self.at("var") or self.at("const"):
            init = self.var_statement(allow_in=False)
        elif not self.at(";"):
            init = Node("expr", line, value=self.expression(allow_in=False))
        if self.accept("in"):
            obj = self.expression()
            self.expect(")")
            return Node("forin", line, each=each, target=init, obj=obj, body=self.statement())
        self.expect(";")
        test = None if self.at(";") else self.expression()
        self.expect(";")
        update = None if self.at(")") else self.expression()
        self.expect(")")
        return Node("for", line, init=init, test=test, update=update, body=self.statement())

    # Expressions.
    def expression(self, allow_in=True):
        first = self.assignment(allow_in)
        if not self.at(","):
            return first
        items = [first]
        while self.accept(","):
            items.append(self.assignment(allow_in))
        return Node("comma", first.line, items=items)

    def assignment(self, allow_in=True):
        left = self.conditional(allow_in)
        t = self.peek()
        if t.kind == "punct" and t.value in ASSIGN_OPS:
            self.next()
            return Node("assign", t.line, op=t.value, target=left, value=self.assignment(allow_in))
        return left

    def conditional(self, allow_in):
        test = self.binary(0, allow_in)
        if self.accept("?"):
            then = self.assignment(allow_in)
            self.expect(":")
            other = self.assignment(allow_in)
            return Node("cond", test.line, test=test, then=then, other=other)
        return test

    def binary(self, min_prec, allow_in):
        left = self.unary()
        while True:
            t = self.peek()
            op = t.value if t.kind in ("punct", "name") else None
            prec = BINARY_PRECEDENCE.get(op)
            if prec is None or prec <= min_prec or (op == "in" and not allow_in):
                return left
            self.next()
            if op in ("is", "as"):
                right = Node("type", t.line, type=self.type_ref())
            else:
                right = self.binary(prec, allow_in)
            left = Node("binary", t.line, op=op, left=left, right=right)

    def unary(self):
        t = self.peek()
        if t.kind in ("punct", "name") and t.value in UNARY:
            if t.kind == "name" and self.peek(1).kind == "punct" and self.peek(1).value in (")", ";", ","):
                pass
            else:
                self.next()
                return Node("unary", t.line, op=t.value, value=self.unary())
        value = self.postfix()
        t = self.peek()
        if t.kind == "punct" and t.value in ("++", "--") and not t.newline_before:
            self.next()
            return Node("postfix", t.line, op=t.value, value=value)
        return value

    def arguments(self):
        self.expect("(")
        args = []
        while not self.accept(")"):
            args.append(self.assignment())
            if not self.at(")"):
                self.expect(",")
        return args

    def postfix(self):
        if self.at("new"):
            line = self.next().line
            if self.at("<"):
                self.next()
                element = self.type_ref()
                self.close_angle()
                items = self.array_items()
                return self.member_tail(Node("vector_literal", line, element=element, items=items))
            callee = self.member_tail(self.primary(), allow_call=False)
            args = self.arguments() if self.at("(") else []
            return self.member_tail(Node("new", line, callee=callee, args=args))
        return self.member_tail(self.primary())

    def member_tail(self, value, allow_call=True):
        while True:
            t = self.peek()
            if self.at(".") and self.peek(1).value == "@":
                # An XML attribute (x.@name) becomes a plain property of that name with its "@".
                self.next()
                self.next()
                attribute = Node("string", t.line, value='"@' + self.name() + '"')
                value = Node("index", t.line, obj=value, index=attribute)
            elif self.at("."):
                self.next()
                name = self.name()
                if self.accept("::"):
                    value = Node("member", t.line, obj=value, name=self.name(), namespace=name)
                else:
                    value = Node("member", t.line, obj=value, name=name, namespace=None)
            elif self.at(".<"):
                self.next()
                element = self.type_ref()
                self.close_angle()
                value = Node("type_apply", t.line, base=value, element=element)
            elif self.at("["):
                self.next()
                index = self.expression()
                self.expect("]")
                value = Node("index", t.line, obj=value, index=index)
            elif self.at("(") and allow_call:
                value = Node("call", t.line, callee=value, args=self.arguments())
            else:
                return value

    def array_items(self):
        self.expect("[")
        items = []
        while not self.accept("]"):
            if self.accept(","):
                items.append(Node("hole", self.peek().line))
                continue
            items.append(self.assignment())
            if not self.at("]"):
                self.expect(",")
        return items

    def primary(self):
        t = self.peek()
        line = t.line
        if t.kind == "number":
            self.next()
            return Node("number", line, value=t.value)
        if t.kind == "string":
            self.next()
            return Node("string", line, value=t.value)
        if t.kind == "regexp":
            self.next()
            return Node("regexp", line, value=t.value)
        if t.kind == "punct":
            if t.value == "(":
                self.next()
                value = self.expression()
                self.expect(")")
                return Node("paren", line, value=value)
            if t.value == "[":
                return Node("array", line, items=self.array_items())
            if t.value == "{":
                self.next()
                props = []
                while not self.accept("}"):
                    key = self.next()
                    self.expect(":")
                    props.append((key, self.assignment()))
                    if not self.at("}"):
                        self.expect(",")
                return Node("object", line, props=props)
        if t.kind == "name":
            if t.value == "function":
                self.next()
                fname = self.name() if self.peek().kind == "name" else None
                params, rest, result = self.signature()
                return Node("function_expr", line, name=fname, params=params, rest=rest, result=result,
                            body=self.block())
            self.next()
            if t.value in ("this", "super", "null", "true", "false"):
                return Node(t.value, line)
            if self.accept("::"):
                return Node("name", line, name=self.name(), namespace=t.value)
            return Node("name", line, name=t.value, namespace=None)
        self.fail(f"unexpected '{t.value}'")


def parse(text, path):
    return Parser(text, path).program()
