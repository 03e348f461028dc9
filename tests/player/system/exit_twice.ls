// Two exits: a frame script that a goto from a listener runs exits with 3, and the listener asks for
// 9 straight after the goto returns. The process ends with the first exit's status.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.system.System;

  public class exit_twice extends MovieClip {
    public function exit_twice() {
      stop();
      addFrameScript(4, function():void {
        trace("frame", currentFrame, "exits with 3");
        System.exit(3);
      });
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        gotoAndStop(5);
        System.exit(9);
      });
    }
  }
}
