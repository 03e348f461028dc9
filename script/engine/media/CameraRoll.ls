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
    private native function internalBrowse(width:Number, height:Number, x:Number, y:Number, originWidth:Number,
                                           originHeight:Number):void;

    public function browseForImage(value:CameraRollBrowseOptions = null):void {
      if (value == null) {
        internalBrowse(0, 0, 0, 0, 0, 0);
      } else {
        var origin:Rectangle = value.origin;
        internalBrowse(value.width, value.height, origin.x, origin.y, origin.width, origin.height);
      }
    }
  }

  // The size and anchor of the picker's popover on a tablet, in points. Sizes and origin edges are
  // never negative or NaN (2004); the origin's edges are kept as whole numbers.
  public class CameraRollBrowseOptions {
    private static const kInvalidParamError:uint = 2004;

    private var _width:Number = 0;
    private var _height:Number = 0;
    private var _left:int = 0;
    private var _right:int = 0;
    private var _top:int = 0;
    private var _bottom:int = 0;

    public function CameraRollBrowseOptions() {
      origin = new Rectangle();
    }

    public function get width():Number { return _width; }
    public function set width(value:Number):void { _width = checkedSize(value); }
    public function get height():Number { return _height; }
    public function set height(value:Number):void { _height = checkedSize(value); }

    public function get origin():Rectangle { return new Rectangle(_left, _top, _right - _left, _bottom - _top); }
    public function set origin(value:Rectangle):void {
      if (isNaN(value.x) || isNaN(value.y) || isNaN(value.width) || isNaN(value.height) || value.width < 0 ||
          value.height < 0) {
        Error.throwError(ArgumentError, kInvalidParamError);
      }
      _left = Math.round(value.x);
      _right = Math.round(value.x + value.width);
      _top = Math.round(value.y);
      _bottom = Math.round(value.y + value.height);
    }

    private static function checkedSize(value:Number):Number {
      if (isNaN(value) || value < 0) Error.throwError(ArgumentError, kInvalidParamError);
      return value;
    }
  }
}
