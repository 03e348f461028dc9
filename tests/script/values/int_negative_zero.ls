// A value coerced to int or uint is an integer: a -0 result (0 * -5) becomes 0 on return, in slots,
// locals, arguments and array elements, so 1 / it is Infinity.
class Holder { public var i:int; public var u:uint; public var n:Number; }
function f(a:int, b:int):int { return a * b; }
function g(a:int, b:int):uint { return a * b; }
function h(x:Number):int { return x; }
var o:Holder = new Holder();
o.i = f(0, -5);
o.u = g(0, -5);
var local:int = 0 * -1;
var nz:Number = -0;
var fromNumber:int = nz;
trace(1 / f(0, -5), 1 / g(0, -5), 1 / h(-0), 1 / o.i, 1 / o.u, 1 / local, 1 / fromNumber);
var arr:Array = [f(0, -5)];
trace(1 / arr[0]);
function k(v:int):Number { return 1 / v; }
trace(k(nz), k(-0));
