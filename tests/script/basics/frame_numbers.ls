// Numbers made by arithmetic, Number fields and Vector.<Number> elements, which the interpreter keeps
// in boxes of the running frame while only arithmetic, comparisons, typed stores and returns read
// them: every way such a value can leave the expression (a register, an untyped property, an array,
// an argument, a closure, a setter, a return to a caller that keeps it) must keep the value it had,
// whatever the frame computes next. Node runs the same program (ls_to_js) and prints the same.
package {
  public class Body {
    public var x:Number;
    public var v:Number;
    public var anything:*;
    private var kept:Number = 0;
    private var seen:* = null;

    public function Body(x:Number, v:Number) {
      this.x = x;
      this.v = v;
    }
    public function get scaled():Number { return x * 2.5; }
    public function set remembered(value:*):void { seen = value; }
    public function get remembered():* { return seen; }
    public function set total(value:Number):void { kept = value; }
    public function get total():Number { return kept; }
  }

  public function step(b:Body, dt:Number):void {
    b.x += dt * b.v;
    b.v -= b.x * 0.125;
  }

  public function distance(a:Body, b:Body):Number {
    var dx:Number = a.x - b.x;
    var dv:Number = a.v - b.v;
    return Math.sqrt(dx * dx + dv * dv);
  }

  public function ratio(i:int, j:int):Number {
    return 1 / ((i + j) * (i + j + 1) / 2 + i + 1);
  }

  public function series(n:int):Number {
    var sum:Number = 0;
    for (var i:int = 0; i < n; i++) sum += ratio(i, n) * 0.5;
    return sum;
  }

  public function nested(n:int):Number {
    if (n == 0) return 0.25;
    return nested(n - 1) * 1.5 + 0.125;
  }

  public function thrower(value:Number):Number {
    if (value > 1) throw new Error("too big: " + value);
    return value;
  }

  public function identity(value:*):* { return value; }

  public function registers(x:Number):String {
    // A register's value stays when the register it was copied from changes.
    var a:Number = x * 1.5;
    var b:Number = a;
    a = a + 1.25;
    var c:Number = -a;
    var z:Number = -(x * 0);
    return a + " " + b + " " + c + " " + (1 / z);
  }

  public function reassigned(x:Number, n:int):String {
    // A register written while a value read from it earlier is still being used keeps that value.
    var y:Number = x * 1.5;
    var z:Number = y + (y = 2.5);
    var a:Number = x * 1.5;
    var b:Number = a - (a = x * 3.25) * 2;
    var s:Number = 0.5;
    var t:Number = 0;
    for (var i:int = 0; i < n; i++) t = s * (s = s * 1.25 + 0.1);
    return z + " " + (b + a) + " " + (t + s);
  }

  public function escapes(x:Number):String {
    var list:Array = [];
    var o:Object = {};
    var b:Body = new Body(x, x * 0.5);
    list.push(x * 1.5);
    list.push(b.x * 0.25, b.v);
    o.first = x / 3;
    o.second = b.x - 0.75;
    b.anything = x * x;
    b.remembered = x + 0.5;
    var held:* = b.v * 3;
    var f:Function = function ():Number { return held; };
    var passed:* = identity(x * 7.25);
    // Arithmetic at the same stack depths after every escape.
    var noise:Number = x * 11.5 + x * 13.25 - x / 7;
    b.total = x * 4.5;
    return list.join(",") + " " + o.first + " " + o.second + " " + b.anything + " " + b.remembered + " " +
           f() + " " + passed + " " + b.total + " " + b.scaled + " " + noise;
  }

  public function vectors(n:int):String {
    var v:Vector.<Number> = new Vector.<Number>();
    for (var i:int = 0; i < n; i++) v.push(i * 0.75 + 0.5);
    var w:Vector.<Number> = new Vector.<Number>(n);
    var s:Number = 0;
    for (var j:int = 0; j < n; j++) {
      w[j] = v[j] * v[j] - 0.125;
      s += v[j] / (j + 1);
    }
    var copied:Array = [v[0] * 1, v[n - 1] + 0];
    v[0] = 100.5;
    return w.join(",") + " " + s + " " + copied.join(",");
  }

  public function edges(x:Number, i:int, u:uint):String {
    var big:int = 2147483647;
    var grown:Number = big * big * 3.5;
    var wrapped:Number = u + 0.5;
    var nan:Number = x * NaN + 1;
    var inf:Number = x / 0;
    var negative:Number = -x / 0;
    var minusZero:Number = -0 * x;
    var fraction:Number = i / 4;
    var whole:Number = (x * 4) / 2;
    return grown + " " + wrapped + " " + nan + " " + (nan == nan) + " " + inf + " " + negative + " " +
           (1 / minusZero) + " " + fraction + " " + whole + " " + (x * 1.5 < x * 2.5) + " " + (x * 0.5 == x / 2);
  }

  public function half(x:Number):Number { return x * 0.5; }

  public function wholes(x:Number):String {
    // Whole values made from fractions: read as numbers inside the frame (comparisons with ints,
    // conversions, joins with text, typed stores) and leaving it as returns, indexes and keys.
    var list:Array = ["a", "b", "c", "d"];
    var keys:Object = {};
    var ints:Vector.<int> = new Vector.<int>(4);
    var w:Number = x * 2;
    var back:Number = half(w * 2);
    var index:Number = x + 0.5;
    keys[x * 4 - 3] = "three";
    ints[1] = w * 1;
    ints[int(back) - 1] = back * 2;
    var sum:int = 0;
    for (var i:int = 0; i < w; i++) sum += i;
    return (w == 3) + " " + (w * 1 === 3) + " " + (w + 0 < 4) + " " + typeof (w * 1) + " " + ("" + (w + 0)) +
           " " + list[index] + " " + list[back] + " " + keys[3] + " " + ints.join(",") + " " + sum + " " +
           ((w * 2) | 0) + " " + ((w * 2) >> 1) + " " + (-(w - 3)) + " " + (1 / (w - 3)) + " " + (x * 4 - 3);
  }

  public function branches(x:Number, up:Boolean):Number {
    // Values on the stack where a branch joins.
    var y:Number = (up ? x * 1.5 : x * 2.5) + (x > 1 ? x / 4 : x / 8);
    return y * (up ? 0.5 : 0.25);
  }

  public function caught(x:Number):String {
    var before:Number = x * 0.5;
    var result:String;
    try {
      result = String(x * 1.5 + thrower(x * 0.75) + x * 2.25);
    } catch (e:Error) {
      result = e.message;
    }
    return result + " " + before + " " + (before * 3.5);
  }
}

var a:Body = new Body(1.5, -0.25);
var b:Body = new Body(-2.75, 0.5);
for (var n:int = 0; n < 1000; n++) {
  step(a, 0.01);
  step(b, 0.02);
}
trace(a.x, a.v, b.x, b.v, distance(a, b));
trace(series(200));
trace(nested(20));
trace(registers(2.5));
trace(reassigned(3, 3));
trace(escapes(1.75));
trace(vectors(6));
trace(edges(1.25, 7, 4294967295));
trace(branches(1.25, true), branches(1.25, false), branches(0.5, true));
trace(caught(1), caught(2));
trace(wholes(1.5));
