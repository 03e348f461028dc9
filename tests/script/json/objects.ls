// JSON.stringify of class instances, vectors and other objects; the reviver's holder and deep
// nesting on both sides.
package shapes {
  public class Point {
    public var x:Number = 1;
    [Transient] public var cache:Object = {hidden: true};
    public const kind:String = "point";
    private var secret:int = 7;
    public function get length():Number { return 5; }
    public function set sink(v:*):void {}
    public static var count:int = 3;
  }
}
package shapes {
  public dynamic class Tagged extends Point {
    public var tag:String = "t";
  }
}
package shapes {
  public class Both {
    public function toJSON(k:String):* { return "public " + k; }
    LS3 function toJSON(k:String):* { return "LS3 " + k; }
  }
}
import shapes.Point;
import shapes.Tagged;
import shapes.Both;

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID, e.message);
  }
}

// Declared properties: variables and constants, then readable accessors; not the transient, private,
// static or write-only ones. Only the set of names is fixed, not their order.
function members(text:String):String {
  var o:Object = JSON.parse(text);
  var names:Array = [];
  for (var k:String in o) names.push(k + "=" + JSON.stringify(o[k]));
  names.sort();
  return names.join(" ");
}
trace("class instance", members(JSON.stringify(new Point())));
var tagged:Tagged = new Tagged();
tagged.extra = [1];
trace("subclass with dynamic", members(JSON.stringify(tagged)));
// Declared properties are written before dynamic ones.
var text:String = JSON.stringify(tagged);
trace("declared first", text.indexOf('"extra"') > text.indexOf('"tag"'), text.indexOf('"extra"') > text.indexOf('"x"'));
trace("property list reads declared", JSON.stringify(new Point(), ["kind", "cache", "x"]));
// A listed name that a sealed object lacks fails the plain property read, which is passed on.
attempt("property list with a missing name", function():* { return JSON.stringify(new Point(), ["x", "secret"]); });

// Vectors are written as arrays; their elements follow the element rules.
trace("vectors", JSON.stringify(new <int>[1, -2]), JSON.stringify(new <Number>[0.5, NaN]),
      JSON.stringify(new <String>["a", null]), JSON.stringify(new <*>[undefined, {}]),
      JSON.stringify({v: new Vector.<Vector.<uint>>()}, null, 1));
trace("builtin class instance", members(JSON.stringify(new RegExp("a", "g"))));

// A dynamic index name is written with its decimal text.
var indexed:Object = {};
indexed[2] = "two";
trace("index names", JSON.stringify(indexed), JSON.stringify([, 1]));

// toJSON in the LS3 namespace wins over a public one; toJSON sees the key.
trace("LS3 toJSON", JSON.stringify({k: new Both()}), JSON.stringify([new Both()]));
// toJSON is looked for on each value itself: on every object of a class, on one object of a class
// whose others have none, and on a prototype, where a replacer adds one on the way that applies to
// the values after it.
trace("each instance", JSON.stringify([new Both(), {}, new Both()]));
trace("own toJSON", JSON.stringify([{}, {toJSON: function(k:*):* { return "own " + k; }}, {}]));
trace("toJSON added on the way", JSON.stringify([{}, {b: 2}, [3]], function(k:String, v:*):* {
  if (k == "0") Object.prototype.toJSON = function(k:*):* { return "late " + k; };
  return v;
}));
delete Object.prototype.toJSON;
trace("toJSON removed", JSON.stringify([{}, [3]]));
// The same for plain values: a toJSON that an earlier value's toJSON puts on String.prototype applies
// to the strings after it, and to no number.
trace("toJSON added to strings", JSON.stringify(["a", {toJSON: function(k:*):* {
  String.prototype.toJSON = function(k:*):* { return "late " + k; };
  return 1;
}}, "b", 2, {c: "d"}]));
delete String.prototype.toJSON;
trace("toJSON removed from strings", JSON.stringify(["a", {c: "d"}]));

// The reviver is called with the holder as this; returning undefined at the root gives undefined.
var holders:Array = [];
JSON.parse('{"a": [10]}', function(k:String, v:*):* {
  holders.push(k + ":" + (this is Array ? "array" : typeof this));
  return v;
});
trace("reviver holders", holders);
trace("reviver root undefined", JSON.parse("[1]", function(k:String, v:*):* { return k == "" ? undefined : v; }));
trace("reviver replaces", JSON.stringify(JSON.parse('{"a": {"b": 1}}', function(k:String, v:*):* {
  return k == "b" ? "B" : v;
})));

// Deep nesting: stringify reports the stack overflow as parse does.
var deep:Array = [];
var cursor:Array = deep;
for (var i:int = 0; i < 200000; i++) {
  var next:Array = [];
  cursor.push(next);
  cursor = next;
}
attempt("deep stringify", function():* { return JSON.stringify(deep).length; });
attempt("shallow after deep", function():* { return JSON.stringify([[1]]); });
// A getter that throws is passed on unchanged.
var thrower:Object = {};
thrower.toJSON = function(k:*):* { throw new RangeError("from toJSON " + k); };
attempt("toJSON throws", function():* { return JSON.stringify({key: thrower}); });
// Cycles through arrays and objects, and through a replacer's result.
var ring:Array = [];
ring.push({back: ring});
attempt("ring", function():* { return JSON.stringify(ring); });
attempt("replacer cycle", function():* {
  var loop:Object = {};
  loop.self = [loop];
  return JSON.stringify(1, function(k:String, v:*):* { return k == "" ? loop : v; });
});
// undefined is coerced to null on the way in: the text null, not a missing value.
trace("undefined value", JSON.stringify(undefined) === "null", JSON.stringify(function():void {}) === null);
attempt("replacer of another kind", function():* { return JSON.stringify(1, "a"); });
attempt("replacer object", function():* { return JSON.stringify(1, {}); });
attempt("parse undefined", function():* { return JSON.parse(undefined); });
