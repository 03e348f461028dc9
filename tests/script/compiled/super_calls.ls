// Calls through super of methods of the base class: the call goes straight to the base's method, the
// one the base's table holds at the name whatever the receiver's class, as the general call finds it.
// Met here: results of every kind; a method the base inherits from its own base; a base method that
// calls a method the receiver's class overrides; parameters left to the base's defaults where the
// override declares others; a call in a constructor; a call in a loop while the collector runs; an
// error raised inside the base method (its stack trace names it); a base of the builtin block (Error, its native getStackTrace);
// a name bound to a Function variable of the base, which is called as a value.
class Root {
  public var calls:int = 0;
  public function rootName():String { return "root"; }
}
class Base extends Root {
  public var weight:Number = 1.5;
  public var hook:Function = function (x:int):int { return x * 3; };
  public function Base() {}
  public function twice(x:int):int { calls++; return x * 2; }
  public function half(x:Number):Number { return x / 2; }
  public function named(prefix:String):String { return prefix + ":" + kind(); }
  public function kind():String { return "base"; }
  public function same(other:Base):Base { return other == null ? this : other; }
  public function flagged(on:Boolean):Boolean { return !on; }
  public function padded(text:String, width:int = 6, fill:String = "."):String {
    while (text.length < width) text += fill;
    return text;
  }
  public function checked(x:int):int {
    if (x < 0) throw new RangeError("negative " + x);
    return x + 1;
  }
  override public function rootName():String { return "base of " + super.rootName(); }
}
class Derived extends Base {
  public var made:String;
  public function Derived() {
    super();
    made = super.named("made");
  }
  override public function twice(x:int):int { return super.twice(x) + 1000; }
  override public function half(x:Number):Number { return super.half(x) + 0.25; }
  override public function named(prefix:String):String { return "[" + super.named(prefix) + "]"; }
  override public function kind():String { return "derived"; }
  override public function same(other:Base):Base { return super.same(other); }
  override public function flagged(on:Boolean):Boolean { return super.flagged(on); }
  override public function padded(text:String, width:int = 2, fill:String = "#"):String {
    return super.padded(text) + "|" + super.padded(text, width) + "|" + super.padded(text, 8, fill);
  }
  override public function checked(x:int):int { return super.checked(x) * 10; }
  override public function rootName():String { return "derived, " + super.rootName(); }
  public function grand():String { return super.rootName(); }
  public function viaHook(x:int):int { return super.hook(x); }
}
class Leaf extends Derived {
  override public function kind():String { return "leaf"; }
  override public function twice(x:int):int { return super.twice(x) * -1; }
}
class Failure extends Error {
  public function Failure(text:String) { super(text); }
  override public function getStackTrace():String { return "Failure: " + super.getStackTrace().split("\n")[0]; }
}

function firstLines(e:Error):String { return e.getStackTrace().split("\n").slice(0, 3).join(" | "); }

var d:Derived = new Derived();
var leaf:Leaf = new Leaf();
trace(d.made, leaf.made);
trace(d.twice(4), leaf.twice(4), d.calls, leaf.calls);
trace(d.half(3), leaf.half(-1));
trace(d.named("n"), leaf.named("m"));
trace(d.same(null) == d, d.same(leaf) == leaf);
trace(d.flagged(true), d.flagged(false));
trace(d.padded("ab"), leaf.padded("abcdefgh"));
trace(d.rootName(), "/", leaf.grand());
trace(d.viaHook(5));

var total:Number = 0;
for (var i:int = 0; i < 20000; i++) {
  var each:Derived = (i & 1) == 0 ? new Derived() : new Leaf();
  total += each.twice(i) + each.half(i) + each.checked(i & 7);
  total += each.named("x").length;
}
trace(total);

trace(d.checked(4));
try {
  d.checked(-3);
} catch (e:RangeError) {
  trace(e.message);
  trace(firstLines(e));
}

var failure:Failure = new Failure("broken");
trace(failure.getStackTrace());
