// Boundary cases of parsing, writing, property access, lists and the methods: each line runs one case
// and prints its result or the error it raised.

function run(label:String, f:Function):void {
  try {
    trace(label + ": " + f());
  } catch (e:Error) {
    trace(label + ": error " + e.errorID + " " + e.message);
  }
}

function kinds(x:XML):String {
  var parts:Array = [];
  for each (var c:XML in x.children()) parts.push(c.nodeKind() + "[" + c.toXMLString() + "]");
  return parts.join(",");
}

function codes(s:String):String {
  var parts:Array = [];
  for (var i:int = 0; i < s.length; i++) parts.push(s.charCodeAt(i));
  return parts.join(",");
}

// Parsing: what a text becomes, entities, declarations, attributes, prefixes, instructions.
run("empty text", function():* { var x:XML = new XML(""); return x.nodeKind() + " [" + x.toXMLString() + "]"; });
run("plain text", function():* { var x:XML = new XML("abc"); return x.nodeKind() + " " + x; });
run("padded element", function():* { return new XML("  <a/>  ").toXMLString(); });
run("text before root", function():* { return new XML("x<a/>").toXMLString(); });
run("end tag only", function():* { return new XML("</a>").toXMLString(); });
run("entities", function():* {
  var s:String = new XML("<a>&lt;&#65;&#x42;&nbsp;&bogus;&#xZZ;&x;</a>").toString();
  return s + " " + codes(s);
});
run("entities kept", function():* { return new XML("<a>&#X41;&#65536;</a>").toString(); });
run("upper-case name", function():* { return new XML("<A/>").toXMLString(); });
run("declaration keyword case", function():* { return new XML("<?XML version='1.0'?><a/>").toXMLString(); });
run("doctype dropped", function():* { return new XML("<!doctype x><a/>").toXMLString(); });
run("doctype by eight units", function():* { return new XML("<!DOCTYPX><a/>").toXMLString(); });
run("attributes unspaced", function():* { return new XML("<a x='1'y='2'/>").toXMLString(); });
run("attribute unquoted", function():* { return new XML("<a x=1/>").toXMLString(); });
run("attribute with <", function():* { return new XML("<a x='<'/>").toXMLString(); });
run("prefixed attribute", function():* {
  var a:XML = new XML("<a xmlns:p='u' p:x='1'/>").@*[0];
  return a.name().uri + " " + a.localName() + " " + a;
});
run("xml prefix", function():* { return new XML("<xml:a/>").name().uri; });
XML.ignoreProcessingInstructions = false;
run("instructions", function():* {
  var x:XML = new XML("<r><?pi  some data?><?pi?></r>");
  return x.children()[0].name() + " [" + x.children()[0].toString() + "] " + x.children()[1].toXMLString();
});
XML.ignoreProcessingInstructions = true;
run("NUL is text", function():* { return new XML("<a/>\u0000junk").toXMLString(); });
run("anonymous list", function():* { return new XMLList("<><a/><b/></>").length(); });
run("empty list text", function():* { return new XMLList("").length(); });
run("end tag of another name", function():* { return new XML("<p:a xmlns:p='u'></b>").toXMLString(); });
XML.ignoreWhitespace = false;
run("whitespace kept", function():* { return kinds(new XML("<r>  hi  <a/> </r>")); });
XML.ignoreWhitespace = true;
run("whitespace trimmed", function():* { return "[" + new XML("<a>  hi  </a>").text()[0].toString() + "]"; });

run("interpolated values", function():* {
  var list:XMLList = <><i>1</i><i>2</i></>;
  var parts:Array = [<a>{null}</a>, <a>{undefined}</a>, <a>{1.5}</a>, <a>{true}</a>, <a>{"  x<y&  "}</a>];
  var texts:Array = [];
  for each (var x:XML in parts) texts.push(x.toXMLString());
  return texts.join(" ") + " " + (<a>{list}</a>).i.length() + " " + (<a>{<b c="d"/>}</a>).b.@c;
});

// Writing: escaping, made-up prefixes, declarations and the settings.
run("escaping", function():* {
  var x:XML = <a/>;
  x.@v = "\"&<>\t";
  x.appendChild("\"&<>\t");
  return x.toXMLString();
});
run("default namespace declared", function():* {
  var x:XML = <a/>;
  x.setNamespace(new Namespace("u"));
  return x.toXMLString();
});
run("made-up prefix", function():* {
  var x:XML = <r xmlns="other"><c/></r>;
  x.children()[0].setNamespace(new Namespace("u"));
  return x.toXMLString();
});
run("child alone declares", function():* {
  var x:XML = <r xmlns:p="u"><p:c/></r>;
  return x.toXMLString() + " | " + x.children()[0].toXMLString();
});
run("declarations after attributes", function():* { return (<p:a xmlns:p="u" x="1"/>).toXMLString(); });
run("list joined flat", function():* {
  XML.prettyPrinting = false;
  var s:String = new XMLList("<a><b/></a><c/>").toXMLString();
  XML.prettyPrinting = true;
  return s;
});
XML.ignoreComments = false;
run("toString of mixed", function():* {
  var x:XML = new XML("<a>a<!--c-->b</a>");
  return x.toString() + " " + x.children()[1].toString() + " " + (<e k="v&amp;"/>).@k.toString();
});
XML.ignoreComments = true;
run("indent -1", function():* {
  XML.prettyIndent = -1;
  var s:String = new XML("<a><b>  x  </b><c/></a>").toXMLString();
  XML.prettyIndent = 2;
  return s;
});

