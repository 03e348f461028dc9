#pragma once

// Source programs shared by the compiler tests; together they use every statement,
// operator and kind of definition of the language.

namespace lsc::compiler::testing {

// Circle leans on Base through overrides of a method and a getter, a `super.name` read and a write
// to the protected `_n`. In `closures`, `count` has to outlive the call because the returned
// function still uses it: the first call gives 1 + 6 + 3 = 10 (`++count`, the factorial of 3, and
// 1 plus two rest arguments), the next 11. `sw` switches an int over the unbroken run 1 to 4,
// while `sw2` mixes a string and a number on an untyped value.
inline constexpr const char* kShapesSource = R"-(package game {
  public interface IShape { function area():Number; function get name():String; }
  public class Base implements IShape {
    protected var _n:String = "base";
    public function Base() {}
    public function area():Number { return 0; }
    public function get name():String { return _n; }
    public function set name(v:String):void { _n = v; }
    protected function helper(a:int, ...rest):int { return a + rest.length; }
  }
  public final class Circle extends Base {
    public static const PI:Number = 3.14159;
    private var r:Number;
    public function Circle(r:Number) { super(); this.r = r; _n = "circle"; }
    override public function area():Number { return PI * r * r; }
    override public function get name():String { return "c:" + super.name; }
    public function closures():Function {
      var count:int = 0;
      function inner():int { return ++count; }
      var f:Function = function fact(n:int):int { return n <= 1 ? 1 : n * fact(n - 1); };
      return function():int { return inner() + f(3) + helper(1, 2, 3); };
    }
    public function sw(v:int):String {
      switch (v) { case 1: return "one"; case 2: return "two"; case 3: case 4: return "many"; default: return "?"; }
    }
    public function sw2(v:*):String {
      switch (v) { case "a": return "A"; case 2: break; default: return "d"; }
      return "x";
    }
    public function loops(o:Object):int {
      var n:int = 0;
      outer: for (var k:String in o) {
        for each (var v:* in o) { if (v == null) continue outer; if (v === 3) break outer; n += int(v); }
      }
      do { n--; } while (n > 10);
      while (n < 0) n++;
      with (o) { n += length; }
      return n;
    }
    public function tries():String {
      try { try { return "a"; } finally { trace("inner"); } }
      catch (e:TypeError) { return "t"; }
      catch (e:Error) { var g:Function = function():String { return e.message; }; return g(); }
      finally { trace("outer"); }
      return "z";
    }
    public function ops(a:int, b:Number, s:String):Boolean {
      var x:uint = a >>> 2; x |= 1; x <<= 1;
      var o:Object = {a: 1, "b": [1, , 3], 5: /ab+c/gi};
      delete o.a; delete o["b"];
      var t:String = typeof o + typeof zz;
      var q:Boolean = o is Circle || o instanceof Base || ("a" in o);
      var c:Circle = o as Circle;
      b += a * 2 - (b / 3) % 4; s += String(b) + Number(s) + uint(a) + Boolean(s);
      a = -a; a = ~a; b = +s;
      return !q && (a > b ? true : a <= b) && a != b && a !== b;
    }
  }
}
)-";

// With a limit of 4, `loops` adds 1 and 3, the labelled loops add 3 more, and the labelled block
// negates the sum, giving -7. `choose(1, "q")` shares the body of case 2 and gives "qsmall1";
// `choose(5, "q")` has no break, falls into the default and gives "qfiveother5". The switch
// without cases and the last case without a break are deliberate shapes to keep.
inline constexpr const char* kStatementsSource = R"-(package stmt {
  public class Statements {
    public function loops(limit:int):int {
      var total:int = 0;
      for (var i:int = 0; i < limit; i++) {
        if (i % 2 == 0) continue;
        total += i;
      }
      var j:int = limit;
      while (j > 0) { j -= 2; if (j == 3) break; }
      do { j++; } while (j < 5);
      outer: for (var a:int = 0; a < 3; a++) {
        inner: for (var b:int = 0; b < 3; b++) {
          if (b == a) continue outer;
          if (a + b > 3) break outer;
          total++;
        }
      }
      block: { if (total > 100) break block; total = -total; }
      for (;;) { break; }
      return total;
    }
    public function iterate(o:Object):String {
      var keys:String = "";
      for (var k:String in o) keys += k;
      for each (var v:* in o) keys += String(v);
      var p:Object;
      for (p in o) keys += p;
      return keys;
    }
    public function choose(n:int, s:String):String {
      switch (n) {
        case 0: return "zero";
        case 1:
        case 2: s += "small"; break;
        case 5: s += "five";
        default: s += "other";
      }
      switch (s) { case "a": n = 1; break; case "b": n = 2; }
      switch (n) { }
      return s + n;
    }
    public function scoped(o:Object):* {
      with (o) {
        x = y + 1;
        with (x) { z = 2; }
      }
      return o.x;
    }
  }
}
)-";

