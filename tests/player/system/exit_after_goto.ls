// A frame script that a goto from a listener runs exits with 3; the listener goes on after the goto
// returns, and its trace ends it: nothing is written after the exit.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.system.System;

  public class exit_after_goto extends MovieClip {
    public function exit_after_goto() {
      stop();
      addFrameScript(4, function():void {
        trace("frame", currentFrame, "exits with 3");
        System.exit(3);
      });
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        gotoAndStop(5);
        trace("not written after the exit");
      });
    }
  }
}
