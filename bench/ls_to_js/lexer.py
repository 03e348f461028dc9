"""Tokens of script source: names, numbers, strings, regular expressions and punctuators, each with
its line, and whether a line break came before it (the emitter keeps statements apart by it)."""

import re

KEYWORDS = {
    "as", "break", "case", "catch", "class", "const", "continue", "default", "delete", "do", "else",
    "extends", "false", "finally", "for", "function", "if", "implements", "import", "in", "instanceof",
    "interface", "internal", "is", "new", "null", "package", "private", "protected", "public", "return",
    "super", "switch", "this", "throw", "true", "try", "typeof", "use", "var", "void", "while", "with",
}

# Longest first, so that ">>>=" wins over ">>>" and ">>".
PUNCTUATORS = sorted("""
>>>= ... === !== >>> <<= >>= &&= ||= :: .< ++ -- += -= *= /= %= &= |= ^= << >> <= >= == != && || =>
{ } ( ) [ ] ; , < > + - * / % & | ^ ! ~ ? : = . @
""".split(), key=len, reverse=True)

# After these a slash divides; anywhere else it starts a regular expression.
VALUE_END = {")", "]", "}"}


class Token:
    __slots__ = ("kind", "value", "line", "newline_before")

    def __init__(self, kind, value, line, newline_before):
        self.kind = kind  # "name", "number", "string", "regexp", "punct", "eof"
        self.value = value
        self.line = line
        self.newline_before = newline_before

    def __repr__(self):
        return f"{self.kind}:{self.value!r}@{self.line}"


class LexError(Exception):
    pass


NUMBER = re.compile(r"0[xX][0-9a-fA-F]+|(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?")
NAME = re.compile(r"[A-Za-z_$][A-Za-z0-9_$]*")


def tokenize(text, path="<source>"):
    tokens = []
    i, line, n = 0, 1, len(text)
    newline = False
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            newline = True
            i += 1
            continue
        if c in " \t\r\f\v\ufeff":
            i += 1
            continue
        if text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            if end < 0:
                raise LexError(f"{path}:{line}: unterminated comment")
            line += text.count("\n", i, end)
            newline = newline or "\n" in text[i:end]
            i = end + 2
            continue
        m = NAME.match(text, i)
        if m:
            tokens.append(Token("name", m.group(), line, newline))
            i = m.end()
        elif c.isdigit() or (c == "." and i + 1 < n and text[i + 1].isdigit()):
            m = NUMBER.match(text, i)
            tokens.append(Token("number", m.group(), line, newline))
            i = m.end()
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                if text[j] == "\\":
                    j += 1
                elif text[j] == "\n":
                    raise LexError(f"{path}:{line}: line break in a string")
                j += 1
            if j >= n:
                raise LexError(f"{path}:{line}: unterminated string")
            tokens.append(Token("string", text[i:j + 1], line, newline))
            i = j + 1
        elif c == "/" and not _divides(tokens):
            j, in_class = i + 1, False
            while j < n and (in_class or text[j] != "/"):
                if text[j] == "\\":
                    j += 1
                elif text[j] == "[":
                    in_class = True
                elif text[j] == "]":
                    in_class = False
                elif text[j] == "\n":
                    raise LexError(f"{path}:{line}: line break in a regular expression")
                j += 1
            j += 1
            m = re.compile(r"[a-z]*").match(text, j)
            tokens.append(Token("regexp", text[i:m.end()], line, newline))
            i = m.end()
        else:
            for p in PUNCTUATORS:
                if text.startswith(p, i):
                    tokens.append(Token("punct", p, line, newline))
                    i += len(p)
                    break
            else:
                raise LexError(f"{path}:{line}: unexpected character {c!r}")
        newline = False
    tokens.append(Token("eof", "", line, True))
    return tokens


def _divides(tokens):
    if not tokens:
        return False
    last = tokens[-1]
    if last.kind in ("number", "string", "regexp"):
        return True
    if last.kind == "name":
        return last.value not in KEYWORDS or last.value in ("this", "super", "null", "true", "false")
    return last.value in VALUE_END
