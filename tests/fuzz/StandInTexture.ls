// A texture of a given size with no GPU storage, for the fuzz entries that run the game's loaders on a
// host without bitmaps or a GPU: what the atlases cut and the pictures show when nothing is uploaded.
package fuzzentry {
  import lumio.geom.Matrix;
  import skylark.textures.Texture;

  public class StandInTexture extends Texture {
    private var _width:int;
    private var _height:int;
    // Its coordinates are its own: nothing lies above it.
    private var identity:Matrix = new Matrix();

    public function StandInTexture(width:int, height:int) {
      super();
      _width = width;
      _height = height;
    }

    override public function get width():Number { return _width; }
    override public function get height():Number { return _height; }
    override public function get nativeWidth():Number { return _width; }
    override public function get nativeHeight():Number { return _height; }
    override public function get transformationMatrix():Matrix { return identity; }
    override public function get transformationMatrixToRoot():Matrix { return identity; }
  }
}
