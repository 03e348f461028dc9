// Constructors that call their base class's constructor while fields of the base already hold
// values: the base's declared slot values are stored again as the base constructor starts, where
// the base declares any, and nothing is stored where it declares none. Met here: a base without
// declared values whose field the subclass writes before super() (the value stays); a base with
// declared values the subclass overwrites first (they come back, then the base's body and the
// subclass's stores after the call decide); a base based on Object that stores every declared
// value from its parameters at once; a chain of three levels with no declared values anywhere,
// made in a loop while the collector runs; and a base constructor that throws after the subclass's
// first stores.
class Plain {
  public var tag:String;
  public var count:int;
  public var link:Plain;
  public function Plain(count:int) { this.count += count; }
}
class BeforePlain extends Plain {
  public function BeforePlain(count:int) {
    tag = "early";
    this.count = 100;
    super(count);
  }
}

class Declared {
  public var tag:String = "declared";
  public var count:int = 7;
  public var ratio:Number = 0.5;
  public function Declared(scale:Number) { ratio *= scale; }
}
class BeforeDeclared extends Declared {
  public function BeforeDeclared(scale:Number) {
    tag = "early";
    count = 100;
    ratio = 9;
    super(scale);
    count += 1;
  }
}

class StoresFirst {
  public var tag:String = "declared";
  public var ratio:Number = 0.5;
  public function StoresFirst(tag:String, ratio:Number) {
    this.tag = tag;
    this.ratio = ratio;
  }
}
class BeforeStoresFirst extends StoresFirst {
  public var own:int = 3;
  public function BeforeStoresFirst(ratio:Number) {
    tag = "early";
    own = 4;
    super("given", ratio);
    own += 10;
  }
}

class Top {
  public var strength:int;
  public function Top(strength:int) { this.strength = strength; }
}
class Pair extends Top {
  public var first:Top;
  public var second:Top;
  public function Pair(first:Top, second:Top, strength:int) {
    super(strength);
    this.first = first;
    this.second = second;
  }
}
class Joined extends Pair {
  public function Joined(first:Top, second:Top, strength:int) {
    super(first, second, strength + 1);
    if (strength < 0) throw new RangeError("negative strength " + strength);
  }
}

var plain:BeforePlain = new BeforePlain(5);
trace("plain", plain.tag, plain.count, plain.link);
var declared:BeforeDeclared = new BeforeDeclared(3);
trace("declared", declared.tag, declared.count, declared.ratio);
var storesFirst:BeforeStoresFirst = new BeforeStoresFirst(2.5);
trace("stores first", storesFirst.tag, storesFirst.ratio, storesFirst.own);

var previous:Top = new Top(0);
var total:Number = 0;
for (var i:int = 0; i < 3000; i++) {
  var next:Top = new Top(i);
  var joined:Joined = new Joined(previous, next, i % 4);
  total += joined.strength + joined.first.strength + joined.second.strength;
  previous = i % 5 == 0 ? joined : next;
}
trace("chain", total, previous.strength);

try {
  new Joined(previous, null, -2);
} catch (e:RangeError) {
  trace("thrown:", e.message, e.getStackTrace().split("\n").slice(0, 3).join(" | "));
}
