// lsc:no-strict: this test stores values of other types into typed slots on purpose, to see what each slot refuses or converts.
// Declared slots read and written by index in their own storage: int, uint, Number, Boolean,
// String, Object, Namespace and class-typed slots given null, undefined and values of other types
// (an object of another class refused by a class-typed slot); reads and writes
// through a null reference; a subclass's slots after its base's.
// The interpreter's output is the reference for both modes.

class Base {
  public var count:int = 7;
  public var total:Number = 1.5;
  public var flag:Boolean = true;
  public var size:uint = 3;
  public var name:String = "base";
  public var link:Base;
  public var any:*;
  public var obj:Object;
  public var space:Namespace;
}

class Derived extends Base {
  public var extra:Number = -2;
  public var level:int;
}

function show(label:String, o:Base):void {
  trace(label, o.count, o.total, o.flag, o.size, o.name, o.link == null ? "no link" : "link", o.any, o.obj, o.space);
}

function assignNulls(o:Base):void {
  var nothing:* = null;
  var missing:* = undefined;
  o.count = nothing;
  o.total = nothing;
  o.flag = nothing;
  o.size = nothing;
  o.name = nothing;
  o.link = nothing;
  o.any = nothing;
  o.obj = nothing;
  o.space = nothing;
  show("null:", o);
  o.count = missing;
  o.total = missing;
  o.flag = missing;
  o.size = missing;
  o.name = missing;
  o.link = missing;
  o.any = missing;
  o.obj = missing;
  o.space = missing;
  show("undefined:", o);
}

function assignOthers(o:Base):void {
  var text:* = "12.75";
  o.count = text;
  o.total = text;
  o.flag = text;
  o.size = text;
  o.name = 42;
  o.link = o;
  o.any = text;
  o.obj = text;
  o.space = new Namespace("urn:slots");
  show("strings:", o);
  o.name = o;
  var other:* = new Object();
  try {
    o.link = other;
  } catch (e:TypeError) {
    trace("another class:", e.errorID, o.link == o, o.name);
  }
  try {
    o.space = text;
  } catch (e:TypeError) {
    trace("not a namespace:", e.errorID, o.space);
  }
  var big:Number = 4294967296 + 9;
  o.count = big;
  o.size = -1;
  o.total = o.count + o.size;
  o.flag = 0;
  show("wrapped:", o);
  var n:Number = NaN;
  o.count = n;
  o.flag = n;
  o.total = -0;
  trace("NaN and -0:", o.count, o.flag, 1 / o.total);
}

function loop(o:Base):Number {
  var sum:Number = 0;
  for (var i:int = 0; i < 1000; i++) {
    o.count = i;
    o.total = o.count / 2;
    sum += o.total + o.count;
  }
  return sum;
}

function throughNull(o:Base):void {
  try {
    trace(o.count);
  } catch (e:TypeError) {
    trace("read:", e.errorID);
  }
  try {
    o.total = 1;
  } catch (e:TypeError) {
    trace("write:", e.errorID);
  }
}

var base:Base = new Base();
show("initial:", base);
assignNulls(base);
assignOthers(base);
trace("loop:", loop(base), base.count, base.total);
var derived:Derived = new Derived();
show("derived:", derived);
derived.extra = derived.extra * derived.count;
derived.level = derived.level - 1;
trace("derived own:", derived.extra, derived.level);
trace("derived loop:", loop(derived));
throughNull(null);
var undefinedBase:Base = undefined;
throughNull(undefinedBase);
