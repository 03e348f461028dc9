"""What every source declares, collected before any code is written: classes with their members (kind,
type, static, private, the JavaScript name), package-level functions and variables, and each file's
imports, so that a name anywhere resolves to its declaration and an expression gets a static type."""

from parser import TypeRef

PRIMITIVES = {"int", "uint", "Number", "Boolean", "String", "*", "void", "Object", "Array", "Function", "Class"}
NUMERIC = {"int", "uint", "Number"}


def mangle(qname):
    """The JavaScript name of a package-level definition: its package's dots as '$'."""
    package, _, name = qname.rpartition(".")
    return (package.replace(".", "$") + "$" + name) if package else "$" + name


class Member:
    def __init__(self, name, kind, type, static, private, owner, node=None):
        self.name = name
        self.kind = kind  # "field", "method", "getter", "setter"
        self.type = type  # field or getter type, method result type
        self.static = static
        self.private = private
        self.owner = owner
        self.node = node
        self.js = name
        self.params = None  # parameter types of methods and setters


class ClassInfo:
    def __init__(self, qname, node, unit):
        self.qname = qname
        self.node = node
        self.unit = unit
        self.js = mangle(qname)
        self.base = None  # ClassInfo of a source superclass
        self.base_external = None  # the written name of an engine superclass
        self.members = {}  # (name, static) -> {kind: Member}
        self.interfaces = []

    def own(self, name, static):
        return self.members.get((name, static), {})

    def lookup(self, name, static):
        """The members named so in this class or the nearest superclass declaring one."""
        cls = self
        while cls:
            found = cls.own(name, static)
            if found:
                return found
            cls = cls.base
        return {}

    def ancestors(self):
        cls = self.base
        while cls:
            yield cls
            cls = cls.base


class Unit:
    """One source file: its package (per definition), imports and top-level statements."""

    def __init__(self, path, tree):
        self.path = path
        self.tree = tree
        self.imports = {}  # simple name -> qualified name
        self.wildcards = []
        self.packages = set()


class Program:
    def __init__(self):
        self.classes = {}  # qname -> ClassInfo
        self.functions = {}  # qname -> function node
        self.variables = {}  # qname -> var binding node
        self.units = []
        self.externals = set()  # qualified names imported from the engine

    def add(self, path, tree):
        unit = Unit(path, tree)
        self.units.append(unit)
        for item in tree:
            if item.kind == "package":
                unit.packages.add(item.name)
                for sub in item.body:
                    self.declare(unit, item.name, sub)
            else:
                self.declare(unit, "", item, script=True)
        return unit

    def declare(self, unit, package, node, script=False):
        qualify = (lambda n: package + "." + n) if package else (lambda n: n)
        node.package = package
        if node.kind == "import":
            if node.name.endswith(".*"):
                unit.wildcards.append(node.name[:-2])
            else:
                unit.imports[node.name.rpartition(".")[2]] = node.name
        elif node.kind == "class":
            info = ClassInfo(qualify(node.name), node, unit)
            self.classes[info.qname] = info
            node.info = info
        elif node.kind == "function" and not script:
            self.functions[qualify(node.name)] = node
        elif node.kind == "var" and not script:
            for decl in node.decls:
                self.variables[qualify(decl.name)] = decl

    # Resolution of written names.
    def resolve_definition(self, name, unit, package):
        """The qualified name a simple name denotes in a unit (a class, function or variable)."""
        known = lambda q: q in self.classes or q in self.functions or q in self.variables
        if name in unit.imports:
            return unit.imports[name]
        candidates = [package + "." + name if package else name]
        candidates += [w + "." + name for w in unit.wildcards]
        candidates += [p + "." + name if p else name for p in unit.packages]
        candidates.append(name)
        for q in candidates:
            if known(q):
                return q
        return None

    def resolve_type(self, ref, unit, package):
        if ref is None:
            return "*"
        if isinstance(ref, str):
            return ref
        if ref.element is not None:
            return "Vector:" + self.resolve_type(ref.element, unit, package)
        name = ref.name
        if name in PRIMITIVES:
            return name
        if "." in name:
            return name if name in self.classes else name.rpartition(".")[2]
        if name == "Dictionary":
            return "Dictionary"
        q = self.resolve_definition(name, unit, package)
        if q in self.classes:
            return q
        return unit.imports.get(name, name).rpartition(".")[2]

    def link(self):
        """Superclasses and members, once every unit is added."""
        for info in self.classes.values():
            node = info.node
            unit, package = info.unit, node.package
            if node.extends:
                base = self.resolve_type(node.extends, unit, package)
                if base in self.classes:
                    info.base = self.classes[base]
                else:
                    info.base_external = node.extends.name.rpartition(".")[2]
            info.interfaces = [self.resolve_type(i, unit, package) for i in node.implements]
            for m in node.members:
                if m.kind == "var":
                    static = "static" in m.modifiers
                    for decl in m.decls:
                        member = Member(decl.name, "field", self.resolve_type(decl.type, unit, package), static,
                                        "private" in m.modifiers, info, decl)
                        member.const = m.const
                        info.members.setdefault((decl.name, static), {})["field"] = member
                elif m.kind == "function" and m.name != node.name:
                    static = "static" in m.modifiers
                    kind = {"get": "getter", "set": "setter", None: "method"}[m.accessor]
                    result = self.resolve_type(m.result, unit, package)
                    if kind == "setter":
                        result = self.resolve_type(m.params[0].type, unit, package) if m.params else "*"
                    member = Member(m.name, kind, result, static, "private" in m.modifiers, info, m)
                    member.params = [self.resolve_type(p.type, unit, package) for p in m.params]
                    info.members.setdefault((m.name, static), {})[kind] = member
        self.rename_private_clashes()

    def rename_private_clashes(self):
        """A private instance member whose name another class of its line also uses gets its class's
        name appended, so that the two stay apart on one JavaScript object."""
        def line_of(info):
            return list(info.ancestors()) + [c for c in self.classes.values() if info in c.ancestors()]
        for info in self.classes.values():
            for (name, static), kinds in info.members.items():
                if static:
                    continue
                for member in kinds.values():
                    if member.private and any(other.own(name, False) for other in line_of(info)):
                        member.js = name + "$" + info.node.name