// Property access and assignment on XML.
run("index 0", function():* {
  var x:XML = <a/>;
  return (x[0] === x) + " " + x[1] + " " + (0 in x) + " " + (1 in x) + " " + (delete x[0]) + " " + x.toXMLString();
});
run("enumeration", function():* {
  var x:XML = <a/>;
  var s:String = "";
  for (var k:String in x) s += k;
  return s;
});
run("assign text to repeated child", function():* {
  var x:XML = <r><b><i/></b><b/></r>;
  x.b = "t";
  var y:XML = <r><b><i/></b><b/></r>;
  y.b = "";
  var z:XML = <r/>;
  z.b = "t";
  XML.prettyPrinting = false;
  var s:String = x.toXMLString() + " " + y.toXMLString() + " " + z.toXMLString();
  XML.prettyPrinting = true;
  return s;
});
run("assign element copies", function():* {
  var h:XML = <h><c>1</c></h>;
  var x:XML = <r><b/><b/></r>;
  x.b = h.c[0];
  h.c.@m = "1";
  XML.prettyPrinting = false;
  var s:String = x.toXMLString() + " " + h.toXMLString();
  XML.prettyPrinting = true;
  return s;
});
run("attribute from markup", function():* {
  var x:XML = <r/>;
  x.@a = <y>1</y>;
  x.@b = new XMLList("<y>1</y><y>2</y>");
  return x.toXMLString();
});
run("invalid child name", function():* {
  var x:XML = <r/>;
  x["1a"] = "t";
  return x.toXMLString();
});
run("string method on text", function():* { return (<a>hi</a>).toUpperCase(); });
run("string method on markup", function():* { return (<a><b/></a>).toUpperCase(); });
run("constructors", function():* {
  var x:XML = <a/>;
  return (new XML(x) === x) + " " + (new XML(x) == x) + " " + (XML(x) === x) + " " + new XML().nodeKind() + " " +
      XML(null).nodeKind();
});
run("XML of two", function():* { return new XML(new XMLList("<a/><b/>")); });

// Lists: resolution, indexed assignment, deletion, targets, normalisation, equality.
run("assign through empty list", function():* {
  var x:XML = <r><a/></r>;
  x.a.b.c = "t";
  XML.prettyPrinting = false;
  var s:String = x.toXMLString();
  XML.prettyPrinting = true;
  return s;
});
run("assign to list of two", function():* { var x:XML = <r><a/><a/></r>; x.a.c = "t"; return x.toXMLString(); });
run("appendChild on list of two", function():* { var x:XML = <r><a/><a/></r>; x.a.appendChild(<z/>); return "no error"; });
run("index assign appends", function():* {
  var x:XML = <r/>;
  var l:XMLList = x.b;
  l[0] = "t";
  l[5] = "u";
  XML.prettyPrinting = false;
  var s:String = x.toXMLString() + " " + l.length();
  XML.prettyPrinting = true;
  return s;
});
run("element into attribute entry", function():* {
  var x:XML = <r a="1"/>;
  var l:XMLList = x.@a;
  l[0] = <e>v</e>;
  return x.toXMLString() + " " + l[0].nodeKind();
});
run("delete entry detaches", function():* {
  var x:XML = <r><a/><b/></r>;
  var l:XMLList = x.children();
  delete l[0];
  return x.children().length() + " " + x.children()[0].name() + " " + l.length();
});
run("list of an XML targets its parent", function():* {
  var x:XML = <r><a/></r>;
  var l:XMLList = XMLList(x.a[0]);
  l.@k = "v";
  return x.a.@k + " " + (l.parent() === x);
});
run("list normalize", function():* {
  var x:XML = <r/>;
  x.appendChild("a");
  x.appendChild("");
  x.appendChild("b");
  x.text().normalize();
  x.normalize();
  return x.children().length() + " " + x;
});
run("list enumeration", function():* {
  var l:XMLList = new XMLList("<a/><b/><c/>");
  var s:String = "";
  for (var k:String in l) s += k;
  return s;
});
run("list equality", function():* { var x:XML = <r><a>1</a></r>; return (x.a == x.a[0]) + " " + (x.b == undefined); });

