// A movie whose first frame script spins, played under the debugging tool: the tool shortens the
// script time limit, the spin times out, the tool hears that the script is stuck, and the movie
// catches the timeout error (debugging_tool.py prints what it saw).
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;

  public class script_stuck extends MovieClip {
    private var spun:Boolean = false;

    public function script_stuck() {
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(e:Event):void {
      if (spun) return;
      spun = true;
      try {
        while (true) {}
      } catch (error:Error) {
        trace("stopped:", error.errorID);
      }
    }
  }
}
