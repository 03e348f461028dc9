// Locals that closures keep live in activation objects; each starts with the initial value of its
// type, also in a function made inside another function.
package {
  public function counter():Function {
    var count:int;
    var label;
    var ratio:Number;
    var flag:Boolean;
    var text:String;
    var any:*;
    return function():String {
      count++;
      return count + " " + label + " " + ratio + " " + flag + " " + text + " " + any;
    };
  }
  // Locals that all start zero-filled need no initialiser.
  public function ints():Function {
    var n:int;
    var u:uint;
    var done:Boolean;
    return function():String { return ++n + " " + u + " " + done; };
  }
  public function nested():Function {
    return function():Function {
      var inner;
      var scale:Number;
      var steps:uint;
      return function():String { return inner + " " + scale + " " + steps; };
    };
  }
}
var next:Function = counter();
next();
trace("counter", next());
trace("nested", nested()()());
var twice:Function = ints();
twice();
trace("ints", twice());
