// Receivers of methods whose bodies read their own slots without a null test, and accessors so small
// that compiled code runs them without a frame: method closures called with another receiver, static
// methods, an override reached through the base type, a closure over the receiver, an accessor on
// the call stack of an error and of a deep recursion.

class Box {
  public var w:Number = 2;
  public var h:int = 3;
  public var on:Boolean = true;
  public static var made:int = 0;
  public function Box(w:Number) { this.w = w; made++; }
  public function area():Number { return w * h; }
  public function flags():Boolean { return on && h > 2; }
  public function grow(by:int):void { h = h + by; }
  public static function count():int { return made; }
  public function reader():Function { return function():Number { return w + h; }; }
  public function depth(n:int):int { return n <= 0 ? h : depth(n - 1); }
}

class WideBox extends Box {
  public function WideBox() { super(10); }
  override public function area():Number { return w * h * 2; }
}

function areaOf(b:Box):Number { return b.area(); }

var b:Box = new Box(1.5);
trace("area", b.area(), b.flags());
b.grow(2);
trace("grown", b.h, b.area());

var bound:Function = b.area;
trace("closure", bound(), bound.call(null), bound.apply(new Box(7), []), bound.call(undefined));
trace("static", Box.count(), (Box.count as Function).call(null));

var wide:Box = new WideBox();
trace("override", wide.area(), areaOf(wide), areaOf(b));

var read:Function = b.reader();
b.w = 4;
trace("captured", read(), read.call(null));

trace("deep", b.depth(1000));

try {
  var none:Box = null;
  none.area();
} catch (e:TypeError) {
  trace("null receiver", e.errorID);
}

var total:Number = 0;
for (var i:int = 0; i < 1000; i++) {
  b.w = i;
  total += b.area() + (b.flags() ? 1 : 0);
}
trace("loop", total);

// A function closure runs on any receiver: `this` is not the Function its scope is typed by.
var lengthOf:Function = function():* { return this.length; };
trace("closure this", lengthOf.call({length: 3}), lengthOf.call([1, 2]), lengthOf.call({}), lengthOf.call("abc"),
      lengthOf.call(function(a:int, b:int):void {}));
