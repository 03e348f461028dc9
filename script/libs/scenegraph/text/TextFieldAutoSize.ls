// The ways a text field can fit its box to its text.
package skylark.text {
  import skylark.errors.AbstractClassError;

  public class TextFieldAutoSize {
    public static const NONE:String = "none";
    public static const HORIZONTAL:String = "horizontal";
    public static const VERTICAL:String = "vertical";
    public static const BOTH_DIRECTIONS:String = "bothDirections";

    public function TextFieldAutoSize() {
      throw new AbstractClassError();
    }
  }
}
