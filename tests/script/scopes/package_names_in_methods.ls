// Package constants, variables and functions read by name from the places whose scope search ends
// among the package's definitions, each many times: methods of a class and of its subclasses (one
// of which declares a field of the same name), a static method, closures made again at every call
// (each with a captured chain of its own), a closure made once and called on other receivers, and
// code inside a `with` over an object that has the same name for a while.
package {
  public const STEP:int = 3;
  public const LABEL:String = "step";
  public var counter:int = 0;
  public function bump(by:int):int { counter += by; return counter; }

  public class Walker {
    public var total:int = 0;
    public function walk(times:int):int {
      for (var i:int = 0; i < times; i++) total += STEP;
      return total;
    }
    public function describe():String { return LABEL + " " + STEP + " " + total; }
    public static function twice():int { return STEP * 2 + bump(1); }
    public function adders(count:int):Array {
      var made:Array = [];
      for (var i:int = 0; i < count; i++) {
        var base:int = i;
        made.push(function(n:int):int { return n + base * STEP + counter; });
      }
      return made;
    }
  }
  public class FastWalker extends Walker {
    override public function walk(times:int):int { return super.walk(times * 2) + STEP; }
  }
  public class ShadowWalker extends Walker {
    public var STEP:int = 1000;
    public function ownStep():int { return STEP; }
  }
}

var walkers:Array = [new Walker(), new FastWalker(), new ShadowWalker(), new Walker()];
var line:Array = [];
for (var round:int = 0; round < 50; round++) {
  for (var w:int = 0; w < walkers.length; w++) {
    var walker:Walker = walkers[w];
    var result:int = walker.walk(round % 5);
    if (round == 49) line.push(result + " " + walker.describe());
  }
}
trace("walkers", line.join(" | "), (walkers[2] as ShadowWalker).ownStep());

var statics:int = 0;
for (var s:int = 0; s < 100; s++) statics += Walker.twice();
trace("statics", statics, counter);

// Closures made again at every call, each reading the package names through its own chain.
var sum:int = 0;
for (var c:int = 0; c < 20; c++) {
  var made:Array = walkers[c & 3].adders(5);
  for (var k:int = 0; k < made.length; k++) sum += made[k](c);
}
trace("closures", sum);

// One closure called on other receivers.
var reader:Function = function():String { return LABEL + ":" + STEP + ":" + this; };
var receivers:Array = [1, "two", null, walkers[0], {}];
var read:Array = [];
for (var r:int = 0; r < receivers.length * 4; r++) read.push(reader.call(receivers[r % receivers.length]));
trace("receivers", read.slice(0, 5).join(" "), read.length);

// Inside a `with`: the object's own name while it has one, the package's after.
var cover:Object = {STEP: -1};
var seen:Array = [];
with (cover) {
  for (var v:int = 0; v < 4; v++) {
    seen.push(STEP);
    if (v == 1) delete cover.STEP;
  }
}
trace("with", seen.join(","));
