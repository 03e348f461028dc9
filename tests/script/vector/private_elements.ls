// Vectors whose element class is private to this file: the specialisation's name carries the
// private namespace's index, and every way of naming the type finds the same class.
import vexcore.*;

class Hidden {
  public var n:int;
  public function Hidden(n:int = 0) { this.n = n; }
}

function total(items:Vector.<Hidden>):int {
  var sum:int = 0;
  for each (var h:Hidden in items) sum += h.n;
  return sum;
}

var first:Class = Vector.<Hidden>;
var second:Class = Vector.<Hidden>;
trace("class", String(first), first === second);
trace("qualified name", getQualifiedClassName(first));

// A typed variable (named by the verifier) holds what the type application made.
var typed:Vector.<Hidden> = new Vector.<Hidden>();
typed.push(new Hidden(2), new Hidden(5));
trace("instance", getQualifiedClassName(typed), typed is Vector.<Hidden>, typed is first);
trace("typed parameter", total(typed));
var untyped:* = new first(1);
untyped[0] = new Hidden(7);
trace("made from the class object", total(untyped), untyped is Vector.<Hidden>, untyped.length);

// Nested: the outer element is the inner vector, which lives in a public namespace.
var nested:Vector.<Vector.<Hidden>> = new <Vector.<Hidden>>[typed];
trace("nested", getQualifiedClassName(nested), nested[0] === typed);

var description:XML = describeType(typed, LUMIO10_FLAGS);
trace("describeType", description.@name, description.@base, description.@isFinal);
