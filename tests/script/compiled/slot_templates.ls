// Slot defaults prepared once per class and copied at construction: declared values of every slot
// type, the types' own defaults, subclass slots over inherited ones, instances changed after their
// construction (later ones still start from the defaults), and slot initialisers that run code or
// read the constructor's arguments.
var made:int = 0;
function nextId():int { return ++made; }

class Base {
  public var count:int = -5;
  public var ratio:Number = 0.25;
  public var plain:Number;
  public var flag:Boolean = true;
  public var title:String = "base";
  public var empty:String;
  public var anything:* = 1.5;
  public var link:Object;
  public var id:int = nextId();
  public var big:uint = 4000000000;
  public function describe():String {
    return [count, ratio, plain, flag, title, empty, anything, link, id, big].join(" ");
  }
}

class Derived extends Base {
  public var extra:Number = -0;
  public var scaled:Number;
  public var note:String = "derived";
  public function Derived(factor:Number) {
    if (factor == 8 || factor == -1) trace("constructor sees", count, title, scaled, extra);
    scaled = factor * ratio;
  }
  override public function describe():String {
    return super.describe() + " | " + (1 / extra) + " " + scaled + " " + note;
  }
}

var first:Base = new Base();
trace("first", first.describe());
first.count = 1;
first.title = "changed";
first.anything = "text";
first.plain = 3;
var second:Base = new Base();
trace("second", second.describe());
trace("first kept", first.describe());
var derived:Derived = new Derived(8);
trace("derived", derived.describe());
derived.note = null;
trace("derived again", new Derived(-1).describe());
var total:Number = 0;
for (var i:int = 0; i < 1000; i++) total += new Base().ratio + new Derived(i).scaled;
trace("loop", total, made);
