// JSON.stringify: value kinds, indentation, replacers, toJSON and the errors.
trace(JSON.stringify(null), JSON.stringify(true), JSON.stringify(1.5), JSON.stringify(42));
trace(JSON.stringify("q\"b\\s/\u0001\t\u001f\u00e9"));
trace(JSON.stringify([1, "x", null, undefined, function():void {}, NaN, Infinity, -Infinity]));
trace(JSON.stringify(function():void {}));
trace(JSON.stringify(undefined));
trace(JSON.stringify({k: undefined, f: function():void {}}));
trace(JSON.stringify([[], {}], null, 2));
trace(JSON.stringify({a: [1, {}]}, null, "\t"));
trace(JSON.stringify([1], null, 20));
trace(JSON.stringify([1], null, "abcdefghijkl"));
trace(JSON.stringify([1, [2]], null, true));
trace(JSON.stringify([1, [2]], null, -3));

// A replacer function sees the holder as this, then every key and value.
trace(JSON.stringify([1, 2, 3], function(k:String, v:*):* { return typeof v == "number" ? v * 2 : v; }));
// A replacer array: each name once, numbers as text, other values ignored.
trace(JSON.stringify({a: 1, b: 2, c: 3, "7": 4}, ["b", "b", 7, true, {}]));

// toJSON gets the key text.
var t:Object = {toJSON: function(k:String):* { return "key:" + k; }};
trace(JSON.stringify([t, t]), JSON.stringify({p: t}));

// The same object twice is not a cycle; an object inside itself is.
var shared:Object = {};
trace(JSON.stringify([shared, [shared]]));
var cyclic:Object = {};
cyclic.self = [cyclic];
try {
  JSON.stringify(cyclic);
} catch (e:TypeError) {
  trace(e.errorID, e.message);
}
try {
  JSON.stringify(1, 5);
} catch (e:TypeError) {
  trace(e.errorID);
}
// An exception thrown by toJSON or a replacer leaves stringify unchanged.
var bad:Object = {toJSON: function(k:String):* { throw new Error("boom"); }};
try {
  JSON.stringify([1, bad]);
} catch (e:Error) {
  trace(e.message);
}
try {
  JSON.stringify([1], function(k:String, v:*):* { throw "thrown " + k; });
} catch (e:*) {
  trace(e);
}
try {
  new JSON();
} catch (e:ArgumentError) {
  trace(e.errorID);
}
