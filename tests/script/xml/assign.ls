// Assignment and deletion that reshape the tree: children, attributes, wildcards, lists and indexes.

var x:XML = <x><b>1</b><b>2</b><c/></x>;
x.b = "t";
trace("two b to one:", x.toXMLString());
x.b = "";
trace("empty:", x.toXMLString());
x.d = "new";
trace("appended:", x.toXMLString());
var c:XML = <c2 k="v">cc</c2>;
x.c = c;
trace("element:", x.toXMLString(), c.parent());
x.@a = "1";
x.@a = "2";
trace("attribute:", x.@a, x.toXMLString());
x.@list = <><i>1</i><i>2</i></>;
trace("list attr:", x.@list);
x.@y = <y>1</y>;
trace("xml attr:", x.@y);
x["1bad"] = "no";
trace("bad name:", x.toXMLString());
try {
  x[0] = "no";
} catch (e:TypeError) {
  trace(e.errorID, e.message);
}

// Deletion.
var y:XML = <y a="1" b="2"><p/><q/><p/>text</y>;
delete y.p;
trace("delete p:", y.toXMLString());
delete y.@a;
trace("delete @a:", y.toXMLString());
delete y.@*;
delete y.*;
trace("delete all:", y.toXMLString());

// Through lists: resolving the target, index assignment, deletion by index.
var z:XML = <z><b/></z>;
z.b.c = "made";
trace("resolve:", z.toXMLString());
var w:XML = <w/>;
w.item[0] = "first";
w.item[5] = "second";
trace("index into empty:", w.toXMLString());
var list:XMLList = w.item;
list[0] = <other>o</other>;
trace("replace entry:", w.toXMLString());
delete list[0];
trace("delete entry:", w.toXMLString(), list.length());
var attrs:XMLList = <e a="1"/>.@a;
attrs[0] = <v>9</v>;
trace("attr entry:", attrs[0].nodeKind(), attrs[0]);
var two:XML = <t><b/><b/></t>;
try {
  two.b.c = "x";
} catch (e:TypeError) {
  trace(e.errorID, e.message);
}
try {
  two.b.appendChild(<n/>);
} catch (e:TypeError) {
  trace(e.errorID, e.message);
}
two.* = "all";
trace("wildcard:", two.toXMLString());
