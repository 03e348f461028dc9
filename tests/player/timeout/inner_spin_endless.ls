// A frame script whose inner loop calls nothing and never ends, under the bundle's one-second script
// limit (zqs.cfg beside the movie): the loop's back edge counts its interrupt poll down, yet the
// time-out still ends it, as an error the script catches.
package {
  import lumio.display.MovieClip;

  public class inner_spin_endless extends MovieClip {
    public function inner_spin_endless() {
      addFrameScript(1, spinFrame);
    }

    private function spinFrame():void {
      var points:Vector.<Number> = new Vector.<Number>();
      for (var i:int = 0; i < 10; i++) points.push(i * 0.5);
      try {
        trace("sum", spin(points));
      } catch (error:Error) {
        trace("caught", error.errorID, error.message);
      }
    }

    // Outside the try, so that the loops' registers stay ints and numbers.
    private function spin(points:Vector.<Number>):Number {
      var sum:Number = 0;
      for (var round:int = 0; round < 3; round++) {
        var v:int = 0;
        while (sum >= 0) {
          sum += points[v];
          v = (v + 1) % 10;
        }
      }
      return sum;
    }
  }
}
