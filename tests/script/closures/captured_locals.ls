// A function that makes closures keeps in its activation only the locals its closures name; every
// other local is a register. Each case mixes both kinds: uncaptured locals of every type start at
// their defaults and keep their values while closures change the captured ones, captured
// parameters and uncaptured ones, a grandchild closure reaching its grandparent's local, a nested
// function's own local that shadows an outer one, a local function called only by its maker and
// one that calls itself, `arguments` beside a closure, and a `with` block, which keeps every local
// findable by name.
package {
  public function defaultsBesideClosure():String {
    var n:Number;
    var i:int;
    var u:uint;
    var s:String;
    var b:Boolean;
    var o:Object;
    var a:*;
    var captured:int = 1;
    var read:Function = function():int { return captured; };
    return [n, i, u, s, b, o, a, read()].join(" ");
  }

  public function counted(limit:int, step:int):String {
    var total:int = 0;
    var calls:int = 0;
    var add:Function = function(amount:int):void { total += amount; calls++; };
    for (var k:int = 0; k < limit; k++) {
      add(step);
      step += 1;  // a parameter no closure names
    }
    return "total " + total + " calls " + calls + " k " + k + " step " + step;
  }

  public function capturedParameter(base:String, unused:String):Function {
    unused = unused + "!";
    return function(suffix:String):String { base += suffix; return base; };
  }

  public function grandchild():String {
    var deep:String = "grand";
    var plain:String = "parent";
    var middle:Function = function():Function {
      var mid:String = "middle";
      return function():String { return deep + "/" + mid; };
    };
    return middle()() + " " + plain;
  }

  public function shadowed():String {
    var name:String = "outer";
    var other:String = "kept";
    var inner:Function = function():String {
      var name:String = "inner";
      return name;
    };
    name = name + "+";
    return inner() + " " + name + " " + other;
  }

  public function localFunctions(n:int):String {
    function twice(x:int):int { return x * 2; }
    function factorial(x:int):int { return x <= 1 ? 1 : x * factorial(x - 1); }
    var make:Function = function():int { return n; };
    return twice(n) + " " + factorial(n) + " " + make();
  }

  public function argumentsBeside(first:int):String {
    var seen:Function = function():int { return first; };
    var count:int = arguments.length;
    return count + " " + arguments[0] + " " + seen();
  }

  public function insideWith(scope:Object):String {
    var plain:String = "local";
    var late:Function = function():String { return "closure"; };
    with (scope) { return plain + " " + late() + " " + extra; }
  }

  trace(defaultsBesideClosure());
  trace(counted(4, 10));
  var grow:Function = capturedParameter("a", "b");
  grow("b");
  trace(grow("c"));
  trace(grandchild());
  trace(shadowed());
  trace(localFunctions(5));
  trace(argumentsBeside(3, 4, 5));
  trace(insideWith({extra: "from the object", plain: "shadowing"}));
}
