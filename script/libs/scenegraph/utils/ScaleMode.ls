// The ways a rectangle is fitted into another (RectangleUtil.fit).
package skylark.utils {
  import skylark.errors.AbstractClassError;

  public class ScaleMode {
    // Scale factor 1: the size stays.
    public static const NONE:String = "none";
    // The larger axis factor: the result covers the target and may reach beyond it.
    public static const NO_BORDER:String = "noBorder";
    // The smaller axis factor: the result lies inside the target, leaving borders.
    public static const SHOW_ALL:String = "showAll";

    public function ScaleMode() {
      throw new AbstractClassError();
    }

    public static function isValid(scaleMode:String):Boolean {
      return scaleMode == NONE || scaleMode == NO_BORDER || scaleMode == SHOW_ALL;
    }
  }
}
