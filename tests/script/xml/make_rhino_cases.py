#!/usr/bin/env python3
"""Runs the table of small E4X programs below on Debian's rhino (an independent E4X implementation)
and writes rhino_e4x.ls (the same programs, one function each) and rhino_e4x.out (what rhino printed).
The script test then checks that our engine prints exactly what rhino printed.

Run it again after changing the table: `apt-get install -y rhino && python3 make_rhino_cases.py`.
Only behaviour both engines share belongs in the table (no error texts, no engine-specific methods).
Known differences, left out of the table on purpose: rhino's text() leaves CDATA out, its parent() of
a node without parent is null (ours undefined), and its empty list does not equal undefined.
"""
import pathlib
import subprocess
import tempfile

HERE = pathlib.Path(__file__).resolve().parent

# Each case is a body of statements that prints with print(...).
CASES = [
    ("children", """
var x = <r><a>1</a><b>2</b><a>3</a></r>;
print(x.a.length(), x.a[1], x.*.length(), x.b);"""),
    ("attributes", """
var x = <r id="7" k="v"/>;
print(x.@id, x.@*.length(), x.attribute("k"), x.@missing.length());"""),
    ("descendants", """
var x = <r><a><b>1</b></a><b>2</b><c><a><b>3</b></a></c></r>;
print(x..b.length(), x..a.b.length(), x..b[2]);"""),
    ("filter", """
var x = <r><i v="1">a</i><i v="2">b</i><i v="3">c</i></r>;
print(x.i.(@v != "2").length(), x.i.(@v == "3"));"""),
    ("toXMLString", """
var x = <r><a>t</a><b><c/></b></r>;
print(x.toXMLString());
print(x.a.toXMLString());
print(x.b.toString());"""),
    ("simple content", """
var x = <r><a>text</a></r>;
print(x.a.toString(), x.a.hasSimpleContent(), x.hasComplexContent(), x.hasSimpleContent());"""),
    ("assign text", """
var x = <r><b>1</b><b>2</b></r>;
x.b = "t";
print(x.toXMLString());"""),
    ("assign new child", """
var x = <r/>;
x.a = "1";
x.b.c = "2";
print(x.toXMLString());"""),
    ("assign attribute", """
var x = <r/>;
x.@a = "1";
x.@a = "2";
x.@b = 3;
print(x.toXMLString());"""),
    ("assign element", """
var x = <r><a/></r>;
var y = <y>1</y>;
x.a = y;
print(x.toXMLString(), y.toXMLString());"""),
    ("delete", """
var x = <r a="1"><b/><c/><b/></r>;
delete x.b;
delete x.@a;
print(x.toXMLString());"""),
    ("appendChild", """
var x = <r><a/></r>;
x.appendChild(<b/>);
x.prependChild(<z/>);
print(x.toXMLString());"""),
    ("insertChild", """
var x = <r><a/><c/></r>;
x.insertChildAfter(x.a[0], <b/>);
x.insertChildBefore(x.a[0], <first/>);
print(x.toXMLString());"""),
    ("child index", """
var x = <r><a/><b/><c/></r>;
print(x.b.childIndex(), x.child(2).name(), x.children().length());"""),
    ("names", """
var x = <p:r xmlns:p="http://p"><p:a/></p:r>;
print(x.localName(), x.name(), x.name().uri, x.namespace().prefix, x.namespace());"""),
    ("namespaces access", """
var x = <r xmlns:p="http://p"><p:a>1</p:a><a>2</a></r>;
var p = new Namespace("http://p");
print(x.p::a, x.a, x.*.length());"""),
    ("qname", """
var q = new QName("http://u", "n");
print(q.uri, q.localName, q.toString());
print(new QName("n").uri == "", new QName(null, "n").uri);"""),
    ("nodeKind", """
var x = <r a="1">t<e/></r>;
print(x.nodeKind(), x.@a.nodeKind(), x.children()[0].nodeKind(), x.e.nodeKind());"""),
    ("comments and pi", """
XML.ignoreComments = false;
XML.ignoreProcessingInstructions = false;
var x = new XML("<r><!--c--><?t d?><a/></r>");
print(x.comments().length(), x.processingInstructions().length(), x.children().length());
print(x.toXMLString());
XML.ignoreComments = true;
XML.ignoreProcessingInstructions = true;"""),
    ("pretty printing off", """
XML.prettyPrinting = false;
var x = <r><a><b/></a></r>;
print(x.toXMLString());
XML.prettyPrinting = true;"""),
    ("pretty indent", """
XML.prettyIndent = 4;
print(<r><a><b/></a></r>.toXMLString());
XML.prettyIndent = 2;"""),
    ("whitespace", """
XML.ignoreWhitespace = false;
var x = new XML("<r> <a/> </r>");
print(x.children().length());
XML.ignoreWhitespace = true;
print(new XML("<r> <a/> </r>").children().length());"""),
    ("xmllist", """
var l = new XMLList("<a>1</a><b>2</b>");
print(l.length(), l.toXMLString());
var e = new XMLList();
print(e.length(), e.toString() == "");"""),
    ("list equality", """
var x = <r><a>1</a></r>;
print(x.a == "1", x.a == x.a[0], x.a == x.b);"""),
    ("xml equality", """
print(<a><b>1</b></a> == <a><b>1</b></a>, <a x="1"/> == <a x="2"/>, <a>1</a> == "1");"""),
    ("copy", """
var x = <r><a/></r>;
var c = x.copy();
c.a = "changed";
print(x.toXMLString(), c.toXMLString());"""),
    ("parent", """
var x = <r><a><b/></a></r>;
print(x.a.b.parent().localName(), x.a.parent().localName());"""),
    ("text", """
var x = <r>one<a/>two</r>;
print(x.text().length(), x.text()[1], x.text());"""),
    ("elements", """
var x = <r>t<a/><b/><a/></r>;
print(x.elements().length(), x.elements("a").length());"""),
    ("contains", """
var x = <r><a>1</a><a>2</a></r>;
print(x.a.contains(<a>2</a>), x.a.contains(<a>3</a>), x.contains(x));"""),
    ("replace", """
var x = <r><a/><b/><a/></r>;
x.replace("a", <z/>);
print(x.toXMLString());
x.replace(0, <y/>);
print(x.toXMLString());"""),
    ("setChildren", """
var x = <r><a/></r>;
x.setChildren(<b>1</b>);
print(x.toXMLString());"""),
    ("setName", """
var x = <r><a/></r>;
x.a.setName("b");
x.setLocalName("s");
print(x.toXMLString());"""),
    ("normalize", """
var x = <r>a</r>;
x.appendChild("b");
print(x.children().length());
x.normalize();
print(x.children().length(), x);"""),
    ("interpolation", """
var n = "item";
var v = "a<b&c";
var x = <{n} k={v}>{v}</{n}>;
print(x.toXMLString());"""),
    ("escaping", """
var x = <r a="&quot;q&quot;">&lt;tag&gt; &amp;</r>;
print(x.toXMLString(), x, x.@a);"""),
    ("for in", """
var x = <r><a>1</a><b>2</b></r>;
var s = "";
for (var k in x.*) s += k + ";";
for each (var v in x.*) s += v + ";";
print(s);"""),
    ("length and index", """
var x = <r/>;
print(x.length(), x[0] == x, x[1]);"""),
    ("in operator", """
var x = <r a="1"><b/></r>;
print("b" in x, "c" in x, "@a" in x, 0 in x);"""),
    ("list index assign", """
var x = <r><a>1</a><a>2</a></r>;
x.a[1] = "two";
x.a[2] = "three";
print(x.toXMLString());"""),
    ("list delete", """
var x = <r><a/><b/><a/></r>;
delete x.a[0];
print(x.toXMLString());"""),
    ("inScopeNamespaces", """
var x = <r xmlns:p="http://p" xmlns:q="http://q"><a/></r>;
print(x.inScopeNamespaces().length, x.a.inScopeNamespaces().length, x.namespaceDeclarations().length);"""),
    ("default namespace", """
var x = <r xmlns="http://d"><a>1</a></r>;
var d = new Namespace("http://d");
print(x.d::a, x.a.length(), x.name().uri);"""),
    ("string methods", """
var x = <r><a>hello</a></r>;
print(x.a.toUpperCase(), x.a.charAt(1), x.a.length());"""),
    ("descendant attributes", """
var x = <r id="1"><a id="2"><b id="3"/></a></r>;
print(x..@id.length(), x..@id, x.descendants("b").length());"""),
    ("attributes method", """
var x = <r a="1" b="2" c="3"/>;
print(x.attributes().length(), x.attributes()[2], x.attributes()[0].name());"""),
    ("list attribute assign", """
var x = <r><a/></r>;
x.a.@k = "v";
x.a.b = "t";
print(x.toXMLString());"""),
    ("cdata", """
var x = new XML("<r><![CDATA[a<b]]></r>");
print(x, x.toXMLString());"""),
    ("nested filter", """
var x = <r><g n="1"><i>a</i><i>b</i></g><g n="2"><i>c</i></g></r>;
print(x.g.(i.length() > 1).@n, x.g.(@n == "2").i);"""),
    ("delete attribute wildcard", """
var x = <r a="1" b="2"><c d="3"/></r>;
delete x.@*;
print(x.toXMLString());"""),
    ("xml to string conversion", """
var x = <r><a>5</a><b>6</b></r>;
print(x.a + x.b, Number(x.a) + Number(x.b), String(x.a).length);"""),
    ("xml interpolation", """
var c = <c>1</c>;
var l = <><a/><b/></>;
print(<h>{c}</h>.toXMLString());
print(<h>{l}</h>.children().length(), <h a={c}/>.@a);"""),
    ("list concatenation", """
var a = <a/>;
var l = a + <b/>;
l += <c/>;
print(typeof l, l.length(), l.toXMLString());"""),
    ("typeof", """
print(typeof <a/>, typeof <><a/></>, typeof new XMLList(), <a/> instanceof XML);"""),
    ("descendant wildcard", """
var x = <r><a><b>t</b></a><c/></r>;
print(x..*.length(), x.*.*.length(), x..*[1].name());"""),
    ("attribute wildcard on list", """
var x = <r><i a="1" b="2"/><i a="3"/></r>;
print(x.i.@*.length(), x.i.@*.toXMLString(), x.i.@a.toString());"""),
    ("append list", """
var x = <r/>;
x.appendChild(<><a/><b/></>);
print(x.children().length(), x.toXMLString());"""),
    ("set and add namespace", """
var x = <r><c/></r>;
x.addNamespace(new Namespace("p", "http://p"));
x.c.setNamespace(new Namespace("p", "http://p"));
print(x.toXMLString());"""),
    ("namespace lookup", """
var x = <r xmlns:p="http://p" xmlns:q="http://q"/>;
print(x.namespace("q"), x.namespace("z"), x.namespace());"""),
    ("attribute comparison", """
var x = <r n="5" s="abc"/>;
print(x.@n == 5, x.@n == "5", x.@n > 4, x.@s == "abc", x.@n + 1);"""),
    ("numeric content", """
var x = <r><p>2.5</p><q>4</q></r>;
print(x.p * x.q, x.p + x.q, -x.q);"""),
    ("comment text", """
XML.ignoreComments = false;
var x = new XML("<r><!-- hello --><a/></r>");
print(x.comments()[0].toXMLString(), x.comments()[0].nodeKind(), x.*.length());
XML.ignoreComments = true;"""),
    ("child by name and index", """
var x = <r><a>1</a><b>2</b><a>3</a></r>;
print(x.child("a").length(), x.child(1), x.child("*").length(), x.a[1].childIndex());"""),
    ("delete by list index", """
var x = <r><a>1</a><a>2</a><a>3</a></r>;
delete x.a[1];
print(x.a.length(), x.a.toXMLString());"""),
    ("replace all", """
var x = <r><a/><b/></r>;
x.replace("*", <z/>);
print(x.toXMLString());"""),
    ("filter with function", """
var x = <r><i v="1"/><i v="2"/><i v="3"/><i v="4"/></r>;
print(x.i.(parseInt(@v) % 2 == 0).toXMLString());"""),
    ("list copy is deep", """
var x = <r><a>1</a><a>2</a></r>;
var l = x.a.copy();
l[0].appendChild(<n/>);
print(x.a[0].toXMLString(), l[0].children().length());"""),
    ("element names with dots and dashes", """
var x = <r><a.b>1</a.b><c-d>2</c-d></r>;
print(x["a.b"], x["c-d"], x.children()[1].localName());"""),
    ("deep equality", """
var a = <r><i k="1">t</i></r>;
var b = <r><i k="1">t</i></r>;
print(a == b, a.i == b.i, a.i.@k == b.i.@k, a === b);"""),
    ("settings object", """
var s = XML.settings();
print(s.ignoreComments, s.ignoreProcessingInstructions, s.ignoreWhitespace, s.prettyPrinting, s.prettyIndent);"""),
]

PRELUDE_JS = ""
PRELUDE_LS = """// Generated by make_rhino_cases.py from its table of programs; the expected output is what rhino
// printed for them. Do not edit: change the table and run the script again.
function print(...values):void {
  var texts:Array = [];
  for (var i:int = 0; i < values.length; ++i) texts.push(String(values[i]));
  trace(texts.join(" "));
}
"""


def js_program() -> str:
    parts = [PRELUDE_JS]
    for name, body in CASES:
        parts.append(f'print("-- {name}");\n(function() {{{body}\n}})();\n')
    return "".join(parts)


def ls_program() -> str:
    parts = [PRELUDE_LS]
    for index, (name, body) in enumerate(CASES):
        parts.append(f'\ntrace("-- {name}");\nfunction case{index}():void {{{body}\n}}\ncase{index}();\n')
    return "".join(parts)


def main() -> None:
    with tempfile.NamedTemporaryFile("w", suffix=".js", delete=False) as source:
        source.write(js_program())
        path = source.name
    result = subprocess.run(["rhino", path], capture_output=True, text=True, check=True)
    (HERE / "rhino_e4x.ls").write_text(ls_program())
    (HERE / "rhino_e4x.out").write_text(result.stdout)


if __name__ == "__main__":
    main()
