// setTimeout and setInterval: ids count up from 1 and are never given twice; the rest arguments reach
// the closure; a cleared timeout never runs; clearing an unknown id, an id twice or 0 does nothing.
// Each line names the frame (about 42 ms each) in which it happened.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.utils.clearInterval;
  import lumio.utils.clearTimeout;
  import lumio.utils.setInterval;
  import lumio.utils.setTimeout;

  public class timer_package_functions extends MovieClip {
    private var frame:int = 0;
    private var repeating:uint;
    private var repeats:int = 0;

    public function timer_package_functions() {
      addEventListener(Event.ENTER_FRAME, function(e:Event):void { frame++; });
      var first:uint = setTimeout(function(a:String, b:int):void {
        trace("frame", frame, "timeout 1 runs with", a, b);
      }, 100, "x", 7);
      var cleared:uint = setTimeout(function():void { trace("the cleared timeout ran: wrong"); }, 50);
      repeating = setInterval(onInterval, 60, "tick");
      trace("ids", first, cleared, repeating);
      clearTimeout(cleared);
      clearTimeout(cleared);
      clearInterval(0);
      clearInterval(99);
      var late:uint = setTimeout(function():void {
        trace("frame", frame, "timeout", late, "runs; a new one gets id", setTimeout(function():void {
          trace("frame", frame, "nested timeout runs");
        }, 0));
      }, 250);
      trace("after clearing, the next id is", late);
    }

    private function onInterval(word:String):void {
      repeats++;
      trace("frame", frame, "interval", repeating, word, repeats);
      if (repeats == 3) {
        clearInterval(repeating);
        trace("interval cleared from its own closure");
      }
    }
  }
}
