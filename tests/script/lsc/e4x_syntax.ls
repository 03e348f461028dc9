// The E4X syntax the compiler translates, end to end: literals with {} interpolation in names,
// attributes and content, XMLList literals, attribute and descendant access, filters, wildcards,
// qualified names, delete and the default XML namespace.
var tag:String = "item";
var key:String = "id";
var n:int = 3;
var x:XML = <root a="1" b={n * 2}><{tag} {key}={"k" + n}>text {n + 1} end</{tag}><item id="k9">second</item>
  <!-- comment --><![CDATA[ <raw> ]]><?target data?><other/></root>;
trace("interpolation", x.item[0].@id, x.item[0], x.@b, x.item.length());
trace("attributes", x.@a, x.@["b"], x.@*.length(), x.attributes().length(), x.@missing.length());
trace("wildcard", x.*.length(), x.children().length(), x.item.@*.toXMLString().split("\n").join(","));
var list:XMLList = <><a>1</a><a>2</a><b>3</b></>;
trace("list literal", list.length(), list.(name() == "a").length(), list[2]);

var tree:XML = <r><g><v n="1">a</v><v n="2">b</v></g><v n="3">c</v><h><g><v n="4">d</v></g></h></r>;
trace("descendants", tree..v.length(), tree..g.v.length(), tree..v.@n.toXMLString().split("\n").join(","),
      tree..@n.length());
trace("filter", tree..v.(@n > 1 && @n < 4).length(), tree..v.(text() == "d").@n, tree.g.v.(@n == "2"));
var limit:int = 2;
trace("filter sees locals", tree..v.(parseInt(@n) <= limit).length());

// Assignment and delete.
tree.g.v[0].@n = "10";
tree.g.v[0].@extra = "e";
tree.h = <h2/>;
trace("assigned", tree.g.v[0].toXMLString(), tree.h.length(), tree.h2.length());
delete tree.g.v[0].@extra;
delete tree.v;
trace("deleted", tree.g.v[0].toXMLString(), tree.v.length(), tree..v.length());
delete tree.g.v.@n;
trace("deleted list attributes", tree.g.v.@n.length());

// Qualified names and namespaces.
var ns:Namespace = new Namespace("p", "urn:p");
var q:XML = <r xmlns:p="urn:p"><p:a>in p</p:a><a>plain</a><p:b p:at="pa" at="plain"/></r>;
trace("qualified", q.ns::a, q.a, q.ns::b.@ns::at, q.ns::b.@at, q.*::a.length(), q.ns::*.length());
trace("qualified descendants", q..ns::a.length(), q..*::a.length());

function defaulted():String {
  default xml namespace = ns;
  var made:XML = <made><inner/></made>;
  return made.name().uri + " " + made.inner.length() + " " + made.inner.name().uri;
}
trace("default xml namespace", defaulted());
// Outside the function the default namespace is the empty one again.
trace("after", <plain/>.name().uri == "", q.a);

// Increment and compound assignment on XML values.
var counter:XML = <c v="1"/>;
counter.@v = int(counter.@v) + 1;
counter.@v += "0";
trace("compound", counter.@v);
