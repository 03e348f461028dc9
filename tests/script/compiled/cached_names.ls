// Untyped property access, calls and global lookups go through the block's name caches: one access
// site remembers the binding of the last receiver class it saw. These sites see many classes in turn
// (slots at other places, getters, dynamic objects, primitives), so a stale answer would show.

package {
  public function helper():String { return "global helper"; }
}

class Base {
  public var x:int = 1;
  public var label:String = "base";
  public function describe():String { return "Base " + x; }
}
class Derived extends Base {
  public var before:Number = 0.5;
  public var y:Number = 2.5;
  override public function describe():String { return "Derived " + x + "/" + y; }
}
class Other {
  public var y:int = 7;
  public var x:Number = 4.25;
  public function describe():String { return "Other " + x; }
}
class Computed {
  private var stored:int = 3;
  public function get x():int { return stored * 10; }
  public function set x(value:int):void { stored = value; }
  public function get readOnly():String { return "fixed"; }
  public const constant:int = 99;
  public var describe:Function = function():String { return "Computed via slot"; };
}
dynamic class Bag {
  public var x:String = "bag";
}

// ---- Reads: one site, receivers of every kind in turn -----------------------------------------------------
function readX(o:*):* { return o.x; }
function readLength(o:*):* { return o.length; }
var receivers:Array = [new Base(), new Derived(), new Other(), new Computed(), new Bag(), {x: "plain"}, new Base()];
var read:Array = [];
for (var round:int = 0; round < 2; round++) {
  for (var i:int = 0; i < receivers.length; i++) read.push(readX(receivers[i]));
}
trace("reads:", read.join(","));
trace("lengths:", readLength("four"), readLength([1, 2, 3]), readLength({length: -1}), readLength(new Bag()));
try {
  readLength(new Base());
} catch (e:ReferenceError) {
  trace("sealed read", e.errorID);
}
for each (var missing:* in [null, undefined]) {
  try {
    readX(missing);
  } catch (e:TypeError) {
    trace("read of", missing, e.errorID);
  }
}

// ---- Writes: typed slots convert, constants and getters refuse, sealed classes refuse new names --------------
function writeX(o:*, value:*):* {
  o.x = value;
  return o.x;
}
trace("writes:", writeX(new Base(), "12"), writeX(new Derived(), 3.9), writeX(new Other(), "2.5"),
      writeX(new Computed(), 5), writeX(new Bag(), 8), writeX({}, undefined), writeX(new Base(), null));
function writeLabel(o:*, value:*):* {
  o.label = value;
  return o.label;
}
trace("string slot:", writeLabel(new Base(), null), writeLabel(new Derived(), 42), writeLabel({}, "dyn"));
function tryWrite(o:*, name:String, value:*):void {
  try {
    o[name] = value;
    trace("wrote", name, o[name]);
  } catch (e:ReferenceError) {
    trace("refused", name, e.errorID);
  }
}
function writeConstant(o:*):void {
  try {
    o.constant = 1;
  } catch (e:ReferenceError) {
    trace("refused constant", e.errorID);
  }
}
function writeReadOnly(o:*):void {
  try {
    o.readOnly = "x";
  } catch (e:ReferenceError) {
    trace("refused getter-only", e.errorID);
  }
}
function writeUnknown(o:*):void {
  try {
    o.unknown = 1;
    trace("wrote unknown", o.unknown);
  } catch (e:ReferenceError) {
    trace("refused unknown", e.errorID);
  }
}
writeConstant(new Computed());
writeReadOnly(new Computed());
writeUnknown(new Base());
writeUnknown(new Bag());
writeUnknown(new Base());
tryWrite("text", "length", 1);
for each (var nothing:* in [null, undefined]) {
  try {
    writeX(nothing, 1);
  } catch (e:TypeError) {
    trace("write to", nothing, e.errorID);
  }
}

// ---- Calls: methods, overrides, function-valued slots, dynamic functions, primitives ------------------------
function callDescribe(o:*):* { return o.describe(); }
var called:Array = [];
for (var again:int = 0; again < 2; again++) {
  called.push(callDescribe(new Base()), callDescribe(new Derived()), callDescribe(new Other()),
              callDescribe(new Computed()), callDescribe({describe: function():String { return "literal"; }}));
}
trace("calls:", called.join(" | "));
function callUpper(o:*):* { return o.toUpperCase(); }
trace("primitive call:", callUpper("abc"), callUpper(new String("def")));
for each (var bad:* in [new Bag(), null]) {
  try {
    callDescribe(bad);
  } catch (e:TypeError) {
    trace("call failed", e.errorID);
  }
}

// ---- Methods read as values: closures that keep their receiver, overrides, XML children by a method's name ----
function readDescribe(o:*):* { return o.describe; }
var described:Array = [];
for (var pass:int = 0; pass < 2; pass++) {
  for each (var holder:* in [new Base(), new Derived(), new Other(), new Computed(), new Bag(), new Derived()]) {
    var value:* = readDescribe(holder);
    described.push(value is Function ? value() : String(value));
  }
}
trace("method values:", described.join(" | "));
var kept:Base = new Derived();
var first:Function = readDescribe(kept);
kept.x = 40;
trace("closure keeps its receiver:", first(), first === readDescribe(kept), first == readDescribe(kept),
      readDescribe(kept) == readDescribe(new Derived()));
function readName(o:*):* { return o.name; }
var tree:XML = <tree><name>child</name></tree>;
trace("XML child by a method's name:", readName(tree), readName(tree.children()).length(),
      typeof readName(new XML("<empty/>")), readName(<a><name>one</name><name>two</name></a>).length());

// ---- new through a name: classes in slots, from getters and dynamic properties; refusals ---------------------
class Maker {
  public var made:Class = Base;
  public function get fromGetter():Class { return Other; }
  public function method():void {}
  public var number:int = 3;
}
var maker:* = new Maker();
var dynamicMaker:Object = {made: Derived};
var built:Array = [];
for (var times:int = 0; times < 2; times++) {
  built.push(new maker.made().describe(), new maker.fromGetter().describe(), new dynamicMaker.made().describe(),
             new Base().describe());
}
trace("constructed:", built.join(" | "));
function constructMethod(o:*):void { new o.method(); }
function constructNumber(o:*):void { new o.number(); }
function constructMade(o:*):* { return new o.made(); }
for each (var refused:Function in [constructMethod, constructNumber, constructMade]) {
  for each (var target:* in [maker, null]) {
    try {
      refused(target);
      trace("constructed from", target);
    } catch (e:TypeError) {
      trace("refused new", e.errorID);
    }
  }
}

// ---- Global lookups: cached script definitions, shadowed by `with` and by locals ------------------------------
function callsHelper():String { return helper(); }
var shadow:Object = {helper: function():String { return "with helper"; }};
function callsHelperWith():String {
  with (shadow) {
    return helper();
  }
}
function callsHelperLocal():String {
  var helper:Function = function():String { return "local helper"; };
  return helper();
}
trace("globals:", callsHelper(), callsHelperWith(), callsHelper(), callsHelperLocal(), callsHelper());
var counter:int = 0;
function bump():int { return ++counter; }
for (var n:int = 0; n < 5; n++) bump();
trace("global var:", counter);
