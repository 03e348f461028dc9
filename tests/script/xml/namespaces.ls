// Namespaces: qualified access, attributes in namespaces, the default XML namespace and the
// declarations that output writes.

var p:Namespace = new Namespace("p", "http://p");
var x:XML = <r xmlns:p="http://p"><p:a>1</p:a><a>2</a><p:a>3</p:a></r>;
trace("qualified:", x.p::a.length(), x.a, x.*::a.length(), x.p::*.length());
x.@p::k = "v";
trace("ns attribute:", x.@p::k, x.toXMLString());
x.p::z = "new";
trace("ns child:", x.p::z.name(), x.p::z.toXMLString());
var other:Namespace = new Namespace("http://other");
var y:XML = <y/>;
y.other::c = "1";
trace("made prefix:", y.toXMLString());

function underDefault():void {
  default xml namespace = "http://d";
  var d:XML = <doc><item>1</item></doc>;
  trace("default:", d.name(), d.item.length(), d.item, d.toXMLString());
  d.extra = "e";
  trace("added:", d.extra.name());
  trace("QName default:", new QName("n").uri);
}
underDefault();
trace("outside:", new QName("n").uri === "");

var declared:XML = <r xmlns:a="http://a"><c xmlns:a="http://a" xmlns:b="http://b"/></r>;
trace("repeated declaration:", declared.c.namespaceDeclarations().length, declared.c.namespaceDeclarations()[0]);
trace("prefix lookup:", declared.c.namespace("b"), declared.c.namespace("a").prefix);
