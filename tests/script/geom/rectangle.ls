// Rectangle: edges and corners, containment with its excluded right and bottom edges, intersection
// and union in every form (including an output that is one of the operands), and null arguments.
import lumio.geom.Point;
import lumio.geom.Rectangle;

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID, e.message);
  }
}

var r:Rectangle = new Rectangle(1, 2, 3, 4);
trace("new", r, new Rectangle(), new Rectangle(5));
trace("edges", r.left, r.top, r.right, r.bottom, r.topLeft, r.bottomRight, r.size);

// Each setter on a fresh (0, 0, 10, 10).
var setters:Array = [
  ["left = 5", function(s:Rectangle):void { s.left = 5; }],
  ["top = -5", function(s:Rectangle):void { s.top = -5; }],
  ["right = 4", function(s:Rectangle):void { s.right = 4; }],
  ["bottom = 20", function(s:Rectangle):void { s.bottom = 20; }],
  ["topLeft = (2, 3)", function(s:Rectangle):void { s.topLeft = new Point(2, 3); }],
  ["bottomRight = (4, 6)", function(s:Rectangle):void { s.bottomRight = new Point(4, 6); }],
  ["size = (7, 8)", function(s:Rectangle):void { s.size = new Point(7, 8); }],
  ["inflate(1, 2)", function(s:Rectangle):void { s.inflate(1, 2); }],
  ["inflatePoint((1, 2))", function(s:Rectangle):void { s.inflatePoint(new Point(1, 2)); }],
  ["offset(1, 2)", function(s:Rectangle):void { s.offset(1, 2); }],
  ["offsetPoint((1, 2))", function(s:Rectangle):void { s.offsetPoint(new Point(1, 2)); }],
  ["setEmpty()", function(s:Rectangle):void { s.setEmpty(); }],
  ["setTo(1, 2, 3, 4)", function(s:Rectangle):void { s.setTo(1, 2, 3, 4); }],
  ["copyFrom((9, 8, 7, 6))", function(s:Rectangle):void { s.copyFrom(new Rectangle(9, 8, 7, 6)); }]];
for each (var setter:Array in setters) {
  var s:Rectangle = new Rectangle(0, 0, 10, 10);
  setter[1](s);
  trace(setter[0], s);
}

trace("clone", r.clone(), r.clone() != r, r.equals(r.clone()), r.equals(new Rectangle(1, 2, 3, 5)));
trace("isEmpty", new Rectangle(0, 0, 0, 5).isEmpty(), new Rectangle(0, 0, 5, -1).isEmpty(),
      new Rectangle(0, 0, NaN, NaN).isEmpty(), new Rectangle(0, 0, 1, 1).isEmpty());

var box:Rectangle = new Rectangle(0, 0, 10, 10);
trace("contains", box.contains(0, 0), box.contains(10, 5), box.contains(5, 10), box.contains(9.99, 9.99),
      box.contains(-0.01, 5), box.containsPoint(new Point(5, 5)), box.containsPoint(new Point(5, 10)));
trace("containsRect", box.containsRect(box), box.containsRect(new Rectangle(10, 0, 0, 5)),
      box.containsRect(new Rectangle(5, 10, 1, 0)), box.containsRect(new Rectangle(2, 2, 8, 8)),
      box.containsRect(new Rectangle(2, 2, 9, 8)), box.containsRect(new Rectangle(5, 5, 0, 0)));

var touching:Rectangle = new Rectangle(10, 0, 5, 5);
var overlapping:Rectangle = new Rectangle(5, 5, 10, 10);
var far:Rectangle = new Rectangle(20, 30, 1, 2);
var empty:Rectangle = new Rectangle(3, 3, 0, 4);
trace("intersects", box.intersects(overlapping), box.intersects(touching), box.intersects(far),
      box.intersects(empty), empty.intersects(box));
trace("intersection", box.intersection(overlapping), box.intersection(touching), box.intersection(empty),
      box.intersection(far));
trace("union", box.union(far), empty.union(far), far.union(empty), box.union(overlapping));

var out:Rectangle = new Rectangle(-1, -1, -1, -1);
trace("intersectionToOutput", box.intersectionToOutput(overlapping, out) === out, out,
      box.intersectionToOutput(overlapping, null));
trace("unionToOutput", box.unionToOutput(far, out) === out, out, box.unionToOutput(far, null));
trace("_intersection", box._intersection(touching, out) === out, out);
var self:Rectangle = new Rectangle(0, 0, 10, 10);
trace("intersection into this", self.intersectionToOutput(overlapping, self), self);
self = new Rectangle(0, 0, 10, 10);
trace("union into this", self.unionToOutput(far, self), self);
self = new Rectangle(0, 0, 10, 10);
var other:Rectangle = new Rectangle(5, 5, 10, 10);
trace("union into operand", self.unionToOutput(other, other), other);

attempt("contains null", function():* { return box.containsPoint(null); });
attempt("containsRect null", function():* { return box.containsRect(null); });
attempt("intersects null", function():* { return box.intersects(null); });
attempt("union null", function():* { return box.union(null); });
attempt("union of empty with null", function():* { return empty.union(null); });
attempt("topLeft null", function():* { box.topLeft = null; });
attempt("inflatePoint null", function():* { box.inflatePoint(null); });
attempt("equals null", function():* { return box.equals(null); });
trace("unchanged", box);

// The public forms go through _intersection and _union, so a subclass changes all of them.
class Recording extends Rectangle {
  public function Recording() { super(0, 0, 4, 4); }
  override public function _intersection(toIntersect:Rectangle, output:Rectangle):Rectangle {
    trace("  overridden _intersection");
    return super._intersection(toIntersect, output);
  }
  override public function _union(toUnion:Rectangle, output:Rectangle):Rectangle {
    trace("  overridden _union");
    return super._union(toUnion, output);
  }
}
var recording:Recording = new Recording();
trace("subclass", recording.intersection(box), recording.intersectionToOutput(box, null), recording.union(far),
      recording.unionToOutput(far, null));
