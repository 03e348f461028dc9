// Package variables and constants of every kind read by name in package functions, many times each,
// as the global object's slots: rewritten between reads by the reading function and by another one,
// read with a second scope on the frame (a function whose locals a closure captures, a catch block)
// and from file-level code, a name of the file's script beside the package's, and an object slot
// whose value changes class.
package {
  public const LIMIT:int = 2147483647;
  public const HALF:Number = 0.5;
  public const LABEL:String = "w";
  public var count:int = 0;
  public var total:uint = 4000000000;
  public var ratio:Number = 1.25;
  public var on:Boolean = false;
  public var name:String = "a";
  public var held:Object = null;
  public var anything:* = undefined;

  public function step():int {
    count = (count * 31 + 7) % LIMIT;
    return count;
  }
  public function readAll():String {
    return [count, total, ratio, on, name, held, anything, LIMIT, HALF, LABEL].join(",");
  }
  public function rewrite(i:int):void {
    total += 1;
    ratio *= 2;
    on = !on;
    name += LABEL;
    held = (i & 1) == 0 ? [i] : {at: i};
    anything = (i & 1) == 0 ? i : "s" + i;
  }
  public function loop(n:int):String {
    var seen:String = "";
    for (var i:int = 0; i < n; i++) {
      step();
      rewrite(i);
      if (i % 3 == 2) seen += readAll() + " | ";
    }
    return seen;
  }
  public function captured(n:int):Function {
    var local:int = n;
    return function ():String { return local + ":" + count + ":" + HALF + ":" + name.length; };
  }
  public function inCatch():String {
    try {
      throw new Error("x");
    } catch (e:Error) {
      return e.message + count + LABEL + ratio;
    }
    return "";
  }
}

var fileLevel:int = 3;
function fileFunction():String { return fileLevel + "/" + count + "/" + LABEL; }

trace(loop(9));
trace(captured(5)(), inCatch(), fileFunction());
for (var k:int = 0; k < 4; k++) {
  fileLevel += k;
  step();
  trace(fileFunction(), captured(k)(), inCatch());
}
