// JSON.parse: values, keys, escapes, the reviver and every syntax error.
trace(JSON.parse("007"), JSON.parse(" [1, 2.5e1, -0.5] ")[1], JSON.parse("true"), JSON.parse("null"));
trace(JSON.parse('"\\u0041\\n\\/\\"\\\\"') == "A\n/\"\\");
trace(JSON.parse('"\u00e9t\u00e9"'), JSON.parse('"\\ud83d\\ude00"').length);
var dup:Object = JSON.parse('{"a": 1, "a": 2}');
trace(dup.a);
var indexed:Object = JSON.parse('{"1": "one", "x": {"y": [true]}}');
trace(indexed[1], indexed.x.y[0]);
trace(JSON.stringify(JSON.parse('[[], {}, [[1]], ""]')));
// Member names met again in later objects, names alike but for a middle letter, index names beside a
// name with a leading zero, an escaped name and the empty name: each object gets its own members, in
// a short text and in a long one (which keeps the names it met).
var members:String = '{"axb": 1, "ayb": 2}, {"ayb": 3, "axb": 4}, {"7": 5, "07": 6, "axb": 7},' +
                     ' {"a\\u0078b": 8, "": 9, "7": 10}';
var alike:Array = JSON.parse("[" + members + "]") as Array;
trace(alike[0].axb, alike[0].ayb, alike[1].axb, alike[1].ayb, alike[2][7], alike[2]["07"], alike[2].axb,
      alike[3].axb, alike[3][""], alike[3][7], alike[3].ayb);
alike = JSON.parse('["' + new Array(2000).join("x") + '", ' + members + "]") as Array;
alike.shift();
trace(alike[0].axb, alike[0].ayb, alike[1].axb, alike[1].ayb, alike[2][7], alike[2]["07"], alike[2].axb,
      alike[3].axb, alike[3][""], alike[3][7], alike[3].ayb);

var errors:Array = ["", "  ", "-", ".5", "1.", "1e", "[1,]", "{\"a\":1,}", "'a'", "\"a\u0001\"", "\"\\x\"",
                    "\"\\u12g4\"", "\"open", "truex", "nul", "[1] 2", "{1:2}", "{\"a\" 1}", "[1 2]", "+1"];
var codes:Array = [];
for (var i:int = 0; i < errors.length; i++) {
  try {
    JSON.parse(errors[i]);
    codes.push("parsed " + errors[i]);
  } catch (e:SyntaxError) {
    codes.push(e.errorID);
  }
}
trace(codes.join(" "));
try {
  JSON.parse(null);
} catch (e:SyntaxError) {
  trace("null text", e.errorID);
}

// The reviver sees children before parents and the root last under the empty key; undefined deletes.
var order:Array = [];
var revived:Object = JSON.parse('[1, 2, {"a": 3}]', function(k:String, v:*):* {
  order.push(k);
  if (typeof v == "number") return v == 2 ? undefined : v * 10;
  return v;
});
trace(JSON.stringify(revived), order.join(","));

// Nesting deeper than the native stack allows is a stack overflow, not a crash.
var deep:String = "[";
for (var n:int = 0; n < 20; n++) deep += deep;
try {
  JSON.parse(deep);
} catch (e:Error) {
  trace("deep", e.errorID);
}

// Names with escapes, index names, the empty name and names after wide characters (their positions
// in the text are UTF-16 indexes); numbers after wide characters (the values Node.js reads).
var named:Object = JSON.parse('{"\u00e9t\u00e9": "\ud83d\ude00", "a\\u0062": 1, "0": "zero", "007": 7, "": -0, ' +
                              '"n": [1e400, 0.1e-2, -12.5E+1], "k\\"q": "x\\ty", "\u4e2d": {"b": "\u00e9\\n"}}');
trace(named["\u00e9t\u00e9"].length, named.ab, named[0], named["007"], 1 / named[""], named.n.join(" "), named['k"q'],
      named["\u4e2d"].b.length, named["\u4e2d"].b.charCodeAt(0));