// `make(1, 2, 3)` starts `n` at 1 plus two rest arguments, 3. Calling `made()` then runs `bump`
// with its default step (4), adds the inner function's zero arguments and `self.step`, and gives
// 5, so the trace shows 5, 4 and 120. `n` is shared between calls, so another call would give 6.
// The default 4294967295 is the largest uint and does not fit an int.
inline constexpr const char* kClosuresSource = R"-(package clos {
  public class Counter {
    private var step:int = 1;
    public function make(start:int, ...more):Function {
      var n:int = start + more.length;
      var self:Counter = this;
      function bump(by:int = 1):int { n += by * step; return n; }
      return function(x:* = undefined, y:String = null, z:Number = NaN):int {
        var inner:Function = function():int { return bump() + arguments.length; };
        return inner() + self.step;
      };
    }
    public function args(a:int, b:Boolean = true, c:uint = 4294967295):int {
      return arguments.length + a + (b ? 1 : 0) + c;
    }
    public static function fact(n:int):Number {
      var f:Function = function rec(k:int):Number { return k <= 1 ? 1 : k * rec(k - 1); };
      return f(n);
    }
  }
}
function helper(x:int):int { return x * 2; }
var made:Function = new clos.Counter().make(1, 2, 3);
trace(made(), helper(2), clos.Counter.fact(5));
)-";

// `run(0)` gives "arg:zero!012xf1inner1": the digits show the finally block running after a normal
// pass, a continue and a break. `run(1)` gives "range" without the "!", because the returned value
// is taken before the finally block changes `log`. The untyped catch stands last, after the typed
// clauses.
inline constexpr const char* kExceptionsSource = R"-(package exc {
  public class Failing {
    public function run(n:int):String {
      var log:String = "";
      try {
        if (n == 0) throw new ArgumentError("zero");
        if (n == 1) throw new RangeError("one");
        log += "ok";
      } catch (e:ArgumentError) {
        log += "arg:" + e.message;
      } catch (e:RangeError) {
        log += "range";
        return log;
      } catch (e:*) {
        log += "any";
      } finally {
        log += "!";
      }
      for (var i:int = 0; i < 3; i++) {
        try {
          if (i == 1) continue;
          if (i == 2) break;
        } finally {
          log += i;
        }
      }
      try { log += "x"; } finally { }
      try {
        try { throw "inner"; } finally { log += "f1"; }
      } catch (s:String) {
        log += s;
      }
      with ({a: 1}) {
        try { log += a; } catch (e:Error) { log += e; }
      }
      return log;
    }
  }
}
)-";

// The loop leaves `total` at 45, so `text` becomes "total=45 90 4". The compound assignments then
// take it through 90, 45, 22, 22, 23, 21 and 0, which leaves `flag` false. `big` is declared in
// one branch and assigned in the other, which relies on a `var` belonging to the whole script and
// not to its block.
inline constexpr const char* kTopLevelSource = R"-(var total:int = 0;
const LIMIT:int = 10;
namespace special = "http://example.org/special";
for (var i:int = 0; i < LIMIT; i++) total += i;
if (total > 20) { var big:Boolean = true; } else { big = false; }
function twice(x:Number):Number { return x * 2; }
var list:Array = [1, 2, [3, 4], {k: "v"}];
var text:String = "total=" + total + " " + twice(total) + " " + list.length;
var re:RegExp = /a(b)c/g;
trace(text, re.test("abc"), typeof text, total is int, list as Array, int("3") + uint(4) + Number("5"));
var v:* = void 0;
total = total > 5 ? total : -total;
total <<= 1; total >>= 1; total >>>= 1; total &= 255; total |= 1; total ^= 2; total %= 7;
var flag:Boolean = !(total != 3) || total === 4 && total !== 5;
flag &&= total <= 3; flag ||= total >= 9;
delete list[0];
trace(flag, v, "x" in {x: 1}, list instanceof Array, ~total, +text, -total);
)-";

}  // namespace lsc::compiler::testing
