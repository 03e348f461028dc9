// Constructors that call their base class's constructor, a class of the same program: the call goes
// straight to the base's compiled constructor after the base's declared slot values are stored, as
// the general call does. Met here: a chain of three levels, each with slot values of its own; a base
// parameter left to its default; typed arguments of every kind; an error raised inside the base
// constructor (its stack trace names each constructor on the way); a base constructor that calls an
// overridden method on the instance being made; and instances made in a loop while the collector
// runs.
class Base {
  public var name:String = "base";
  public var count:int = 7;
  public var made:Vector.<int> = new Vector.<int>();
  public var scale:Number;
  public function Base(scale:Number, label:String = "none") {
    if (scale < 0) throw new RangeError("negative scale " + scale);
    this.scale = scale;
    made.push(count);
    name = name + "/" + label + "/" + describe();
  }
  public function describe():String { return "Base"; }
}
class Middle extends Base {
  public var extra:Boolean = true;
  public var tag:String = "middle";
  public function Middle(scale:Number, flag:Boolean) {
    super(scale * 2);
    extra = flag && extra;
    made.push(int(this.scale));
  }
  override public function describe():String { return "Middle " + tag; }
}
class Leaf extends Middle {
  public var depth:uint = 3;
  public var link:Leaf;
  public function Leaf(scale:Number, link:Leaf) {
    super(scale + 1, link != null);
    this.link = link;
    made.push(depth);
  }
  override public function describe():String { return "Leaf " + depth; }
}
class Labelled extends Base {
  public function Labelled(label:String) { super(1.5, label); }
}

function show(base:Base):String {
  return base.name + " " + base.count + " " + base.scale + " " + base.made.join(",");
}
function firstLines(e:Error):String { return e.getStackTrace().split("\n").slice(0, 4).join(" | "); }

trace(show(new Base(1)));
trace(show(new Labelled("given")));
var middle:Middle = new Middle(2, true);
trace(show(middle), middle.extra, middle.tag);
var leaf:Leaf = new Leaf(0.5, null);
trace(show(leaf), leaf.extra, leaf.depth, leaf.link);
var second:Leaf = new Leaf(4, leaf);
trace(show(second), second.extra, second.link == leaf);

// Many instances while the collector runs: each keeps its own slot values.
var last:Leaf = null;
var total:Number = 0;
for (var i:int = 0; i < 2000; i++) {
  last = new Leaf(i % 5, i % 3 == 0 ? null : last);
  total += last.scale + last.made.length + last.count;
}
trace("total", total, show(last));

try {
  new Leaf(-3, null);
} catch (e:RangeError) {
  trace("inside:", e.message, firstLines(e));
}
try {
  new Base(-1);
} catch (e:RangeError) {
  trace("direct:", e.message, firstLines(e));
}
