// The device's photo library: addBitmapData saves a picture into the album ("complete", or "error" with
// the code), browseForImage lets the user pick one ("select" with a media promise, "cancel", or
// "error" 2041 while another browse is open), requestPermission asks for the photo permission
// ("permissionStatus"). Only application content of the main player may make one.
package lumio.media {
  import lumio.display.BitmapData;
  import lumio.events.EventDispatcher;
  import lumio.geom.Rectangle;

  [native(cls="CameraRollClass", instance="CameraRollObject", methods="auto")]
  public class CameraRoll extends EventDispatcher {
    public function CameraRoll() {
      super();
    }

    public static native function get supportsAddBitmapData():Boolean;
    public static native function get supportsBrowseForImage():Boolean;
    public static native function get permissionStatus():String;

    public native function addBitmapData(bitmapData:BitmapData):void;
    public native function requestPermission():void;
    public native function browseForImage(value:CameraRollBrowseOptions = null):void;
  }

  // The size and anchor of the picker's popover on a tablet, in points. The sizes and the origin's
  // width and height are never negative, and no value is NaN (2004); the origin's x and y may be
  // negative. The origin's edges are kept as whole numbers. Only application content may make one
  // (3205).
  [native(cls="CameraRollBrowseOptionsClass", instance="CameraRollBrowseOptionsObject", methods="auto", create="instance")]
  public class CameraRollBrowseOptions {
    public function CameraRollBrowseOptions() {
      super();
      width = 0;
      height = 0;
      origin = new Rectangle();
    }

    public native function get width():Number;
    public native function set width(value:Number):void;
    public native function get height():Number;
    public native function set height(value:Number):void;
    public native function get origin():Rectangle;
    public native function set origin(value:Rectangle):void;
  }
}
