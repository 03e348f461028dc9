// Parse errors and their ids, and the conversion errors of XML and XMLList.

function tryParse(text:String):void {
  try {
    var x:XML = new XML(text);
    trace("ok:", x.toXMLString());
  } catch (e:Error) {
    trace(text, "->", e.errorID, e.message);
  }
}

tryParse("<a>");
tryParse("<a></b>");
tryParse("<a><b></a>");
tryParse("<a/><b/>");
tryParse("<a x='1' x='2'/>");
tryParse("<p:a/>");
tryParse("<a><![CDATA[x</a>");
tryParse("<a><!-- x</a>");
tryParse("<a x='1/>");
tryParse("<a><?pi </a>");
tryParse("<?xml version='1.0'");
tryParse("<!DOCTYPE a");
tryParse("<:a/>");
tryParse("text only");
tryParse("");

try {
  XML(undefined).toXMLString();
  trace("undefined ok");
} catch (e:Error) {
  trace(e.errorID);
}
try {
  var u:* = undefined;
  u.@a;
} catch (e:TypeError) {
  trace(e.errorID);
}
try {
  new XMLList("<a>");
} catch (e:TypeError) {
  trace(e.errorID, e.message);
}

// A node cannot become its own descendant; the refused insertion changes nothing.
var outer:XML = <outer><inner/></outer>;
try {
  outer.inner.appendChild(outer);
} catch (e:TypeError) {
  trace(e.errorID, e.message, outer.toXMLString());
}
try {
  outer.appendChild(outer);
} catch (e:TypeError) {
  trace(e.errorID, outer.children().length());
}
try {
  outer.inner.prependChild(outer);
} catch (e:TypeError) {
  trace(e.errorID, outer.inner.children().length());
}

// Deep trees: descendants and copies of a nested document.
var text:String = "";
for (var i:int = 0; i < 2000; ++i) text += "<n>";
for (i = 0; i < 2000; ++i) text += "</n>";
var deep:XML = new XML(text);
trace("deep:", deep..n.length(), deep.copy()..n.length());
