// A 4x5 matrix applied to every pixel's colour and alpha.
// The properties are natives of the filter engine, which clamps and converts each value as it is
// set; the constructor sets them in a fixed order.
package lumio.filters {
  [native(cls="ColorMatrixFilterClass", instance="BitmapFilterObject", methods="auto")]
  public final class ColorMatrixFilter extends BitmapFilter {
    public function ColorMatrixFilter(matrix:Array = null) {
      super();
      if (matrix) this.matrix = matrix;
    }

    public native function get matrix():Array;
    public native function set matrix(value:Array):void;

    // A new filter made from this one's values, read in the constructor's parameter order.
    override public function clone():BitmapFilter {
      return new ColorMatrixFilter(matrix);
    }
  }
}
