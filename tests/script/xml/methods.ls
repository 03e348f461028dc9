// The methods of XML: insertion, replacement, names and namespaces, normalisation, copies.

var x:XML = <x><a/><b/></x>;
x.appendChild(<c/>);
x.prependChild(<first/>);
trace("append/prepend:", x.toXMLString());
x.appendChild("<d/>");
trace("string child:", x.children().length(), x.children()[4].nodeKind());
trace("after null:", x.insertChildAfter(null, <n1/>) === x, x.children()[0].localName());
trace("before null:", x.insertChildBefore(null, <n2/>) === x, x.children()[x.children().length() - 1].localName());
trace("after a:", x.insertChildAfter(x.a[0], <afterA/>).child(3).localName());
trace("before b:", x.insertChildBefore(x.b, <beforeB/>).child(4).localName());
trace("not a child:", x.insertChildAfter(<z/>, <no/>), x.insertChildBefore(<z/>, <no/>));
trace("child(1):", x.child(1).localName(), x.child("1").localName(), x.child(50).length());
trace("childIndex:", x.b.childIndex(), x.childIndex());
trace("comments:", <r><!--c--></r>.comments().length());
XML.ignoreComments = false;
XML.ignoreProcessingInstructions = false;
var mixed:XML = <r><!--c1--><?pi body?><?other x?>text<![CDATA[cd]]></r>;
trace("comments:", mixed.comments().length(), mixed.comments()[0].toXMLString());
trace("instructions:", mixed.processingInstructions().length(), mixed.processingInstructions("other").toXMLString());
trace("text:", mixed.text().length(), mixed.text().toXMLString());
XML.ignoreComments = true;
XML.ignoreProcessingInstructions = true;

// Moving a node: it leaves its former parent.
var from:XML = <from><m/></from>;
var to:XML = <to/>;
to.appendChild(from.m[0]);
trace("moved:", from.toXMLString(), to.toXMLString());

// replace by index and by name.
var r:XML = <r><a/><b/><a/></r>;
r.replace(0, <z/>);
trace("replace 0:", r.toXMLString());
r.replace("a", <y/>);
trace("replace a:", r.toXMLString());
r.replace("missing", <q/>);
trace("replace missing:", r.toXMLString());
r.setChildren(<only/>);
trace("setChildren:", r.toXMLString());

// Names.
var n:XML = <p:n xmlns:p="http://p" xmlns:q="http://q" q:at="1"><p:c/></p:n>;
trace("name:", n.name(), n.localName(), n.name().uri, n.@*[0].name());
trace("namespace:", n.namespace(), n.namespace("q"), n.namespace("none"), <t>x</t>.text()[0].namespace());
trace("inScope:", n.inScopeNamespaces().length, n.*[0].inScopeNamespaces().length, <u/>.inScopeNamespaces().length);
trace("declarations:", n.namespaceDeclarations().length, n.*[0].namespaceDeclarations().length);
n.setLocalName("renamed");
trace("setLocalName:", n.toXMLString());
n.setName(new QName("http://q", "other"));
trace("setName:", n.name(), n.localName());
try {
  n.setLocalName("1bad");
} catch (e:TypeError) {
  trace(e.errorID, e.message);
}
var plainNs:XML = <s/>;
plainNs.setNamespace(new Namespace("k", "http://k"));
trace("setNamespace:", plainNs.toXMLString());
plainNs.addNamespace(new Namespace("m", "http://m"));
plainNs.addNamespace("http://nothing");
trace("addNamespace:", plainNs.toXMLString());
plainNs.removeNamespace(new Namespace("m", "http://m"));
plainNs.removeNamespace(new Namespace("k", "http://k"));
trace("removeNamespace:", plainNs.toXMLString());

// Content, copies, parents.
var t:XML = <t><u>1</u></t>;
trace("content:", t.hasComplexContent(), t.hasSimpleContent(), t.u.hasSimpleContent());
trace("contains:", t.contains(t), t.contains(<t><u>1</u></t>), t.contains("x"));
trace("copy:", t.copy() == t, t.copy().parent(), t.u.parent() == t);
trace("length:", t.length(), XML.length, t.valueOf() === t);
trace("propertyIsEnumerable:", t.propertyIsEnumerable("0"), t.propertyIsEnumerable("1"));
trace("hasOwnProperty:", t.hasOwnProperty("u"), t.hasOwnProperty("v"), t.hasOwnProperty(0));
trace("elements:", t.elements().length(), t.elements("v").length());
trace("descendants:", <a><b><c/></b></a>.descendants().length(), <a><b><c/></b></a>.descendants("c").length());

var w:XML = <w>a</w>;
w.appendChild("b");
w.appendChild("c");
trace("before normalize:", w.children().length());
w.normalize();
trace("normalize:", w.children().length(), w);
var blank:XML = <blank><i/></blank>;
blank.appendChild(" ");
blank.normalize();
trace("normalize blank:", blank.children().length());

// Notifications.
var log:Array = [];
var watched:XML = <watched><a/></watched>;
watched.setNotification(function(current:*, type:String, target:*, value:*, detail:*):void {
  log.push(type);
});
watched.@k = "1";
watched.@k = "2";
watched.appendChild(<b/>);
delete watched.a;
watched.setName("renamed");
trace("notifications:", log.join(","), watched.notification() != null);
watched.setNotification(null);
trace("cleared:", watched.notification());
try {
  watched.setNotification("x");
} catch (e:ArgumentError) {
  trace(e.errorID, e.message);
}

// JSON and the prototype functions.
trace("json:", JSON.stringify(<a/>), JSON.stringify([<><a/></>]));
trace("proto toString:", "[" + XML.prototype.toString() + "]");
try {
  XML.prototype.appendChild.call("str", <a/>);
} catch (e:TypeError) {
  trace(e.errorID);
}
var protoNames:Array = [];
for (var key:String in XML.prototype) protoNames.push(key);
trace("proto enumerable:", protoNames.length);
