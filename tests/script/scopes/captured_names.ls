// Names a closure or a class method finds in a scope rather than among the package's definitions, each
// read many times so that every search answers from what it remembered of the last one: closures of
// the same code over different activations, a closure over an instance (its `this` differs from
// closure to closure), a name declared again by an inner function (the nearer scope wins), a read
// inside a `with` block and a closure made inside one (whose object gains and loses the name), a
// catch block's variable read from a closure, the same name read by one closure code from a captured
// local and by another from the package, a captured local written between reads, and package names
// read by a package function whose locals live in an activation on its scope stack (a package
// variable rewritten between reads, and inside a catch block, one scope more); last, a sort's
// comparator reading its maker's local table, made over a different table at each sort.
package {
  public var shared:String = "package";

  public class Box {
    public var content:int;
    public function Box(content:int) { this.content = content; }
    public function reader():Function { return function():int { return content; }; }
  }

  public function counterFrom(start:int):Function {
    var count:int = start;
    return function():int { count += 1; return count; };
  }

  public function nearest():Function {
    var depth:String = "outer";
    var middle:Function = function():Function {
      var depth:String = "middle";
      return function():String { return depth; };
    };
    return middle();
  }

  public function sharedReaders():Array {
    var shared:String = "local";
    return [function():String { return shared; }];
  }

  public function packageReader():String { return (function():String { return shared; })(); }

  public function withReaders(scope:Object):Array {
    var tag:String = "captured";
    var inside:Function;
    with (scope) { inside = function():String { return tag; }; }
    var around:Function = function():String { with (scope) { return tag; } };
    return [inside, around];
  }

  public var total:int = 0;
  public function activationReads(n:int):String {
    var step:Function = function():int { return n; };
    var text:String = "";
    for (var i:int = 0; i < 3; i++) { text += shared + ":" + total + " "; total += step(); }
    try { throw new Error("e"); } catch (e:Error) { text += shared + ":" + total; }
    return text;
  }

  public function rankedBy(weights:Object, names:Array):String {
    var table:Object = weights;
    var sorted:Array = names.slice();
    sorted.sort(function (x:String, y:String):int { return table[x] - table[y]; });
    return sorted.join("");
  }

  public function caught():Function {
    try { throw new Error("thrown"); } catch (e:Error) { return function():String { return e.message; }; }
    return null;
  }
}

var first:Function = counterFrom(0);
var second:Function = counterFrom(100);
var a:Function = new Box(1).reader();
var b:Function = new Box(2).reader();
var near:Function = nearest();
var local:Function = sharedReaders()[0];
var scope:Object = {};
var withs:Array = withReaders(scope);
var catchRead:Function = caught();
var seen:String = "";
for (var i:int = 0; i < 4; i++) {
  if (i == 2) scope.tag = "with";
  if (i == 3) delete scope.tag;
  seen += first() + "," + second() + "," + a() + "," + b() + "," + near() + "," + local() + "," + packageReader() +
          "," + withs[0]() + "," + withs[1]() + "," + catchRead() + "," + activationReads(i) + " ";
  shared = "package" + i;
}
trace(seen);
var ranks:String = "";
for (var r:int = 0; r < 4; r++) {
  ranks += rankedBy(r % 2 == 0 ? {a: 3, b: 1, c: 2, d: 4} : {a: 1, b: 4, c: 3, d: 2}, ["a", "b", "c", "d"]) + " ";
}
trace(ranks);