// Methods.
run("appendChild of markup text", function():* {
  var x:XML = <r/>;
  x.appendChild("<b/>");
  return x.toXMLString() + " " + x.children()[0].nodeKind();
});
run("appendChild moves", function():* {
  var p:XML = <p><c/></p>;
  var q:XML = <q/>;
  q.appendChild(p.c[0]);
  return p.toXMLString() + " " + q.children().length();
});
run("insert with null anchor", function():* {
  var x:XML = <r><a/><b/></r>;
  x.insertChildAfter(null, <c/>);
  x.insertChildBefore(null, <d/>);
  var strangers:String = x.insertChildAfter(<n/>, <e/>) + " " + x.insertChildBefore(<n/>, <e/>);
  XML.prettyPrinting = false;
  var s:String = x.toXMLString() + " " + strangers;
  XML.prettyPrinting = true;
  return s;
});
run("child by number", function():* {
  var x:XML = <r><a/><b/></r>;
  return x.child(1).toXMLString() + " " + x.child("1").toXMLString() + " " + x.child(5).length();
});
run("addNamespace of a URI", function():* {
  var x:XML = <r/>;
  x.addNamespace("http://u");
  return x.namespaceDeclarations().length + " " + x.toXMLString();
});
run("removeNamespace of the name's", function():* {
  var x:XML = <p:r xmlns:p="u" xmlns:q="v"/>;
  x.removeNamespace(new Namespace("p", "u"));
  x.removeNamespace(new Namespace("q", "v"));
  return x.namespaceDeclarations().length + " " + x.toXMLString();
});
run("normalize whitespace", function():* {
  XML.ignoreWhitespace = false;
  var x:XML = new XML("<r>a<b/> </r>");
  XML.ignoreWhitespace = true;
  x.insertChildAfter(null, "z");
  x.normalize();
  return kinds(x);
});
run("inScopeNamespaces without declarations", function():* {
  var a:Array = (<r/>).inScopeNamespaces();
  return a.length + " [" + a[0].uri + "] [" + a[0].prefix + "]";
});
run("repeated declaration", function():* { return (<r xmlns:p="u"><c xmlns:p="u"/></r>).c.namespaceDeclarations().length; });
run("instruction setName", function():* {
  XML.ignoreProcessingInstructions = false;
  var p:XML = new XML("<r><?t d?></r>").children()[0];
  XML.ignoreProcessingInstructions = true;
  p.setName(new QName("u", "n"));
  return "[" + p.name().uri + "] " + p.toXMLString();
});
run("notifications up the tree", function():* {
  var x:XML = <r><a><b/></a></r>;
  var log:Array = [];
  x.setNotification(function(current:*, type:String, target:*, value:*, detail:*):void {
    log.push("r " + type + " " + current.localName() + " " + target.localName());
  });
  x.a[0].setNotification(function(current:*, type:String, target:*, value:*, detail:*):void {
    log.push("a " + type + " " + current.localName() + " " + target.localName());
  });
  x.a.b.appendChild(<c/>);
  x.a.@k = "1";
  x.setNotification(null);
  x.a.b.setName("bb");
  return log.join(", ");
});
run("a throwing notification keeps the change", function():* {
  var x:XML = <r/>;
  x.setNotification(function(current:*, type:String, target:*, value:*, detail:*):void { throw new Error("seen " + type); });
  try {
    x.appendChild(<a/>);
  } catch (e:Error) {
    return e.message + " " + x.children().length();
  }
  return "no error";
});
run("propertyIsEnumerable", function():* { var x:XML = <r/>; return x.propertyIsEnumerable("0") + " " + x.propertyIsEnumerable("1"); });

// QName.
run("QName forms", function():* {
  var d:QName = new QName("", "a");
  var w:QName = new QName(new Namespace("u"), "*");
  return "[" + new QName().localName + "] [" + new QName().uri + "] " + new QName("*").uri + " " +
      new QName(null, "a").uri + " [" + d.uri + "] " + (new QName(d) === d) + " " + w.localName + " " + w.uri;
});
run("QName enumeration", function():* {
  var q:QName = new QName("u", "n");
  var s:String = "";
  for (var k:String in q) s += k + ",";
  for each (var v:* in q) s += v + ",";
  return s;
});

// Settings and the class.
run("setSettings types", function():* {
  XML.setSettings({prettyIndent: "4"});
  var a:int = XML.prettyIndent;
  XML.setSettings({prettyIndent: 4.7});
  var b:int = XML.prettyIndent;
  XML.setSettings({ignoreComments: 0});
  var c:Boolean = XML.ignoreComments;
  XML.setSettings();
  return a + " " + b + " " + c + " " + XML.prettyIndent;
});
run("prototypes enumerate nothing", function():* {
  var s:String = "";
  for (var k:String in XML.prototype) s += k;
  for (k in XMLList.prototype) s += k;
  return "[" + s + "]";
});
run("lengths", function():* { return XML.length + " " + (<a/>).length() + " " + XMLList.length; });
