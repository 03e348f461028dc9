// A three-frame timeline traced frame by frame: the document class is built once, its frame scripts
// run each time their frames show, and the timeline loops from its last frame to its first.
package {
  import lumio.display.MovieClip;

  public class frame_traces extends MovieClip {
    public function frame_traces() {
      trace("constructed with " + totalFrames + " frames");
      addFrameScript(0, showFrame, 1, showFrame, 2, showFrame);
    }

    private function showFrame():void {
      trace("frame " + currentFrame);
    }
  }
}
