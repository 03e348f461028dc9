// A catch variable that closures capture outlives its clause: each closure keeps the value
// caught when it was made, at script level, in functions, in loops and in nested clauses.
var saved:Array = [];
for (var i:int = 0; i < 3; i++) {
  try {
    throw "thrown " + i;
  } catch (e:String) {
    saved.push(function():String { return e; });
  }
}
for each (var f:Function in saved) trace(f());

function keep(message:String):Function {
  try {
    throw new RangeError(message);
  } catch (e:RangeError) {
    return function():String { return e.name + ": " + e.message; };
  }
  return null;
}
trace(keep("first")());
trace(keep("second")());

function nested():Function {
  var outer:String = "outer";
  try {
    throw 1;
  } catch (a:*) {
    try {
      throw 2;
    } catch (b:*) {
      return function():String { return outer + " " + a + " " + b; };
    }
  }
  return null;
}
trace(nested()());

// The closure sees assignments made to the variable after it was created.
var later:Function;
try {
  throw "before";
} catch (e:*) {
  later = function():* { return e; };
  e = "after";
}
trace(later());

// A variable that no closure captures, beside one that is captured.
try {
  throw 7;
} catch (plain:int) {
  trace("plain", plain + 1);
}

// A typed clause that does not match passes the value on to the next clause.
function typed(value:*):String {
  try {
    throw value;
  } catch (e:Error) {
    return (function():String { return "error " + e.message; })();
  } catch (e:*) {
    return (function():String { return "other " + e; })();
  }
  return "";
}
trace(typed(new Error("boom")));
trace(typed(3));

// With a finally block, the catch scope is left before the finally block runs.
function withFinally():String {
  var result:String = "";
  try {
    throw "x";
  } catch (e:*) {
    var g:Function = function():String { return e; };
    result = g();
  } finally {
    result += " done";
  }
  return result;
}
trace(withFinally());
