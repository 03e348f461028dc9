// A bevel: a highlight and a shadow on opposite edges, at an angle.
// The properties are natives of the filter engine, which clamps and converts each value as it is
// set; the constructor sets them in a fixed order.
package lumio.filters {
  [native(cls="BevelFilterClass", instance="BitmapFilterObject", methods="auto")]
  public final class BevelFilter extends BitmapFilter {
    public function BevelFilter(distance:Number = 4.0, angle:Number = 45, highlightColor:uint = 0xFFFFFF,
                                highlightAlpha:Number = 1.0, shadowColor:uint = 0x000000,
                                shadowAlpha:Number = 1.0, blurX:Number = 4.0, blurY:Number = 4.0,
                                strength:Number = 1, quality:int = 1, type:String = "inner",
                                knockout:Boolean = false) {
      super();
      this.distance = distance;
      this.angle = angle;
      this.highlightColor = highlightColor;
      this.highlightAlpha = highlightAlpha;
      this.shadowColor = shadowColor;
      this.shadowAlpha = shadowAlpha;
      this.blurX = blurX;
      this.blurY = blurY;
      this.quality = quality;
      this.strength = strength;
      this.type = type;
      this.knockout = knockout;
    }

    public native function get distance():Number;
    public native function set distance(value:Number):void;
    public native function get angle():Number;
    public native function set angle(value:Number):void;
    public native function get highlightColor():uint;
    public native function set highlightColor(value:uint):void;
    public native function get highlightAlpha():Number;
    public native function set highlightAlpha(value:Number):void;
    public native function get shadowColor():uint;
    public native function set shadowColor(value:uint):void;
    public native function get shadowAlpha():Number;
    public native function set shadowAlpha(value:Number):void;
    public native function get blurX():Number;
    public native function set blurX(value:Number):void;
    public native function get blurY():Number;
    public native function set blurY(value:Number):void;
    public native function get strength():Number;
    public native function set strength(value:Number):void;
    public native function get quality():int;
    public native function set quality(value:int):void;
    public native function get type():String;
    public native function set type(value:String):void;
    public native function get knockout():Boolean;
    public native function set knockout(value:Boolean):void;

    // A new filter made from this one's values, read in the constructor's parameter order.
    override public function clone():BitmapFilter {
      return new BevelFilter(distance, angle, highlightColor, highlightAlpha, shadowColor, shadowAlpha, blurX,
                             blurY, strength, quality, type, knockout);
    }
  }
}
