// Package int variables written by name (a findpropstrict of the global object, then the slot) and
// read back as the global object's int slots: written by the reading function, by another function,
// by a closure and from file-level code; written and read with a second scope on the frame (a catch
// block); a local and a parameter of the same name that shadow them; read during the package's own
// initialisation, before the statement that sets them has run; and a constant too wide for a 16-bit
// immediate read beside them.
package {
  public const WIDE:int = -2147483648;
  public var early:int = readEarly();
  public var seed:int = 42;
  public var steps:int;

  public function readEarly():int { return seed * 10 + steps; }
  public function next():int {
    seed = (seed * 16807) % 2147483647;
    steps++;
    return seed;
  }
  public function reset(value:int):void { seed = value; }
  public function shadowed(seed:int):String {
    var steps:int = seed + 1;
    steps += 2;
    return seed + "/" + steps;
  }
  public function local():String {
    var seed:String = "local";
    return seed + ":" + steps;
  }
  public function writer():Function {
    var calls:int = 0;
    return function (value:int):int {
      calls++;
      seed = value + calls;
      return seed;
    };
  }
  public function inCatch():String {
    try {
      throw new Error("e");
    } catch (e:Error) {
      seed = seed % 1000 + 1;
      steps = steps + 100;
      return e.message + seed + "," + steps;
    }
    return "";
  }
  public function wideSum():Number { return WIDE + seed; }
}

var fileSteps:int = 0;
function fileStep():int {
  fileSteps++;
  seed = seed - fileSteps;
  return seed;
}

trace(early, seed, steps);
var line:String = "";
for (var i:int = 0; i < 6; i++) line += next() + " ";
trace(line, steps);
reset(7);
trace(next(), shadowed(3), local(), seed);
var write:Function = writer();
for (var k:int = 0; k < 3; k++) trace(write(k * 5), next(), inCatch(), fileStep());
seed = 2147483647;
trace(seed, next(), wideSum(), steps);
