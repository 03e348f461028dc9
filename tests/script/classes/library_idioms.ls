// The idioms the script libraries lean on, in one program: Dictionaries keyed by objects and by text,
// methods read as values (the same function each time, keeping their receiver), a subclass that
// overrides only the setter of an accessor, private fields of one name in a class and its base,
// defaults and rest parameters (a default leaves the function's length alone), for each over
// vectors, int and uint stores that wrap, `as` of a missing entry, and statics that read an earlier
// class's statics.
import lumio.utils.Dictionary;

class Base {
  private var secret:String = "base";
  protected var _size:int;

  public function get size():int { return _size; }
  public function set size(value:int):void { _size = value; }
  public function baseSecret():String { return secret; }
}

class Derived extends Base {
  private var secret:String = "derived";

  override public function set size(value:int):void { _size = value * 2; }
  public function derivedSecret():String { return secret; }
}

class Counter {
  public var count:uint = 0xFFFFFFFE;
  public var small:int = 2147483646;

  public function bump():void {
    count++;
    small++;
  }

  public function describe(prefix:String = "n", ...rest):String {
    return prefix + ":" + count + "," + small + "," + rest.length;
  }
}

class Shades {
  public static const HALF:uint = 0x000080;
}

class Palette {
  public static const BASE:uint = 0xFF0000;
  public static var shades:Vector.<uint> = new <uint>[BASE, Shades.HALF, BASE | Shades.HALF];
}

var keyA:Object = {};
var keyB:Object = {};
var byObject:Dictionary = new Dictionary();
byObject[keyA] = "first";
byObject[keyB] = "second";
trace("objects", byObject[keyA], byObject[keyB], keyA in byObject, byObject[{}]);
delete byObject[keyA];
trace("deleted", keyA in byObject, byObject[keyA] as String);

var byName:Dictionary = new Dictionary();
byName["x"] = new <int>[1, 2, 3];
var found:Vector.<int> = byName["x"] as Vector.<int>;
var missing:Vector.<int> = byName["y"] as Vector.<int>;
trace("names", found, missing, "x" in byName, "y" in byName);

var counter:Counter = new Counter();
var bump:Function = counter.bump;
trace("same method", bump == counter.bump);
bump();
bump();
trace("wrapped", counter.count, counter.small);
trace("params", counter.describe(), counter.describe("m", 1, 2), counter.describe.length);

var derived:Derived = new Derived();
derived.size = 21;
trace("accessor", derived.size, derived.baseSecret(), derived.derivedSecret());

var sum:int = 0;
for each (var value:int in new <int>[3, 4, 5]) sum += value;
var total:uint = 0;
total -= 1;
var half:int = 7 / 2;
trace("stores", sum, total, half, int(-3.7), uint(-1), int(4294967297));

var shade:uint;
var text:String = "";
for each (shade in Palette.shades) text += shade.toString(16) + " ";
trace("statics", text);
