// The XML methods on lists: a list of one item forwards each of them to that item; a list of any
// other length raises #1086 naming the method. The methods every list has of its own (comments,
// processingInstructions, text, elements, toJSON, valueOf) work on any length.

function flat(x:*):String {
  XML.prettyPrinting = false;
  var s:String = x.toXMLString();
  XML.prettyPrinting = true;
  return s;
}

var forwarded:Array = [
  ["addNamespace", function(l:XMLList):* { return l.addNamespace(new Namespace("p", "u")); }],
  ["appendChild", function(l:XMLList):* { return l.appendChild(<z/>); }],
  ["childIndex", function(l:XMLList):* { return l.childIndex(); }],
  ["inScopeNamespaces", function(l:XMLList):* { return l.inScopeNamespaces().length; }],
  ["insertChildAfter", function(l:XMLList):* { return l.insertChildAfter(null, <first/>); }],
  ["insertChildBefore", function(l:XMLList):* { return l.insertChildBefore(null, <last/>); }],
  ["localName", function(l:XMLList):* { return l.localName(); }],
  ["name", function(l:XMLList):* { return l.name(); }],
  ["namespace", function(l:XMLList):* { return l.namespace(); }],
  ["namespaceDeclarations", function(l:XMLList):* { return l.namespaceDeclarations().length; }],
  ["nodeKind", function(l:XMLList):* { return l.nodeKind(); }],
  ["prependChild", function(l:XMLList):* { return l.prependChild(<p/>); }],
  ["removeNamespace", function(l:XMLList):* { return l.removeNamespace(new Namespace("p", "u")); }],
  ["replace", function(l:XMLList):* { return l.replace(0, <r0/>); }],
  ["setChildren", function(l:XMLList):* { return l.setChildren(<only/>); }],
  ["setLocalName", function(l:XMLList):* { return l.setLocalName("renamed"); }],
  ["setName", function(l:XMLList):* { return l.setName("named"); }],
  ["setNamespace", function(l:XMLList):* { return l.setNamespace(new Namespace("q", "v")); }]
];

for each (var entry:Array in forwarded) {
  var one:XML = <root><item><child/></item></root>;
  var result:String;
  try {
    var value:* = entry[1](one.item);
    result = value is XML || value is XMLList ? flat(value) : String(value);
  } catch (e:Error) {
    result = "error " + e.errorID;
  }
  trace(entry[0] + ": " + result + " -> " + flat(one));
  var two:XML = <root><item/><item/></root>;
  var none:XML = <root/>;
  var errors:Array = [];
  for each (var list:XMLList in [two.item, none.item]) {
    try {
      entry[1](list);
      errors.push("none");
    } catch (e:TypeError) {
      errors.push(e.errorID + " " + e.message);
    }
  }
  trace("  " + errors.join(" | "));
}

// Methods of any list.
XML.ignoreComments = false;
XML.ignoreProcessingInstructions = false;
var doc:XML = new XML("<r><a>1<!--c1--><?p1 d?></a><a>2<!--c2--><b/></a><s>3</s></r>");
XML.ignoreComments = true;
XML.ignoreProcessingInstructions = true;
trace("comments:", doc.a.comments().length(), flat(doc.a.comments()));
trace("processingInstructions:", doc.a.processingInstructions().length(), doc.a.processingInstructions("p1").length(),
      doc.a.processingInstructions("zz").length());
trace("text:", doc.*.text().length(), doc.*.text());
trace("elements:", doc.a.elements().length(), doc.a.elements("b").length());
trace("children:", doc.a.children().length(), doc.a.child("b").length());
trace("attributes:", <l><i x="1" y="2"/><i x="3"/></l>.i.attributes().length());
trace("toJSON:", doc.a.toJSON("k"), (<a/>).toJSON(""));
var items:XMLList = doc.a;
trace("valueOf:", items.valueOf() === items, doc.valueOf() === doc);
trace("length:", doc.a.length(), doc.zz.length(), doc.*.length());
