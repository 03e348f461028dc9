// Property names on a vector: index texts, numbers without an index, ordinary names, enumeration.
function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID, e.message);
  }
}

var v:Vector.<int> = new Vector.<int>();
for (var i:int = 0; i < 20; i++) v.push(i * 10);
var o:* = v;
trace("index texts", o["3"], o["0x10"], o["1e1"]);
// Numeric names without a valid index: the running content's compatibility flags have the
// index-error switch set, so they are range errors naming the text and the length.
attempt("fraction", function():* { return o["1.5"]; });
attempt("negative", function():* { return o["-1"]; });
attempt("too large", function():* { return o["4294967295"]; });
trace("in numeric names", "1.5" in o, "-1" in o);
attempt("word", function():* { return o.nothing; });
attempt("create", function():* { o.length2 = 1; return 1; });
trace("prototype push is a function", typeof o.push);
trace("in", 3 in o, 20 in o, "3" in o, "x" in o);

var small:Vector.<String> = new <String>["a", "b", "c"];
var names:Array = [];
for (var k:* in small) names.push(k, typeof k);
trace("for-in", names);
var values:Array = [];
for each (var e:* in small) values.push(e);
trace("for-each", values);
trace("delete", delete small[0], small);
