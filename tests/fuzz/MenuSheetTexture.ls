// A square texture with no GPU storage, for menu_pack_fuzz (MenuPackEntry): what the atlases cut and
// the pictures show when nothing is uploaded.
package fuzzentry {
  import lumio.geom.Matrix;
  import skylark.textures.Texture;

  public class MenuSheetTexture extends Texture {
    private var edge:int;
    // Its coordinates are its own: nothing lies above it.
    private var identity:Matrix = new Matrix();

    public function MenuSheetTexture(edge:int) {
      super();
      this.edge = edge;
    }

    override public function get width():Number { return edge; }
    override public function get height():Number { return edge; }
    override public function get nativeWidth():Number { return edge; }
    override public function get nativeHeight():Number { return edge; }
    override public function get transformationMatrix():Matrix { return identity; }
    override public function get transformationMatrixToRoot():Matrix { return identity; }
  }
}
