// Class-typed and String arguments that the caller has tested (read a field of, or called a method
// on) before it passes them, beside the same arguments untested and null: the callee sees the value
// the caller gave, and a null one still raises its error in the callee, in the caller's next use or
// not at all where nothing reads it.

final class Cell {
  public var v:int;
  public var next:Cell;
  public function Cell(v:int) { this.v = v; }
}

final class Pair {
  public var a:Cell;
  public var b:Cell;
}

// Small callees, compiled into their callers.
function valueOf(c:Cell):int { return c.v; }
function linked(c:Cell, to:Cell):void { c.next = to; }
function orNull(c:Cell):String { return c == null ? "null" : String(c.v); }
function lengthOf(s:String):int { return s.length; }
function joined(s:String, t:String):String { return s + "/" + t; }
function same(c:Cell):Cell { return c; }

function run(c:Cell, d:Cell, s:String):String {
  var first:int = c.v;                     // c tested here
  linked(c, d);                            // c passed tested, d untested (may be null)
  var out:String = first + " " + valueOf(c) + " " + orNull(d) + " " + orNull(c.next);
  var n:int = s.length;                    // s tested here
  out += " " + n + " " + lengthOf(s) + " " + joined(s, s);
  var back:Cell = same(c);                 // c returned as it came
  return out + " " + (back == c) + " " + back.v;
}

function caught(f:Function):String {
  try {
    return String(f());
  } catch (e:TypeError) {
    return "TypeError " + e.errorID;
  }
  return "";
}

var one:Cell = new Cell(1);
var two:Cell = new Cell(2);
trace("both:", run(one, two, "abc"));
trace("second null:", run(new Cell(3), null, "xy"));
trace("first null:", caught(function ():* { return run(null, two, "abc"); }));
trace("string null:", caught(function ():* { return run(new Cell(4), two, null); }));
trace("null into callee:", caught(function ():* { return valueOf(null); }));
trace("null link:", caught(function ():* { linked(null, two); return "linked"; }));

// A value tested in one branch and not in the other, passed after the branches join.
function joinedPaths(p:Pair, known:Boolean):String {
  var c:Cell = p.a;
  if (known) c.v += 10;
  else if (c == null) c = p.b;
  return orNull(c) + " " + caught(function ():* { return valueOf(c); });
}
var pair:Pair = new Pair();
pair.b = new Cell(7);
trace("joined, unknown:", joinedPaths(pair, false));
pair.a = new Cell(5);
trace("joined, known:", joinedPaths(pair, true));
