// The typed-vector syntax the compiler translates, end to end: Vector.<T> types nested to any depth,
// vector literals (with a trailing comma and empty), type application to a class value and the
// conversion call.
var a:Vector.<Vector.<int>> = new <Vector.<int>>[new <int>[1, 2], new <int>[]];
var b:Vector.<*> = new <*>[1, "x", null];
var c:Vector.<int> = new <int>[1, 2, ];
var d:Vector.<Vector.<Vector.<String>>> = new Vector.<Vector.<Vector.<String>>>();
d.push(new <Vector.<String>>[new <String>["deep"]]);
trace(a.length, a[0], a[1].length, b, c.length, d[0][0][0]);
var T:Class = Vector.<Number>;
var e:* = new T(2);
trace(e, e is Vector.<Number>, Vector.<int>(["3", 4.5]));
function f(v:Vector.<uint>):uint { var s:uint = 0; for each (var x:uint in v) s += x; return s; }
trace(f(new <uint>[1, 2, 3]));
