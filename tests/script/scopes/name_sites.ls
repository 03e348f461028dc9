// Package names read by instructions of class methods and closures, each instruction many times, so
// that every one answers from what it remembered of its last search: constants, a variable rewritten
// between reads, a getter, a class and its static, a function called and a class constructed by name,
// reads inside a catch block (a second frame scope), closures made again at every call, methods
// whose many reads share the places of a small table, and a definition given up when its script's
// initialiser threw, whose replacement the same instructions must find.
package {
  public const A:int = 1;
  public const B:int = 2;
  public const C:int = 4;
  public const D:int = 8;
  public const E:Number = 0.5;
  public const F:String = "f";
  public var level:int = 0;
  public function get doubledLevel():int { return level * 2; }
  public function scaled(n:int):int { return n * 10; }

  public class Limits {
    public static const MOST:int = 100;
    public var made:int = A;
  }

  public class Reader {
    public function constants():Number { return A + B + C + D + E; }
    public function variable():String {
      var text:String = "";
      for (var i:int = 0; i < 3; i++) { text += level + "/" + doubledLevel + " "; level += 1; }
      return text;
    }
    public function calls():int { return scaled(A) + scaled(B) + new Limits().made + Limits.MOST; }
    public function caught():String {
      try { throw new Error("e"); } catch (error:Error) { return error.message + F + A + E; }
      return "";
    }
    public function closures():int {
      var base:int = B;
      var read:Function = function():int { return base + C + level; };
      return read();
    }
    // Forty reads in one method and as many in the next, more than the table has places for a
    // block of this size: their instructions take turns in the places they share.
    public function many():int {
      return A + B + C + D + A + B + C + D + A + B + C + D + A + B + C + D + A + B + C + D +
             A + B + C + D + A + B + C + D + A + B + C + D + A + B + C + D + A + B + C + D;
    }
    public function manyMore():String {
      return F + A + F + B + F + C + F + D + F + A + F + B + F + C + F + D + F + A + F + B +
             F + C + F + D + F + A + F + B + F + C + F + D + F + A + F + B + F + C + F + D;
    }
  }
  public class LaterReader extends Reader {
    // Not seen by the inherited methods, whose reads take the receiver by its declared class.
    public var A:int = 1000;
    public function own():int { return A; }
  }
}

var readers:Array = [new Reader(), new LaterReader(), new Reader()];
var lines:Array = [];
for (var round:int = 0; round < 30; round++) {
  var r:Reader = readers[round % 3];
  var line:String = r.constants() + " " + r.calls() + " " + r.caught() + " " + r.closures() + " " + r.many() +
                    " " + r.manyMore().length;
  if (round < 3 || round == 29) lines.push(line);
}
trace("reads", lines.join(" | "), (readers[1] as LaterReader).own());
level = 0;
trace("variable", readers[0].variable(), readers[1].variable(), readers[2].variable());
