// A frame script that spins under the bundle's one-second script limit (zqs.cfg beside the movie): the
// first time-out is an error it can catch; spinning on, it is ended for good, which no handler sees,
// and the player goes on: the clip that ran it stops, as after any uncaught error, while enter-frame
// listeners hear the next frames.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;

  public class spinning_frame extends MovieClip {
    private var spun:Boolean = false;

    public function spinning_frame() {
      addFrameScript(1, spinFrame);
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function spinFrame():void {
      trace("frame " + currentFrame + " spins");
      spun = true;
      try {
        while (true) {}
      } catch (error:Error) {
        trace("caught", error.errorID, error.message);
      }
      try {
        while (true) {}
      } catch (error:Error) {
        trace("caught again", error.errorID);
      }
      trace("after the second spin");
    }

    private function onFrame(event:Event):void {
      if (spun) trace("enterFrame after the spin, at frame " + currentFrame);
    }
  }
}
