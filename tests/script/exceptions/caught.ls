// Throwing and catching: typed catch clauses in order, finally, values of any type, nested tries,
// rethrow, and the errors the VM raises.
function risky(kind:int):String {
  if (kind == 1) throw new TypeError("bad type");
  if (kind == 2) throw new RangeError("out of range");
  if (kind == 3) throw "a string";
  if (kind == 4) throw 42;
  return "fine";
}
for (var k:int = 0; k <= 4; k++) {
  try {
    trace(risky(k));
  } catch (e:TypeError) {
    trace("TypeError:", e.message);
  } catch (e:RangeError) {
    trace("RangeError:", e.message);
  } catch (e:String) {
    trace("string:", e);
  } catch (e:*) {
    trace("other:", e);
  } finally {
    trace("finally", k);
  }
}

function rethrows():void {
  try {
    throw new Error("inner");
  } catch (e:Error) {
    trace("first catch:", e.message);
    throw e;
  }
}
try {
  rethrows();
} catch (e:Error) {
  trace("second catch:", e.message);
}

function depth(n:int):int {
  try {
    if (n == 0) throw new Error("bottom");
    return depth(n - 1) + 1;
  } finally {
    trace("unwind", n);
  }
  return -1;
}
try {
  depth(2);
} catch (e:Error) {
  trace("caught", e.message);
}

var o:Object = null;
try {
  o.x = 1;
} catch (e:TypeError) {
  trace("null access", e.errorID);
}
try {
  var f:* = 5;
  f();
} catch (e:TypeError) {
  trace("not a function", e.errorID);
}
try {
  var sealed:Object = new Error();
  trace(sealed.noSuchProperty);
} catch (e:ReferenceError) {
  trace("missing property", e.errorID);
}
var after:int = 0;
try {
  after = 1;
} finally {
  after += 10;
}
trace("after", after);

// The handler is chosen by the instruction that threw, however many instructions that cannot throw
// ran since the last one that could, on either side of a try's bounds.
function bounds(o:Object, inside:Boolean):String {
  var n:int = o.length;
  try {
    var a:int = 1;
    var b:int = 2;
    a = b;
    if (inside) n = o.missing.x;
    b = a;
  } catch (e:TypeError) {
    return "caught inside " + e.errorID;
  }
  var c:int = n;
  return String(o.missing.x) + c;
}
for each (var inside:Boolean in [true, false]) {
  try {
    trace(bounds({length: 3}, inside));
  } catch (e:TypeError) {
    trace("caught outside", e.errorID);
  }
}
// A try range whose last instruction is a one-byte thrower; a method with handlers called by name
// from another method's loop (it runs through its invoker) that still catches its own errors and
// lets others go; a range that ends with its returnvoid, and a throw from the handler right after it,
// which the handler does not take again.
function throwsLast(v:*):String {
  try {
    throw v;
  } catch (e:*) {
    return "caught " + e;
  }
  return "not caught";
}
trace(throwsLast(1), throwsLast("x"));
class Guarded {
  public var out:String;
  public function read(o:Object):String {
    try {
      return String(o.missing.x);
    } catch (e:TypeError) {
      return "guarded " + e.errorID;
    }
    return "";
  }
  public function readAll(list:Array):String {
    out = "";
    for (var i:int = 0; i < list.length; i++) out += read(list[i]) + ";";
    return out;
  }
}
trace(new Guarded().readAll([{}, {missing: {x: 2}}, {}]));
var partly:Guarded = new Guarded();
try {
  trace(partly.readAll([null, 5, {}]));
} catch (e:ReferenceError) {
  trace(partly.out, "then not guarded", e.errorID);
}
function voidAtEdge(o:Object, early:Boolean):void {
  try {
    if (!early) throw new TypeError("inside");
    return;
  } catch (e:TypeError) {
    trace("caught", e.message);
    trace(o.missing.x);
  }
}
voidAtEdge(null, true);
try {
  voidAtEdge(null, false);
} catch (e:TypeError) {
  trace("after the range", e.errorID);
}
