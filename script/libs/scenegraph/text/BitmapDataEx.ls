// A bitmap that remembers the texture scale it was drawn at.
package skylark.text {
  import lumio.display.BitmapData;

  internal class BitmapDataEx extends BitmapData {
    private var _scale:Number;

    public function BitmapDataEx(width:int, height:int, transparent:Boolean = true, fillColor:uint = 0) {
      super(width, height, transparent, fillColor);
      _scale = 1.0;
    }

    public function get scale():Number { return _scale; }
    public function set scale(value:Number):void { _scale = value; }
  }
}
