// lsc:no-strict: this test stores values of other types into typed vectors, to see the conversions on store.
// The four element kinds: construction, defaults, conversions on store, reads, fixed length and the
// index errors with their numbers and texts.
function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID, e.message);
  }
}

var ints:Vector.<int> = new Vector.<int>(3, true);
trace("int fixed", ints.length, ints.fixed, ints[0], ints[1], ints[2]);
ints[1] = 7.9;
ints[2] = -1;
trace("int stored", ints.join(","), ints[1] + 1);
attempt("int write at length of fixed", function():* { ints[3] = 1; return ints.length; });
attempt("int push on fixed", function():* { return ints.push(); });
attempt("int length on fixed", function():* { ints.length = 3; return ints.length; });
attempt("int pop on fixed", function():* { return ints.pop(); });
ints.fixed = false;
ints[3] = 4294967297;
trace("int after unfix", ints, ints.length);
attempt("int write past length", function():* { ints[5] = 1; return ints.length; });
attempt("int read past length", function():* { return ints[4]; });

var uints:Vector.<uint> = new Vector.<uint>();
uints.push(-1, 3.7, "12", true);
trace("uint", uints, uints.length, uints[0] == 4294967295);
trace("uint pop shift", uints.pop(), uints.shift(), uints);
trace("empty uint pop", new Vector.<uint>().pop());

var doubles:Vector.<Number> = new Vector.<Number>(2);
trace("double defaults", doubles[0], doubles[1]);
doubles[0] = 1.5;
doubles[1] = "x";
doubles.push(null, undefined, 1 / 0);
trace("double stored", doubles);
trace("empty double pop", new Vector.<Number>().pop());

var any:Vector.<*> = new Vector.<*>();
any.push(undefined, null, 1, "s", true);
trace("any", any.length, any[0], any[1], any[2], any[3], any[4]);
trace("any join", any.join("|"), new <*>[null, undefined, 1, 2.5].toLocaleString());
trace("empty any pop", new Vector.<*>().pop());

var strings:Vector.<String> = new Vector.<String>(2);
trace("string defaults", strings[0], strings[1]);
strings[0] = 5;
strings.push(undefined);
trace("string stored", strings[0] is String, strings[0], strings[2]);

var shapes:Vector.<Error> = new Vector.<Error>();
shapes.push(new RangeError("r"), null);
attempt("class element from a string", function():* { var o:* = shapes; o.push("text"); return o.length; });
trace("class elements", shapes.length, shapes[0] is RangeError, shapes[1]);
trace("growth by length", function():* { var v:Vector.<int> = new Vector.<int>(); v.length = 4; v[3] = 9; v.length = 2; v.length = 4; return v; }());
