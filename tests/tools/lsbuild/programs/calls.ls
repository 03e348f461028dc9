// Compiled methods called from native loops, and by name from a compiled caller.
import lumio.sampler.getInvocationCount;
package {
  public final class Visitor {
    // Callbacks that call nothing and have no loop: compiled without a frame of their own.
    public function visit(element:*, index:int, array:Array):void {}
    public function accept(element:*, index:int, array:Array):Boolean { return true; }
    public function refuse(element:*, index:int, array:Array):Boolean { return false; }
    // A method its compiled caller calls by name.
    public var step:int = 1;
    public function next():int { return step; }
    public function twice():int { return next() + next(); }
  }

  public var elements:Array = [];

  // Runs the Array method name over elements with callback while the host requests the script
  // timeout from another thread, a moment after the program writes "timing out": the loop is then
  // running, calling the callback, and only a callback's entry polls.
  public function timeOut(name:String, callback:Function):void {
    trace("timing out");
    try {
      elements[name](callback);
      trace(name, "ran to the end");
    } catch (e:Error) {
      trace(name, "stopped", e.errorID);
    }
  }
}
// Long enough that a loop still runs well after the request.
elements.length = 20000000;
var visitor:Visitor = new Visitor();
timeOut("forEach", visitor.visit);
timeOut("filter", visitor.refuse);
timeOut("every", visitor.accept);
timeOut("some", visitor.refuse);
// How often the sampler saw next() entered (-1 without a sampler).
visitor.twice();
trace("next entered", getInvocationCount(visitor, new QName("", "next")));
