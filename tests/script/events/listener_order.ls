// Listener order and identity on a dispatcher outside the display list: higher priority first, equal
// priorities in registration order; duplicates refused (the first registration keeps its priority);
// one record per phase group; two closures of one method are one listener.
import lumio.events.*;

var calls:Array = [];
function recorder(name:String):Function {
  return function(event:Event):void { calls.push(name + "@" + event.eventPhase); };
}
function report(label:String):void {
  trace(label + ": " + calls.join(" "));
  calls = [];
}

var dispatcher:EventDispatcher = new EventDispatcher();
var low:Function = recorder("low");
var first:Function = recorder("first");
var second:Function = recorder("second");
var high:Function = recorder("high");
dispatcher.addEventListener("ping", low, false, -5);
dispatcher.addEventListener("ping", first);
dispatcher.addEventListener("ping", second);
dispatcher.addEventListener("ping", high, false, 10);
dispatcher.dispatchEvent(new Event("ping"));
report("priorities");

// The same listener again, at its priority and at another: nothing changes.
dispatcher.addEventListener("ping", first);
dispatcher.addEventListener("ping", first, false, 20);
dispatcher.dispatchEvent(new Event("ping"));
report("duplicates");

// A capture registration is a second record; a dispatcher outside the display list never calls it.
var captured:Function = recorder("captured");
dispatcher.addEventListener("ping", captured, true);
dispatcher.addEventListener("ping", captured, false, -10);
dispatcher.dispatchEvent(new Event("ping"));
report("capture and bubble");
dispatcher.removeEventListener("ping", captured);
trace("after removing the bubble record:", dispatcher.hasEventListener("ping"));
dispatcher.removeEventListener("ping", captured, true);
dispatcher.dispatchEvent(new Event("ping"));
report("capture record gone");

// Method closures of one method on one object are one listener.
class Counter {
  public var count:int = 0;
  public function onPing(event:Event):void { ++count; }
}
var counter:Counter = new Counter();
var other:EventDispatcher = new EventDispatcher();
other.addEventListener("ping", counter.onPing);
other.addEventListener("ping", counter.onPing);
other.dispatchEvent(new Event("ping"));
trace("closure calls:", counter.count);
other.removeEventListener("ping", counter.onPing);
other.dispatchEvent(new Event("ping"));
trace("after removal:", counter.count, other.hasEventListener("ping"), other.willTrigger("ping"));

// Listeners are told apart by type.
other.addEventListener("pong", counter.onPing);
trace("ping:", other.hasEventListener("ping"), "pong:", other.hasEventListener("pong"));

// A listener removed during the dispatch still runs in it when its turn has not come; one added does not.
var live:EventDispatcher = new EventDispatcher();
var late:Function = recorder("late");
var added:Function = recorder("added");
live.addEventListener("ping", function(event:Event):void {
  calls.push("remover");
  live.removeEventListener("ping", late);
  live.addEventListener("ping", added);
});
live.addEventListener("ping", late);
live.dispatchEvent(new Event("ping"));
report("changes during dispatch");
live.dispatchEvent(new Event("ping"));
report("next dispatch");

// Priorities registered during a dispatch: the walk goes on with the highest priority below the one
// that ran, read from the live table, so a new priority below is heard in the same dispatch and one
// above waits for the next; the buckets already there are all reached.
var growing:EventDispatcher = new EventDispatcher();
var grown:Boolean = false;
growing.addEventListener("ping", function(event:Event):void {
  calls.push("top");
  if (grown) return;
  grown = true;
  growing.addEventListener("ping", recorder("above"), false, 20);
  growing.addEventListener("ping", recorder("between"), false, 5);
  growing.addEventListener("ping", recorder("lowest"), false, -10);
}, false, 10);
growing.addEventListener("ping", recorder("bottom"), false, 0);
growing.dispatchEvent(new Event("ping"));
report("priorities added during dispatch");
growing.dispatchEvent(new Event("ping"));
report("next dispatch");

// A listener that dispatches again on its own target: a priority the nested walk adds below the
// outer one is heard by the outer walk as well, after the nested dispatch.
var nesting:EventDispatcher = new EventDispatcher();
var depth:int = 0;
nesting.addEventListener("ping", function(event:Event):void {
  calls.push("outer" + depth);
  if (depth > 0) return;
  ++depth;
  nesting.dispatchEvent(new Event("ping"));
  --depth;
}, false, 10);
nesting.addEventListener("ping", function(event:Event):void {
  calls.push("base" + depth);
  if (depth > 0) nesting.addEventListener("ping", recorder("middle"), false, 5);
}, false, 0);
nesting.dispatchEvent(new Event("ping"));
report("priority added in a nested dispatch");

// Argument checks.
for each (var bad:Array in [[null, low], ["ping", null]]) {
  try {
    dispatcher.addEventListener(bad[0], bad[1]);
  } catch (error:TypeError) {
    trace(error);
  }
}
try {
  dispatcher.hasEventListener(null);
} catch (error:TypeError) {
  trace(error);
}
