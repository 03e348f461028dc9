// The two markers of the simulated second finger: the real one under the mouse (child 0) and the
// mock one (child 1) at the mouse position mirrored through a centre, so that moving the mouse
// pinches and turns; moving with the centre keeps the two fingers parallel. Both show one circle
// texture, 32 points square, pivoted at its middle; neither is touchable.
package skylark.events {
  import lumio.display.BitmapData;
  import lumio.display.Shape;
  import lumio.geom.Point;

  import skylark.core.Skylark;
  import skylark.display.Image;
  import skylark.display.Sprite;
  import skylark.textures.Texture;

  internal class TouchMarker extends Sprite {
    private var _center:Point;
    private var _texture:Texture;

    public function TouchMarker() {
      super();
      _center = new Point();
      _texture = createTexture();
      for (var i:int = 0; i < 2; ++i) {
        var marker:Image = new Image(_texture);
        marker.pivotX = _texture.width / 2;
        marker.pivotY = _texture.height / 2;
        marker.touchable = false;
        addChild(marker);
      }
    }

    override public function dispose():void {
      _texture.dispose();
      super.dispose();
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

    // A white translucent disc of radius 12 in a faint dark ring, 32 points square, at the content
    // scale factor.
    private function createTexture():Texture {
      var scale:Number = Skylark.contentScaleFactor;
      var radius:Number = 12 * scale;
      var size:int = int(32 * scale);
      var thickness:Number = 1.5 * scale;
      var center:Number = size * 0.5;

      var shape:Shape = new Shape();
      shape.graphics.lineStyle(thickness, 0x000000, 0.3);
      shape.graphics.drawCircle(center, center, radius + thickness);
      shape.graphics.beginFill(0xffffff, 0.4);
      shape.graphics.lineStyle(thickness, 0xffffff);
      shape.graphics.drawCircle(center, center, radius);
      shape.graphics.endFill();

      var bitmap:BitmapData = new BitmapData(size, size, true, 0x0);
      bitmap.draw(shape);
      return Texture.fromBitmapData(bitmap, false, false, scale);
    }

    private function get realMarker():Image { return getChildAt(0) as Image; }
    private function get mockMarker():Image { return getChildAt(1) as Image; }

    public function get realX():Number { return realMarker.x; }
    public function get realY():Number { return realMarker.y; }
    public function get mockX():Number { return mockMarker.x; }
    public function get mockY():Number { return mockMarker.y; }
  }
}
