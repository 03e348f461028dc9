// Dynamic objects and object literals; sealed class instances refuse new properties.
var o:Object = {a: 1, b: "two"};
o.c = 3;
o["d"] = o.a + o.c;
trace(o.a, o.b, o.c, o.d, o.missing);
delete o.a;
trace(o.a, "b" in o, "a" in o);
dynamic class Bag {
  public var fixed:int = 1;
}
var bag:Bag = new Bag();
bag.extra = "x";
trace(bag.fixed, bag.extra);
class Sealed {
  public var x:int;
}
var s:Object = new Sealed();
try {
  s.y = 1;
} catch (e:ReferenceError) {
  trace("caught", e.errorID);
}
