// A listener that throws is reported like an uncaught error and the dispatch goes on with the next
// listener; the program runs to its end (and ends with status 1).
import lumio.events.*;

var dispatcher:EventDispatcher = new EventDispatcher();
dispatcher.addEventListener("fail", function(event:Event):void {
  throw new Error("listener failed");
}, false, 1);
dispatcher.addEventListener("fail", function(event:Event):void {
  trace("the next listener runs");
});
trace("answer:", dispatcher.dispatchEvent(new Event("fail")));
trace("the program goes on");
