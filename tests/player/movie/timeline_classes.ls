// The classes of a movie's timeline: the document class is built at the first frame, a class bound to
// a sprite placed in the third frame is built then, a backward goto replays the code tags without
// handing their block to the VM again, and a class name that names no class reports error 1014 while
// the other binding of its tag stays.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;

  public class timeline_classes extends MovieClip {
    private static var blockRuns:int = countBlockRun();
    public var ball:Ball;
    private var frames:int = 0;

    private static function countBlockRun():int {
      trace("block runs");
      return 1;
    }

    public function timeline_classes() {
      trace("document built at frame", currentFrame);
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(event:Event):void {
      ++frames;
      trace("frame", currentFrame, ball != null && ball == getChildByName("ball"));
      if (frames == 4) gotoAndPlay(1);
      if (frames == 7) {
        stop();
        removeEventListener(Event.ENTER_FRAME, onFrame);
        trace("done", blockRuns);
      }
    }
  }
}

package {
  import lumio.display.MovieClip;

  public class Ball extends MovieClip {
    public function Ball() {
      trace("Ball built at frame", MovieClip(parent).currentFrame);
    }
  }
}
