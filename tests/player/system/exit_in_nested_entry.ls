// System.exit in a frame script that a goto from a listener runs (a script entry inside the
// listener's): the frame script ends there, and the listener it returns to ends at its next check (the
// call of its helper), whether or not the goto's builtin work took the termination on the way back.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.system.System;

  public class exit_in_nested_entry extends MovieClip {
    public function exit_in_nested_entry() {
      stop();
      addFrameScript(4, function():void {
        trace("frame", currentFrame, "exits");
        System.exit(3);
        trace("not reached in the frame script");
      });
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        trace("listener goes to frame 5");
        gotoAndStop(5);
        say("not reached in the listener");
      });
    }

    private function say(text:String):void {
      trace(text);
    }
  }
}
