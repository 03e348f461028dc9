// Shapes made by script all stand on one character of the running movie, 65528. This movie defines
// that id as a sprite: the first script shape marks the movie invalid (2136) and turns the character
// into a shape, so later script shapes are made and share it. A Shape class bound to a sprite is
// refused alike. Each shape's Graphics object is made on first read and stays the same, drawing into
// that shape only. The player then shuts down (the shown shape reads the former sprite's data as
// shape records and finds them damaged).
package {
  import lumio.display.Graphics;
  import lumio.display.MovieClip;
  import lumio.display.Shape;

  public class script_shapes extends MovieClip {
    public function script_shapes() {
      addFrameScript(0, firstFrame);
    }

    private static function made(make:Function):Shape {
      try {
        return make();
      } catch (e:Error) {
        trace(e);
      }
      return null;
    }

    private function firstFrame():void {
      trace("first shape: " + made(function():Shape { return new Shape(); }));
      var a:Shape = made(function():Shape { return new Shape(); });
      var b:Shape = made(function():Shape { return new Shape(); });
      trace("later shapes made: " + (a != null) + " " + (b != null));
      var g:Graphics = a.graphics;
      trace("graphics kept: " + (g == a.graphics) + ", its own per shape: " + (g != b.graphics));
      g.beginFill(0xFF0000);
      g.drawRect(0, 0, 10, 20);
      g.endFill();
      addChild(a);
      trace("drawn: " + a.width + "x" + a.height + ", hit " + a.hitTestPoint(5, 5, true) +
            ", the other " + b.width + "x" + b.height);
      trace("bound to a sprite: " + made(function():Shape { return new ShapeOnASprite(); }));
    }
  }
}

package {
  import lumio.display.Shape;

  public class ShapeOnASprite extends Shape {}
}
