// `new C(...)` of a class of the script, which compiled code makes from the class's table and whose
// compiled constructor it calls with native arguments: slot initialisers before the body (also of
// the base, through super()), code before and after super(), arguments of every native form and of
// class types (proven, null, and a value that must be coerced), optional parameters and rest
// arguments (the generic call), a constructor that throws, one that recurses past the stack limit,
// a class constructed before its definition has run, and construction in a loop.
var made:int = 0;
var tracing:Boolean = true;

class Early {
  public static var first:Later = makeLater();
  public static function makeLater():Later {
    try {
      return new Later(2);
    } catch (e:Error) {
      trace("before definition", e.errorID, e.message);
    }
    return null;
  }
}

class Later {
  public var n:int;
  public function Later(n:int) { this.n = n; }
}

class Shape {
  public var kind:String = "shape";
  public var sides:int = 3;
  public var serial:int = ++made;
  public function Shape(sides:int) {
    if (tracing) trace("Shape body sees", kind, this.sides, serial);
    this.sides = sides;
  }
}

class Square extends Shape {
  public var side:Number = 1.5;
  public var label:String;
  public function Square(side:Number, label:String) {
    if (tracing) trace("Square before super", this.side, kind, sides);
    super(4);
    this.side = side;
    this.label = label;
  }
}

class Pair {
  public var left:Shape;
  public var right:Shape;
  public var weight:uint;
  public var open:Boolean;
  public function Pair(left:Shape, right:Shape, weight:uint, open:Boolean) {
    this.left = left;
    this.right = right;
    this.weight = weight;
    this.open = open;
  }
}

class Optional {
  public var text:String;
  public function Optional(a:int, b:String = "default", ...rest) {
    text = a + " " + b + " " + rest.length;
  }
}

class Failing {
  public function Failing(code:int) {
    if (code < 0) throw new ArgumentError("negative code " + code);
  }
}

class Deep {
  public var depth:int;
  public var inner:Deep;
  public function Deep(depth:int) {
    this.depth = depth;
    inner = new Deep(depth + 1);
  }
}

var square:Square = new Square(2.5, "sq");
trace("square", square.kind, square.sides, square.side, square.label, square.serial);
var pair:Pair = new Pair(square, null, 4000000000, true);
trace("pair", pair.left.kind, pair.right, pair.weight, pair.open);
var loose:* = square;
trace("coerced", new Pair(loose, new Shape(5), 1, false).right.sides);
try {
  var wrong:* = "text";
  new Pair(wrong, null, 0, false);
} catch (e:TypeError) {
  trace("coercion", e.errorID);
}
trace("optional", new Optional(1).text, new Optional(2, "b").text, new Optional(3, "c", 4, 5).text);
try {
  new Failing(-2);
} catch (e:ArgumentError) {
  trace("thrown", e.message);
}
trace("not thrown", new Failing(1) != null);
try {
  new Deep(0);
} catch (e:Error) {
  trace("deep", e.errorID);
}
trace("early", Early.first, new Later(3).n);
tracing = false;
var total:Number = 0;
for (var i:int = 0; i < 2000; i++) {
  var s:Square = new Square(i, null);
  total += s.side + s.sides;
}
trace("loop", total, made);
