// stopAllMovieClips on a timeline clip: it and the clips below it stop; the clips beside it and the
// document play on.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;

  public class stop_all_clips extends MovieClip {
    // The timeline's named children.
    public var outer:MovieClip;
    public var sibling:MovieClip;
    private var frames:int = 0;

    public function stop_all_clips() {
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function frameOf(clip:MovieClip):String {
      return clip == null ? "none" : String(clip.currentFrame);
    }

    private function onFrame(e:Event):void {
      frames++;
      var inner:MovieClip = outer != null ? outer.getChildByName("inner") as MovieClip : null;
      trace("found by name: " + (getChildByName("outer") == outer) + " " + (getChildByName("sibling") == sibling));
      trace("frame " + frames + ": document " + currentFrame + ", outer " + frameOf(outer) + ", inner " +
            frameOf(inner) + ", sibling " + frameOf(sibling));
      if (frames == 2) {
        outer.stopAllMovieClips();
        trace("outer stops all its clips");
      }
    }
  }
}
