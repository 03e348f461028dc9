// The demo movie that `./build.sh run` plays: a ball bounces across a line of text, one position per
// frame. Its timeline has four frames whose scripts all move the ball; the timeline loops.
package {
  import lumio.display.MovieClip;
  import lumio.utils.getTimer;

  public class Demo extends MovieClip {
    private static const WIDTH:int = 40;
    private var position:int = 0;
    private var step:int = 1;

    public function Demo() {
      trace("demo: a ball on a " + WIDTH + "-column line, " + totalFrames + " frames a loop");
      addFrameScript(0, move, 1, move, 2, move, 3, move);
    }

    private function move():void {
      var line:String = "|";
      for (var column:int = 0; column < WIDTH; ++column) line += column == position ? "o" : " ";
      trace(line + "| frame " + currentFrame + ", " + getTimer() + " ms");
      if (position + step < 0 || position + step >= WIDTH) step = -step;
      position += step;
    }
  }
}
