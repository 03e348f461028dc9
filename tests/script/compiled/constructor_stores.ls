// Constructions whose constructor stores slots first: the defaults it overwrites before anything can
// read the instance are not stored beforehand, and every default it does not overwrite, or that code
// can read first, still is. Each class is made many times, so that freed instances come back.
class Point {
  public var x:Number = 1.5;
  public var y:Number;
  public var n:int = 7;
  public var on:Boolean = true;
  public function Point(x:Number, y:Number, n:int, on:Boolean) {
    this.x = x;
    this.y = y;
    this.n = n;
    this.on = on;
  }
}

// Stores only some of its defaults.
class Partial {
  public var a:Number = 2;
  public var b:Number = 3;
  public var c:uint = 4000000000;
  public function Partial(a:Number) { this.a = a; }
}

// Reads a default before the store that overwrites it.
class ReadsFirst {
  public var x:Number = 9;
  public var seen:Number;
  public function ReadsFirst(x:Number) {
    seen = this.x;
    this.x = x;
  }
}

// Stores through conversions (int into Number, Number into int, a constant), then calls a method that
// reads a default the leading stores did not reach.
class Converts {
  public var whole:Number = -1;
  public var cut:int = 5;
  public var fixed:Number = 8;
  public var late:Number = 0.5;
  public var text:String = "default";
  public var reported:String;
  public function Converts(whole:int, cut:Number, text:String) {
    this.whole = whole;
    this.cut = cut;
    this.fixed = 2;
    this.text = text;
    reported = describe();
    late = 4;
  }
  public function describe():String { return whole + " " + cut + " " + fixed + " " + late + " " + text; }
}

// Stores an untyped argument into a Number slot: its valueOf runs during the store.
class FromAny {
  public var value:Number = 6;
  public var other:Number = 11;
  public function FromAny(value:*) {
    this.value = value;
    this.other = 12;
  }
}

// Stores its defaults, then throws for a negative argument.
class Refuses {
  public var x:Number = 1;
  public var y:Number = 2;
  public function Refuses(x:Number) {
    this.x = x;
    this.y = x;
    if (x < 0) throw new Error("refused " + x);
  }
}

// A base other than Object: the base's constructor runs first and may read the subclass's slots.
class Shape {
  public var kind:String;
  public function Shape() { kind = describe(); }
  public function describe():String { return "shape"; }
}
class Box extends Shape {
  public var width:Number = 10;
  public function Box(width:Number) {
    super();
    this.width = width;
  }
  override public function describe():String { return "box " + width; }
}

var valueOfCalls:int = 0;
var sum:Number = 0;
for (var i:int = 0; i < 300; i++) {
  var p:Point = new Point(i, -i, i * 2, (i & 1) == 0);
  sum += p.x + p.y + p.n + (p.on ? 1 : 0);
  var q:Partial = new Partial(i);
  sum += q.a + q.b + q.c;
  sum += new ReadsFirst(i).seen;
}
trace("sums", sum);
var p0:Point = new Point(NaN, -0, -3, false);
trace("point", p0.x, 1 / p0.y, p0.n, p0.on);
var partial:Partial = new Partial(-7);
trace("partial", partial.a, partial.b, partial.c);
var reads:ReadsFirst = new ReadsFirst(3);
trace("reads first", reads.seen, reads.x);
var converts:Converts = new Converts(-4, 2.75, "given");
trace("converts", converts.describe(), "|", converts.reported);
var counted:Object = {valueOf: function ():Number { valueOfCalls++; return 42; }};
var any:FromAny = new FromAny(counted);
trace("from any", any.value, any.other, valueOfCalls, new FromAny("2.5").value, new FromAny(undefined).value);
try {
  new Refuses(-1);
} catch (e:Error) {
  trace(e.message);
}
var refuses:Refuses = new Refuses(5);
trace("refuses", refuses.x, refuses.y);
var box:Box = new Box(3);
trace("box", box.kind, box.width);
