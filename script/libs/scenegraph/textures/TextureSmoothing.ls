// The names of the sampling filters a texture can be drawn with.
package skylark.textures {
  import skylark.errors.AbstractClassError;

  public class TextureSmoothing {
    public static const NONE:String = "none";
    public static const BILINEAR:String = "bilinear";
    public static const TRILINEAR:String = "trilinear";

    public function TextureSmoothing() {
      throw new AbstractClassError();
    }

    // Exactly one of the three names, letter case included.
    public static function isValid(smoothing:String):Boolean {
      return smoothing == NONE || smoothing == BILINEAR || smoothing == TRILINEAR;
    }
  }
}
