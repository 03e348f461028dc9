// Number fields read from objects held in registers (past the first four, as a method with several
// locals holds them), fields updated in place (`a.x -= ...`), Number registers in arithmetic and
// Number values passed to Math's natives, whose results the expressions keep for the next operation:
// instances of the class and of a subclass, a register that holds null (the error an untyped access
// throws), Number registers holding whole values (held as ints), a register written again after a
// call read it, and Math's natives over ints, negative values, NaN, the infinities and -0.
class Vec {
  public var x:Number = 1.5;
  public var y:Number = -0;
  public function Vec(x:Number, y:Number) {
    this.x = x;
    this.y = y;
  }
}
class Heavy extends Vec {
  public var mass:Number = 2;
  public function Heavy(x:Number, y:Number) {
    super(x, y);
  }
}

function distance(u:Vec, unused1:int, unused2:int, unused3:int, v:Vec):Number {
  var dx:Number = u.x - v.x;
  var dy:Number = u.y - v.y;
  var squared:Number = dx * dx + dy * dy;
  var root:Number = Math.sqrt(squared);
  squared = 0.25;
  return root + squared * 0;
}

function natives(a:Number, b:Number, c:int):String {
  var sum:Number = a + b;
  var root:Number = Math.sqrt(sum) * 2;
  var power:Number = Math.pow(sum, c) + 0;
  var least:Number = Math.min(sum, a) - 0;
  sum = -1.5;
  return root + " " + power + " " + least + " " + sum + " " + Math.sqrt(c) + " " + (1 / Math.abs(a * 0 * -1));
}

function update(unused1:int, unused2:int, unused3:int, a:Vec, b:Vec, scale:Number, half:Number):String {
  var dx:Number = a.x - b.x;
  a.x -= dx * scale;
  a.y += dx / half - scale;
  b.x *= half;
  return a.x + " " + a.y + " " + b.x + " " + dx;
}

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID);
  }
}

var cases:Array = [[new Vec(0, 0), new Vec(3, 4)], [new Heavy(1, 1), new Vec(-2, 5)],
                   [new Vec(1e300, 0), new Heavy(-1e300, 0)], [new Vec(0.1, 0.2), new Vec(0.1, 0.2)]];
for each (var pair:Array in cases) trace(distance(pair[0], 0, 0, 0, pair[1]), distance(pair[1], 0, 0, 0, pair[0]));
var table:Array = [[1, 3, 2], [-5, 1, 3], [0.5, 0.25, -1], [NaN, 1, 0], [Infinity, 1, 1], [-Infinity, 0, 2], [-0, 0, 4]];
for each (var row:Array in table) trace(row, natives(row[0], row[1], row[2]));
var scales:Array = [[2, 4], [0.5, -0.25], [NaN, 1.5], [-0, Infinity], [3e-300, 1e300]];
for each (var scale:Array in scales) {
  trace(scale, update(0, 0, 0, new Vec(1.25, 2), new Heavy(-3, 0.5), scale[0], scale[1]),
        update(0, 0, 0, new Heavy(7, -1), new Vec(7, 0), scale[0], scale[1]));
}
attempt("update of null", function():* { return update(0, 0, 0, null, new Vec(1, 1), 2, 3); });
attempt("update of null, second", function():* { return update(0, 0, 0, new Vec(1, 1), null, 2, 3); });
attempt("field of null", function():* { return distance(null, 0, 0, 0, new Vec(1, 1)); });
attempt("field of null, second", function():* { return distance(new Vec(1, 1), 0, 0, 0, null); });
