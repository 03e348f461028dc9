// The two markers of the simulated second finger: the real one under the mouse (child 0) and the
// mock one (child 1) at the mouse position mirrored through a centre, so that moving the mouse
// pinches and turns; moving with the centre keeps the two fingers parallel. Neither marker is
// touchable. Each is 32 points square about its middle; until the framework has images and
// textures they are placed but draw nothing.
package skylark.events {
  import lumio.geom.Point;

  import skylark.display.Sprite;

  internal class TouchMarker extends Sprite {
    // The marker's side in points (its texture is that many pixels times the content scale factor).
    private static const SIZE:Number = 32;

    private var _center:Point;

    public function TouchMarker() {
      super();
      _center = new Point();
      for (var i:int = 0; i < 2; ++i) {
        var marker:Sprite = new Sprite();
        marker.pivotX = marker.pivotY = SIZE / 2;
        marker.touchable = false;
        addChild(marker);
      }
    }

    // With the centre, the centre keeps its offset from the real marker.
    public function moveMarker(x:Number, y:Number, withCenter:Boolean = false):void {
      if (withCenter) {
        _center.x += x - realMarker.x;
        _center.y += y - realMarker.y;
      }
      realMarker.x = x;
      realMarker.y = y;
      mockMarker.x = 2 * _center.x - x;
      mockMarker.y = 2 * _center.y - y;
    }

    // The real marker stays; the mock one is mirrored through the new centre.
    public function moveCenter(x:Number, y:Number):void {
      _center.x = x;
      _center.y = y;
      moveMarker(realX, realY);
    }

    private function get realMarker():Sprite { return getChildAt(0) as Sprite; }
    private function get mockMarker():Sprite { return getChildAt(1) as Sprite; }

    public function get realX():Number { return realMarker.x; }
    public function get realY():Number { return realMarker.y; }
    public function get mockX():Number { return mockMarker.x; }
    public function get mockY():Number { return mockMarker.y; }
  }
}
