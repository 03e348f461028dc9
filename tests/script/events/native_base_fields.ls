// Typed fields of script classes over an API class with a native object (Event): compiled code must
// find them after the native part, whose size only the runtime knows, and leave the event's own
// state alone.
import lumio.events.*;

class Measured extends Event {
  public var count:int;
  public var ratio:Number;
  public var done:Boolean;
  public var size:uint;
  public function Measured(type:String, count:int, ratio:Number) {
    super(type, true, true);
    this.count = count;
    this.ratio = ratio;
    done = true;
    size = 4000000000;
  }
}

var dispatcher:EventDispatcher = new EventDispatcher();
dispatcher.addEventListener("measure", function(event:Measured):void {
  event.count += 1;
  trace("heard:", event.count, event.ratio, event.done, event.size, event.target == dispatcher, event.eventPhase);
});
var measured:Measured = new Measured("measure", 41, 0.5);
trace("before:", measured.type, measured.bubbles, measured.cancelable, measured.target);
dispatcher.dispatchEvent(measured);
trace("after:", measured.count, measured.type, measured.target == dispatcher, measured.eventPhase);
var error:IOErrorEvent = new IOErrorEvent(IOErrorEvent.IO_ERROR, false, false, "Stream Error.", 2032);
trace(error.errorID, error.text, error.type, error.target);
