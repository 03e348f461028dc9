// A box blur, repeated quality times.
// The properties are natives of the filter engine, which clamps and converts each value as it is
// set; the constructor sets them in a fixed order.
package lumio.filters {
  [native(cls="BlurFilterClass", instance="BitmapFilterObject", methods="auto")]
  public final class BlurFilter extends BitmapFilter {
    public function BlurFilter(blurX:Number = 4.0, blurY:Number = 4.0, quality:int = 1) {
      super();
      this.blurX = blurX;
      this.blurY = blurY;
      this.quality = quality;
    }

    public native function get blurX():Number;
    public native function set blurX(value:Number):void;
    public native function get blurY():Number;
    public native function set blurY(value:Number):void;
    public native function get quality():int;
    public native function set quality(value:int):void;

    // A new filter made from this one's values, read in the constructor's parameter order.
    override public function clone():BitmapFilter {
      return new BlurFilter(blurX, blurY, quality);
    }
  }
}
