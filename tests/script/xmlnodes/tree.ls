// The E4X node tree under the XML methods: child insertion and replacement, namespace declarations
// and attribute namespaces of a tag, in-scope namespaces, deep equality, node kinds and copies.
function attempt(label:String, f:Function):void {
  try { trace(label, f()); } catch (e:Error) { trace(label, "threw", e.errorID, e.message); }
}
var x:XML = <r><a/><b/></r>;
attempt("insert empty list", function():* { x.insertChildAfter(x.a[0], new XMLList()); return x.children().length(); });
attempt("insert list of three", function():* { x.insertChildAfter(x.a[0], <><c/><d/><e/></>); return x.toXMLString().split("\n").join(""); });
attempt("replace past end", function():* { var y:XML = <r><a/></r>; y.replace(5, <z/>); return y.toXMLString().split("\n").join(""); });
attempt("replace with number", function():* { var y:XML = <r><a/><b/></r>; y.replace(0, 42); return y.toXMLString().split("\n").join("") + " " + y.children()[0].nodeKind(); });
attempt("replace with attribute", function():* { var y:XML = <r k="v"><a/></r>; y.replace(0, y.@k); return y.toXMLString().split("\n").join(""); });
attempt("namespaces of a tag", function():* { var y:XML = <t xmlns="urn:d" xmlns:a="urn:a" a:x="1" y="2"/>; return y.namespaceDeclarations().length + " " + y.attributes().length() + " " + y.@y.name().uri.length + " " + y.@*[0].name().uri; });
attempt("xml:lang", function():* { var y:XML = <t xml:lang="en"/>; return y.@*[0].name().uri; });
attempt("undeclared prefix", function():* { return <t b:z="1"/>; });
attempt("in-scope namespaces", function():* { var y:XML = <g xmlns:p="urn:g"><m xmlns:p="urn:m"><c/></m></g>; var ns:Array = y.m.c[0].inScopeNamespaces(); var out:Array = []; for each (var n:Namespace in ns) out.push(n.prefix + "=" + n.uri); return out.join(","); });
attempt("deepEquals attribute order", function():* { return <a x="1" y="2"/> == <a y="2" x="1"/>; });
attempt("CDATA kind", function():* { var y:XML = <r><![CDATA[c]]></r>; return y.children()[0].nodeKind(); });
attempt("attribute childIndex", function():* { var y:XML = <r k="v"/>; return y.@k.childIndex(); });
XML.ignoreComments = true;
attempt("copy drops comments", function():* { XML.ignoreComments = false; var y:XML = <r><!--c--><a/></r>; XML.ignoreComments = true; return y.copy().children().length() + " " + y.children().length(); });
attempt("setChildren numChildren", function():* { var y:XML = <r/>; y.appendChild(<a/>); var one:int = y.children().length(); y.appendChild(<b/>); return one + " " + y.children().length() + " " + y.children()[1].name(); });
