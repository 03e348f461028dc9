// A movie whose debugger tag comes a frame after its block: the block loads before any debugger
// exists, and the tool that connects at the tag still hears of its script in the handshake, stops the
// movie, breaks on the trace line and reads the local there (debugging_tool.py prints what it saw).
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;

  public class tag_after_code extends MovieClip {
    private var frames:int = 0;

    public function tag_after_code() {
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(e:Event):void {
      frames++;
      var tripled:int = frames * 3;
      trace("frame", frames, tripled);
    }
  }
}
