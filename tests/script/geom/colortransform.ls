// ColorTransform: construction and text, the colour accessor (its offsets unmasked on reading), and
// concat's channel arithmetic.
import lumio.geom.ColorTransform;

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID, e.message);
  }
}

trace("new", new ColorTransform());
trace("arguments", new ColorTransform(0.5, 0.25, 2, 1, -10, 20.5, 255, -255));

var c:ColorTransform = new ColorTransform(2, 3, 4, 0.5, 1, 2, 3, 4);
c.color = 0xff8000;
trace("set color", c, c.color.toString(16));
var readings:Array = [[300, 0, 0], [0, 256, 0], [0, 0, -1], [1.9, 2.9, -3.9], [NaN, 0, 0x10000], [-1, 0, 0]];
for each (var offsets:Array in readings) {
  var r:ColorTransform = new ColorTransform(1, 1, 1, 1, offsets[0], offsets[1], offsets[2]);
  trace("color of offsets", offsets, r.color.toString(16));
}

var first:ColorTransform = new ColorTransform(2, 1, 1, 1, 10, 0, 0, 0);
first.concat(new ColorTransform(1, 1, 1, 1, 5, 0, 0, 0));
trace("concat", first);
var all:ColorTransform = new ColorTransform(2, 3, 4, 5, 1, 2, 3, 4);
all.concat(new ColorTransform(0.5, 0.25, 2, 0.1, 10, 20, 30, 40));
trace("concat every channel", all);
var self:ColorTransform = new ColorTransform(2, 2, 2, 2, 1, 1, 1, 1);
self.concat(self);
trace("concat with itself", self);
attempt("concat null", function():* { all.concat(null); });
trace("unchanged", all);
