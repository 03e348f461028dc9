// XML values: literals, child and attribute access, wildcards, descendants, filters, indexes,
// the in operator, enumeration, toString against toXMLString and calls of String methods.

var x:XML = <root a="1" b="2"><b>one</b><c>two</c><b>three</b>text<!-- note --><d><b>deep</b></d></root>;
trace("b:", x.b.length(), x.b[0], x.b[1]);
trace("b xml:", x.b.toXMLString());
trace("@a:", x.@a, x.@["b"], x.attribute("a"), x.@*.length());
trace("star:", x.*.length(), x.children().length());
trace("descendants:", x..b.length(), x..b.toXMLString());
trace("filter:", x.b.(text() == "three").toXMLString());
trace("filter attr:", <r><i v="1"/><i v="2"/><i v="3"/></r>.i.(@v > 1).length());
trace("index:", x[0] === x, x[1], 0 in x, 1 in x, "b" in x, "z" in x);
trace("delete index:", delete x[0], x.b.length());
var names:Array = [];
for (var k:String in x) names.push(k);
trace("names:", names.join(","));
var count:int = 0;
for each (var item:XML in x) count++;
trace("each:", count);

// Simple content prints as text, complex content as markup.
trace("simple:", x.c, "|", x.c.toXMLString());
trace("text node:", x.text(), x.text().toXMLString());
trace("element:", x.d.toString());
trace("nodeKind:", x.nodeKind(), x.@a.nodeKind(), x.b[0].nodeKind(), x.text()[0].nodeKind());

// Calling a String method on an element with simple content.
trace("string method:", x.c.toUpperCase(), x.b[0].charAt(1));
try {
  x.d.toUpperCase();
} catch (e:TypeError) {
  trace(e.errorID, e.message);
}

// Interpolation into literals.
var tag:String = "item";
var value:String = "a<b&c";
var built:XML = <{tag} title={value}>{value}</{tag}>;
trace("built:", built.toXMLString());
trace("built text:", built, built.@title);

// Construction and conversion.
trace("new XML():", "[" + new XML() + "]", new XML().nodeKind(), XML(null).nodeKind());
trace("XML(x) === x:", XML(x) === x, new XML(x) === x, new XML(x) == x);
var copied:XML = new XML(x);
copied.c = "changed";
trace("copy independent:", x.c, copied.c);
trace("from string:", new XML("<a><b/></a>").b.length(), XML("  <a/>  ").localName());
try {
  new XML(<><a/><b/></>);
} catch (e:TypeError) {
  trace(e.errorID, e.message);
}
try {
  new XML("<a></b>");
} catch (e:TypeError) {
  trace(e.errorID);
}

// Equality.
trace("equal:", <a><b>1</b></a> == <a><b>1</b></a>, <a><b>1</b></a> == <a><b>2</b></a>, <a>1</a> == "1", x.c == "two");
trace("strict:", x.c[0] === x.c[0], x.b[0] === x.b[1]);
