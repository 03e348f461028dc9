// The document class of a movie program built by lsbuild --player: it reads its frame, the movie's
// header and the player's clock.
package {
  import lumio.display.MovieClip;
  import lumio.utils.getTimer;

  public class player_sample extends MovieClip {
    public function player_sample() {
      addFrameScript(0, showFrame);
    }

    private function showFrame():void {
      trace("frame " + currentFrame + " of " + totalFrames + " at " + getTimer() + " ms, " + loaderInfo.width + "x" +
            loaderInfo.height + " at " + loaderInfo.frameRate + " fps");
    }
  }
}
