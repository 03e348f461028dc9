// The vector classes: type application, identity of specialisations, construction rules and their
// errors, conversion by call, nested vectors.
function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    // Coercion messages name the value with its address: only the number is stable.
    trace(label, "threw", e.errorID, e.errorID == 1034 ? "" : e.message);
  }
}

trace("builtin identity", Vector.<int> === Vector.<int>, Vector.<Number> === Vector.<Number>);
trace("star and Object differ", Vector.<*> === Vector.<Object>, Vector.<String> === Vector.<String>);
trace("class texts", Vector.<int>, Vector.<*>, Vector.<String>);
attempt("new Vector", function():* { return new Vector(); });
attempt("three arguments", function():* { return new Vector.<int>(1, false, 3); });

var nested:Vector.<Vector.<int>> = new Vector.<Vector.<int>>();
nested.push(new <int>[1, 2], new <int>[3]);
nested[1].push(4);
trace("nested", nested.length, nested[0], nested[1], nested[1].length);
attempt("nested wrong element", function():* { var o:* = nested; o.push(new <uint>[1]); return o.length; });
trace("is", nested is Vector.<Vector.<int>>, nested[0] is Vector.<int>, new Vector.<String>() is Vector.<*>);

var converted:Vector.<int> = Vector.<int>([1, "2", 3.5]);
trace("call converts", converted, converted.length, Vector.<int>(converted) === converted, Vector.<int>(null));
attempt("call with two", function():* { return Vector.<int>(1, 2); });
var big:Vector.<String> = new Vector.<String>(2);
trace("object defaults", big[0], big[1], big.length);
