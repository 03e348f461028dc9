// Getters and setters of a receiver's declared class, read and written through their dispatch
// slots: each native form and reference types, overrides reached through the base type, static
// accessors, builtin accessors, methods of primitive receivers and of a closure's `this`, null
// receivers, argument conversions in the interpreter's order, and accessors that throw. The
// interpreter's output is the reference for both modes.

import lumio.utils.ByteArray;

class Shape {
  public function Shape(side:Number) { this.side = side; }
  public var side:Number;
  public function toString():String { return "[shape " + side + "]"; }
}

class Box {
  private var _count:int = 0;
  private var _ratio:Number = 0.5;
  private var _open:Boolean = false;
  private var _name:String = "box";
  private var _shape:Shape = null;
  private var _any:* = undefined;
  private var _big:uint = 0;

  public function get count():int { return _count; }
  public function set count(value:int):void { _count = value; }
  public function get ratio():Number { return _ratio; }
  public function set ratio(value:Number):void { trace("  set ratio", value); _ratio = value; }
  public function get open():Boolean { return _open; }
  public function set open(value:Boolean):void { _open = value; }
  public function get name():String { return _name; }
  public function set name(value:String):void { _name = value; }
  public function get shape():Shape { return _shape; }
  public function set shape(value:Shape):void { _shape = value; }
  public function get any():* { return _any; }
  public function set any(value:*):void { _any = value; }
  public function get big():uint { return _big; }
  public function set big(value:uint):void { _big = value; }
  public function get label():String { return "box " + _name; }
  public function get broken():int { throw new RangeError("broken getter of " + _name); }
  public function set broken(value:int):void { throw new ArgumentError("broken setter given " + value); }

  private static var _made:int = 0;
  public static function get made():int { return _made; }
  public static function set made(value:int):void { _made = value; }
}

class Crate extends Box {
  override public function get label():String { return "crate " + name; }
  override public function get count():int { return super.count * 10; }
  override public function set name(value:String):void { super.name = value.toUpperCase(); }
}

// Logs its conversion, to show when a setter's argument is converted.
class Noisy {
  public function valueOf():Number { trace("  valueOf"); return 7.25; }
}

function forms():void {
  var b:Box = new Box();
  b.count = 41;
  b.count++;
  b.count += 3.9;
  b.ratio = b.count / 4;
  b.open = !b.open;
  b.name = "lid";
  b.shape = new Shape(2);
  b.any = b.shape;
  b.big = -1;
  trace("forms:", b.count, b.ratio, b.open, b.name, b.shape, b.shape.side, b.any === b.shape, b.big);
  b.shape = null;
  b.any = undefined;
  b.name = null;
  trace("nulls:", b.shape, b.any, b.name);
  var total:int = 0;
  for (var i:int = 0; i < 1000; i++) {
    b.count = i;
    total += b.count;
  }
  trace("loop:", total, b.count);
}

function overrides():void {
  var list:Array = [new Box(), new Crate(), new Box()];
  for (var i:int = 0; i < list.length; i++) {
    var b:Box = list[i];
    b.name = "n" + i;
    b.count = i + 1;
    trace("override:", b.label, b.count, b.name);
  }
}

function statics():void {
  Box.made = 3;
  Box.made += 2;
  trace("static:", Box.made);
}

function conversions():void {
  var b:Box = new Box();
  var text:* = "12.5";
  var number:* = 5;
  var noisy:* = new Noisy();
  b.ratio = text;
  b.name = number;
  b.count = text;
  b.open = text;
  trace("converted:", b.ratio, b.name, b.name.length, b.count, b.open);
  b.ratio = noisy;
  trace("object:", b.ratio);
  var wrong:* = "square";
  try {
    b.shape = wrong;
  } catch (e:TypeError) {
    trace("coercion:", e);
  }
  var none:Box = null;
  try {
    none.ratio = noisy;
  } catch (e:TypeError) {
    trace("null setter:", e);
  }
}

function nullReceivers():void {
  var none:Box = null;
  try {
    trace(none.count);
  } catch (e:TypeError) {
    trace("null getter:", e);
  }
  var unset:Box = undefined;
  try {
    trace(unset.label);
  } catch (e:TypeError) {
    trace("undefined getter:", e);
  }
  var s:String = null;
  try {
    trace(s.length);
  } catch (e:TypeError) {
    trace("null string:", e);
  }
}

function builtins():void {
  var list:Array = [1, 2, 3, 4];
  list.length = 2;
  var text:String = "accessor";
  var v:Vector.<int> = new Vector.<int>();
  v.length = 3;
  v[2] = 9;
  var boxes:Vector.<Box> = new Vector.<Box>();
  boxes.length = 2;
  boxes.fixed = true;
  var bytes:ByteArray = new ByteArray();
  bytes.writeInt(7);
  bytes.position = 1;
  trace("builtin:", list.length, list, text.length, v.length, v, boxes.length, boxes.fixed, boxes[1]);
  trace("bytes:", bytes.length, bytes.position, bytes.bytesAvailable);
  // int and uint values are Numbers at run time, with Number's methods.
  var i:int = 255;
  var u:uint = 7;
  trace("primitive:", i.valueOf(), u.valueOf() + 1, i.toString(16), u.toFixed(1), text.length + i);
}

// A function closure's `this` is any object, whatever the receiver its code is typed with.
function closures():void {
  var lengthOf:Function = function():* { return this.length; };
  var describe:Function = function():* { return this.toString(); };
  trace("closure:", lengthOf.call([1, 2, 3]), lengthOf.call(new Vector.<int>(5)), describe.call(new Shape(3)),
        describe.call([4, 5]));
}

function throwing():void {
  var b:Box = new Box();
  try {
    trace(b.broken);
  } catch (e:RangeError) {
    trace("caught:", e);
  }
  try {
    b.broken = 4;
  } catch (e:ArgumentError) {
    trace("caught:", e);
  }
  var c:Box = new Crate();
  c.name = "last";
  trace("uncaught next");
  trace(c.broken);
}

forms();
overrides();
statics();
conversions();
nullReceivers();
builtins();
closures();
throwing();
