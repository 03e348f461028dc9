// Moves pixels by the colour channels of a map bitmap.
// The properties are natives of the filter engine, which clamps and converts each value as it is
// set; the constructor sets them in a fixed order.
package lumio.filters {
  import lumio.display.BitmapData;
  import lumio.geom.Point;

  [native(cls="DisplacementMapFilterClass", instance="BitmapFilterObject", methods="auto")]
  public final class DisplacementMapFilter extends BitmapFilter {
    public function DisplacementMapFilter(mapBitmap:BitmapData = null, mapPoint:Point = null,
                                          componentX:Number = 0, componentY:Number = 0, scaleX:Number = 0.0,
                                          scaleY:Number = 0.0, mode:String = "wrap", color:uint = 0,
                                          alpha:Number = 0.0) {
      super();
      if (mapBitmap) this.mapBitmap = mapBitmap;
      if (mapPoint) this.mapPoint = mapPoint;
      this.componentX = componentX;
      this.componentY = componentY;
      this.scaleX = scaleX;
      this.scaleY = scaleY;
      this.mode = mode;
      this.color = color;
      this.alpha = alpha;
    }

    public native function get mapBitmap():BitmapData;
    public native function set mapBitmap(value:BitmapData):void;
    public native function get mapPoint():Point;
    public native function set mapPoint(value:Point):void;
    public native function get componentX():Number;
    public native function set componentX(value:Number):void;
    public native function get componentY():Number;
    public native function set componentY(value:Number):void;
    public native function get scaleX():Number;
    public native function set scaleX(value:Number):void;
    public native function get scaleY():Number;
    public native function set scaleY(value:Number):void;
    public native function get mode():String;
    public native function set mode(value:String):void;
    public native function get color():uint;
    public native function set color(value:uint):void;
    public native function get alpha():Number;
    public native function set alpha(value:Number):void;

    // A new filter made from this one's values, read in the constructor's parameter order.
    override public function clone():BitmapFilter {
      return new DisplacementMapFilter(mapBitmap, mapPoint, componentX, componentY, scaleX, scaleY, mode, color,
                                       alpha);
    }
  }
}
