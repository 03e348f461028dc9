// A frame script whose inner loops call nothing, under the bundle's one-second script limit (zqs.cfg
// beside the movie). Such a loop's back edge counts its interrupt poll down rather than reading the
// interrupt word each time, yet the time-out still ends it, as an error the script catches: in the
// first spin the outer loop runs a short counted loop over a vector endlessly, in the second the inner
// loop itself never ends.
package {
  import lumio.display.MovieClip;

  public class inner_spin extends MovieClip {
    public function inner_spin() {
      addFrameScript(1, spinFrame);
    }

    private function spinFrame():void {
      var points:Vector.<Number> = new Vector.<Number>();
      for (var i:int = 0; i < 10; i++) points.push(i * 0.5);
      try {
        trace("sum", sumForever(points));
      } catch (error:Error) {
        trace("caught", error.errorID, error.message);
      }
    }

    // Outside the try, so that the loops' registers stay ints and numbers.
    private function sumForever(points:Vector.<Number>):Number {
      var sum:Number = 0;
      var last:int = points.length - 1;
      while (true) {
        for (var v:int = 0; v < last; v += 2) sum += points[v] * points[int(v + 1)];
      }
      return sum;
    }
  }
}
