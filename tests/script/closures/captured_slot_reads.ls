// Closures read their makers' locals of every storage (int, uint, Number, Boolean, String, a class,
// untyped) many times: each read sees the value the last write left, whether the maker or a closure
// wrote it, the defaults before any write, a Number's fraction and its sum with a read of another
// closure; a closure two functions deep reads its grandparent's local past its parent's, whose own
// local of another name sits between; closures made in a loop each read their own activation.
package {
  public class Point {
    public var x:int;
    public function Point(x:int) { this.x = x; }
  }

  public function storages():String {
    var i:int;
    var u:uint;
    var n:Number;
    var b:Boolean;
    var s:String;
    var p:Point;
    var any:*;
    var read:Function = function():String { return [i, u, n, b, s, p == null ? "null" : p.x, any].join(","); };
    var seen:Array = [read()];
    for (var k:int = 1; k <= 3; k++) {
      i = -k;
      u = 4294967295 - k;
      n = k / 4;
      b = k % 2 == 1;
      s = "s" + k;
      p = new Point(k * 10);
      any = k == 2 ? "two" : k;
      seen.push(read());
    }
    return seen.join(" | ");
  }

  public function sharedCounter():String {
    var total:Number = 0.5;
    var add:Function = function(step:Number):Number { total += step; return total; };
    var twice:Function = function():Number { return total + total; };
    var out:Array = [];
    for (var k:int = 0; k < 4; k++) out.push(add(0.25) + twice());
    total = -1;
    out.push(twice());
    return out.join(",");
  }

  public function grandchild():String {
    var depth:int = 1;
    var middle:Function = function():Function {
      var label:String = "m";
      return function():String { depth *= 3; return label + depth; };
    };
    var inner:Function = middle();
    return inner() + inner() + inner();
  }

  public function perActivation():String {
    var readers:Array = [];
    for (var k:int = 0; k < 3; k++) readers.push(makeReader(k));
    var out:String = "";
    for (var round:int = 0; round < 2; round++) {
      for each (var reader:Function in readers) out += reader();
    }
    return out;
  }

  function makeReader(start:int):Function {
    var value:int = start * 100;
    return function():String { value += 1; return value + ";"; };
  }
}

trace(storages());
trace(sharedCounter());
trace(grandchild());
trace(perActivation());
