// Typed methods run without an observer: parameters that arrive in native form stay native, and the
// values the body sees, passes on and captures are the ones the caller gave.

function fib(n:int):int { return n < 2 ? n : fib(n - 1) + fib(n - 2); }
function scale(x:Number, by:Number):Number { return x * by; }
function high(u:uint):uint { return u >>> 1; }
function flip(b:Boolean):Boolean { return !b; }
trace("fib:", fib(0), fib(1), fib(20));
trace("numbers:", scale(2.5, 3), scale(-0, 1), 1 / scale(-0, 1), scale(NaN, 2), scale(1e308, 10));
trace("uint:", high(4294967295), high(0), flip(true), flip(false));

// A native parameter that becomes an Atom on one path and joins the other.
function joined(n:int, wide:Boolean):* {
  var v:* = n;
  if (wide) v = n * 0.5;
  return v;
}
trace("joined:", joined(7, false), joined(7, true), joined(-2147483648, true));

// A parameter assigned in a loop and one read after the loop.
function sum(from:int, to:int):int {
  var total:int = 0;
  while (from <= to) { total += from; from++; }
  return total + to;
}
trace("sum:", sum(1, 100), sum(5, 4));

// Parameters captured by a closure and seen through `arguments`-free untyped callees.
function capture(a:int, b:Number):Function { return function ():String { return a + "/" + b; }; }
function show(x:*, y:*):String { return typeof x + ":" + x + " " + typeof y + ":" + y; }
function pass(a:int, b:Number, c:uint, d:Boolean):String { return show(a, b) + " " + show(c, d); }
trace("capture:", capture(3, 0.25)(), capture(-1, -0)());
trace("pass:", pass(-5, 1.5, 4000000000, true));

// Deep typed recursion still reports the stack overflow as a catchable error.
function down(n:int):int { return down(n + 1) + 1; }
try { down(0); } catch (e:Error) { trace("overflow:", e.errorID); }
