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

// Declarations written for trees several levels deep: namespaces declared at the root, redeclared
// and added in the middle, a default namespace taken back, names in no namespace under a default,
// declarations added and removed after parsing, and subtrees written on their own.
var deepTrees:Array = [
  <r xmlns:p="http://p"><p:a k="1"><b><p:c p:k="2"><d/></p:c></b></p:a></r>,
  <r xmlns:p="http://p"><a xmlns:p="http://q"><p:b><c><p:d/></c></p:b></a><p:e><f/></p:e></r>,
  <r xmlns="http://d"><a><b xmlns=""><c><d xmlns="http://e"><e/></d></c></b></a></r>,
  <r xmlns:p="http://p" xmlns="http://d"><p:a><b><c xmlns:q="http://q"><q:d><e/></q:d></c></b></p:a></r>
];
var nested:XML = <n><a><b><c/></b></a></n>;
nested.a.addNamespace(new Namespace("m", "http://m"));
nested.a.b.c.setNamespace(new Namespace("m", "http://m"));
deepTrees.push(nested);
var orphanName:XML = <o xmlns="http://d"><a><b/></a></o>;
var orphanChild:XML = orphanName.children()[0].children()[0];
orphanChild.setName(new QName("", "plain"));
orphanChild.appendChild(<c/>);
deepTrees.push(orphanName);
var removed:XML = <r xmlns:p="http://p"><a xmlns:q="http://q"><b><c/></b></a></r>;
removed.a.removeNamespace(new Namespace("q", "http://q"));
deepTrees.push(removed);
for (var t:int = 0; t < deepTrees.length; t++) {
  var tree:XML = deepTrees[t];
  var deepest:XML = tree;
  while (deepest.children().length() > 0 && deepest.children()[0].nodeKind() == "element") deepest = deepest.children()[0];
  trace("tree " + t + ":", tree.toXMLString().split("\n").join(""), "|", tree.children()[0].toXMLString().split("\n").join(""),
        "|", deepest.parent().toXMLString().split("\n").join(""));
}
