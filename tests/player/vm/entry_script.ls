// A movie's entry script on its own: no display object is made, so lsrun runs the same block and
// prints the same lines. Traces of each kind of value, errors caught with their numbers and texts (a
// runaway recursion among them), then an uncaught error: its text and stack go to standard error after
// the traces written before it, and the run ends with status 1.
package {
  import lumio.display.Sprite;

  // The document class, never made: the entry script fails before the first frame.
  public class entry_script extends Sprite {}
}

import lumio.utils.getTimer;

function depth(n:int):int { return depth(n + 1) + 1; }

function attempt(label:String, f:Function):void {
  try {
    f();
    trace(label, "returned");
  } catch (e:Error) {
    trace(label, e.errorID, e.message);
  }
}

function check(count:int):void {
  if (count > 2) throw new RangeError("count " + count + " is past 2");
}

trace("values", 1, -0.5, true, null, undefined, "text", [1, [2, 3]], {a: 1}.a);
trace("clock", getTimer() >= 0);
attempt("null property", function():void { var o:Object = null; o.x = 1; });
attempt("recursion", function():void { depth(0); });
attempt("after the recursion", function():void { check(1); });
check(3);
trace("not reached");
