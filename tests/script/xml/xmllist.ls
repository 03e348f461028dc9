// XMLList: construction, conversion, lengths, targets, equality, enumeration and the list methods.

var x:XML = <x><b>1</b><b>2</b><c>3</c></x>;
var empty:XMLList = new XMLList();
trace("empty:", empty.length(), "[" + empty + "]", empty == undefined, XMLList(null).length());
var parsed:XMLList = new XMLList("<a/><b/>text");
trace("parsed:", parsed.length(), parsed.toXMLString());
var anonymous:XMLList = <><a>1</a><a>2</a></>;
trace("anonymous:", anonymous.length(), anonymous);
var one:XMLList = XMLList(x.c[0]);
trace("of xml:", one.length(), one.parent() == x, one == x.c[0]);
var shared:XMLList = new XMLList(x.b);
shared[0].@k = "v";
trace("shared:", x.b[0].toXMLString());
trace("list == list:", x.b == x.b, x.b == x.c, <><a/></> == <a/>);

var names:Array = [];
for (var k:String in x.*) names.push(k);
trace("names:", names.join(","));
var sum:Array = [];
for each (var v:XML in x.*) sum.push(v);
trace("values:", sum.join("+"));

trace("children:", x.*.length(), x.children().toXMLString());
trace("child:", x.*.child(0).length(), x.b.child("z").length());
trace("elements:", x.elements("b").length(), x.elements().length());
trace("text:", x.b.text(), x.*.text().length());
trace("attribute:", <l><i a="1"/><i a="2"/></l>.i.@a, <l><i a="1"/><i a="2"/></l>.i.attribute("a").length());
trace("contains:", x.b.contains(<b>2</b>), x.b.contains(<b>9</b>));
trace("copy:", x.b.copy().length(), x.b.copy()[0].parent());
trace("descendants:", <r><a><b/></a><a><b/><b/></a></r>.a.descendants("b").length());
trace("content:", x.b.hasSimpleContent(), x.b.hasComplexContent(), x.*.hasComplexContent(), empty.hasSimpleContent());
trace("parent:", x.b.parent().localName(), x..*.parent());
trace("enumerable:", x.b.propertyIsEnumerable(1), x.b.propertyIsEnumerable(2));
trace("hasOwnProperty:", x.b.hasOwnProperty(0), x.b.hasOwnProperty(5));

var merged:XMLList = new XMLList();
merged += <t>a</t>;
trace("plus:", merged.length());

var single:XMLList = x.c;
trace("single forward:", single.name(), single.localName(), single.nodeKind(), single.childIndex());
try {
  x.b.name();
} catch (e:TypeError) {
  trace(e.errorID, e.message);
}
try {
  x.b.namespace();
} catch (e:TypeError) {
  trace(e.errorID, e.message);
}

var texts:XML = <n>a</n>;
texts.appendChild("b");
texts.appendChild("");
trace("normalize list before:", texts.text().length());
texts.text().normalize();
trace("normalize xml:", texts.normalize().text().length(), texts);
