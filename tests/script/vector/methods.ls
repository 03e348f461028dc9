// The methods the vector classes share: join, indexOf, slice, splice, concat, the iteration methods,
// sort and reverse, over several element kinds.
function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    // Coercion messages name the value with its address: only the number is stable.
    trace(label, "threw", e.errorID, e.errorID == 1034 ? "" : e.message);
  }
}

var any:Vector.<*> = new <*>[null, undefined, 1];
trace("join", any.join(), any.join(null), "[" + new Vector.<int>().join() + "]");

var d:Vector.<Number> = new <Number>[1, NaN, -0, 4, 1];
trace("indexOf", d.indexOf(NaN), d.indexOf(0), d.indexOf(1), d.lastIndexOf(1), d.indexOf(1, -1), d.lastIndexOf(1, 0));
trace("indexOf from", d.indexOf(4, 10), d.lastIndexOf(4, -10));

var n:Vector.<int> = new <int>[0, 1, 2, 3, 4, 5];
trace("slice", n.slice(3, 1).length, n.slice(-2), n.slice(), n.slice(1, 3));
var cut:Vector.<int> = n.splice(1, 2, 10, 11, 12);
trace("splice", cut, n);
trace("splice to end", n.splice(1, 100), n);
var fixedInts:Vector.<int> = new Vector.<int>(2, true);
trace("splice grows fixed", fixedInts.splice(0, 0, 5, 6), fixedInts, fixedInts.length);

var a:Vector.<int> = new <int>[1, 2];
trace("concat", a.concat(new <int>[3], new <int>[4, 5]), a);
attempt("concat uint into int", function():* { return a.concat(new <uint>[1]); });
attempt("concat null", function():* { return a.concat(null); });
var s:Vector.<String> = new <String>["x"];
trace("concat converts", s.concat(new <*>[1, true]));

var evens:Vector.<int> = new <int>[1, 2, 3, 4].filter(function(x:int, i:int, v:*):Boolean { return x % 2 == 0; });
trace("filter", evens);
trace("filter needs true", new <int>[1, 2].filter(function(x:*, i:*, v:*):* { return 1; }).length);
trace("map", new <int>[1, 2, 3].map(function(x:int, i:int, v:*):* { return x * 2.5; }));
trace("map to int", new <int>[1].map(function(x:*, i:*, v:*):* { return "abc"; }));
trace("every some", n.every(function(x:int, i:int, v:*):Boolean { return x >= 0; }),
      n.some(function(x:int, i:int, v:*):Boolean { return x > 100; }));
var seen:Array = [];
new <String>["p", "q"].forEach(function(x:String, i:int, v:*):void { seen.push(i + x); });
trace("forEach", seen);

var unsorted:Vector.<int> = new <int>[3, 10, 1, 2];
trace("sort numeric", unsorted.sort(Array.NUMERIC) == unsorted, unsorted);
trace("sort compare", unsorted.sort(function(x:int, y:int):Number { return y - x; }));
trace("sort text", new <int>[3, 10, 1, 2].sort(0));
trace("reverse", new <String>["a", "b", "c"].reverse());
trace("insertAt removeAt", function():* {
  var v:Vector.<int> = new <int>[1, 2, 3];
  v.insertAt(100, 4);
  v.insertAt(-1, 9);
  var removed:int = v.removeAt(0);
  return removed + " " + v;
}());
attempt("removeAt on empty", function():* { return new Vector.<int>().removeAt(-1); });
trace("unshift", function():* { var v:Vector.<uint> = new <uint>[3]; return v.unshift(1, 2) + " " + v; }());

// The prototype functions: reached through untyped receivers, with their own argument rules.
var p:* = new <int>[5, 6];
trace("prototype join", p.join(), p.join(undefined), p.join(null), Vector.<int>.prototype.join.call(p, "+"));
trace("prototype indexOf", p.indexOf(6), p.lastIndexOf(5), p.indexOf("6"), p.lastIndexOf(6, undefined));
trace("prototype slice", p.slice(), p.slice(1), p.slice(undefined, 1));
trace("prototype map", p.map(function(x:*, i:*, v:*):* { return x + 1; }));
var fixedP:* = new Vector.<int>(1, true);
attempt("prototype push on fixed", function():* { return fixedP.push(1); });
trace("fixed unchanged", fixedP.length, fixedP[0]);
attempt("prototype function on an Array", function():* { return Vector.<int>.prototype.join.call([1, 2]); });
attempt("sort without argument", function():* { return p.sort(); });
trace("sort with index option", p.sort(Array.RETURNINDEXEDARRAY) === p, p);
attempt("splice with one argument", function():* { return p.splice(0); });
trace("prototype not enumerable", function():* { var n:int = 0; for (var k:* in Vector.<int>.prototype) n++; return n; }());
var objects:Vector.<Object> = new <Object>[1, "a"];
trace("Object vector", objects.indexOf("a"), objects.indexOf(undefined), Vector.<Object> === Vector.<*>);
trace("string indexOf", new <String>["a", null].indexOf(null), new <String>["a", null].indexOf(undefined));
