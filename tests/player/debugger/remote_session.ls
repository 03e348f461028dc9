// A movie played under a debugging tool that connects to the player's listening port: the tool
// stops the movie, sets a breakpoint on the trace line, changes a local there, clears the breakpoint
// and lets the movie go on, then ends the application after the third frame's trace: no later frame
// runs (debugging_tool.py prints what it saw).
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;

  public class remote_session extends MovieClip {
    private var frames:int = 0;

    public function remote_session() {
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(e:Event):void {
      frames++;
      var doubled:int = frames * 2;
      trace("frame", frames, doubled);
    }
  }
}
