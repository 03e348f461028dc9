// The camera roll: browse options, their checks and the whole-number edges of their origin; two saves (a transparent bitmap as PNG, an opaque
// one as JPEG) each answered by "complete" and read back from the album by identify; the argument
// errors; a browse answered by "select" with the picture the device profile names, while a second
// browse at the same time is "busy" (2041); the "select" MediaEvent, at the roll, neither bubbles nor
// can be cancelled, and its promise holds a stream and no file; the photo permission. A save from a
// CameraRoll that the script no longer holds, collected at once, still answers.
package {
  import lumio.display.BitmapData;
  import lumio.display.MovieClip;
  import lumio.events.ErrorEvent;
  import lumio.events.Event;
  import lumio.events.MediaEvent;
  import lumio.events.PermissionEvent;
  import lumio.geom.Rectangle;
  import lumio.media.CameraRoll;
  import lumio.media.CameraRollBrowseOptions;
  import lumio.media.InputMediaStream;
  import lumio.media.MediaPromise;
  import lumio.system.System;
  import lumio.utils.ByteArray;

  public class camera_roll extends MovieClip {
    private var roll:CameraRoll = new CameraRoll();
    private var saves:int = 0;
    private var promise:MediaPromise;

    public function camera_roll() {
      trace("supports:", CameraRoll.supportsAddBitmapData, CameraRoll.supportsBrowseForImage, CameraRoll.permissionStatus);
      options();
      roll.addEventListener(PermissionEvent.PERMISSION_STATUS, function(e:PermissionEvent):void { trace("permission:", e.status); });
      roll.requestPermission();
      roll.addEventListener(ErrorEvent.ERROR, function(e:ErrorEvent):void { trace("roll error:", e.errorID); });
      roll.addEventListener(Event.COMPLETE, saved);
      roll.addBitmapData(new BitmapData(3, 2, true, 0x80ff0000));
      roll.addBitmapData(new BitmapData(4, 5, false, 0x336699));
      saveUnheld();
      System.gc();
      tryCall("null", function():void { roll.addBitmapData(null); });
      var disposed:BitmapData = new BitmapData(1, 1);
      disposed.dispose();
      tryCall("disposed", function():void { roll.addBitmapData(disposed); });
      trace("saving");
    }

    private function saveUnheld():void {
      var unheld:CameraRoll = new CameraRoll();
      unheld.addEventListener(Event.COMPLETE, function(e:Event):void { trace("unheld saved"); });
      unheld.addBitmapData(new BitmapData(2, 2, false, 0xff8800));
    }

    private function options():void {
      var value:CameraRollBrowseOptions = new CameraRollBrowseOptions();
      trace("options:", value.width, value.height, value.origin);
      tryCall("width -1", function():void { value.width = -1; });
      tryCall("height NaN", function():void { value.height = NaN; });
      tryCall("width Infinity", function():void { value.width = Infinity; });
      tryCall("origin width -1", function():void { value.origin = new Rectangle(0, 0, -1, 1); });
      tryCall("origin y NaN", function():void { value.origin = new Rectangle(0, NaN, 1, 1); });
      tryCall("origin null", function():void { value.origin = null; });
      value.origin = new Rectangle(1.4, 0, 2.2, 1);
      trace("options:", value.width, value.height, value.origin);
      // Halves go to the even neighbour: the edges 0.5, 1.5, 2.5 and 3.5 become 0, 2, 2 and 4.
      value.origin = new Rectangle(0.5, 2.5, 1, 1);
      var read:Rectangle = value.origin;
      read.x = 50;
      trace("origin:", value.origin, read == value.origin);
    }

    private function saved(e:Event):void {
      trace("saved", ++saves);
      if (saves < 2) return;
      roll.addEventListener(MediaEvent.SELECT, selected);
      roll.browseForImage();
      var second:CameraRoll = new CameraRoll();
      second.addEventListener(ErrorEvent.ERROR, function(e:ErrorEvent):void { trace("second:", e.type, e.errorID); });
      second.browseForImage(new CameraRollBrowseOptions());
    }

    private function selected(e:MediaEvent):void {
      promise = MediaPromise(e.data);
      trace("selected:", promise.mediaType, promise.getMediaStreamObject() != null, promise.getURI(), promise.relativePath);
      trace("select event:", e is MediaEvent, e.type, e.bubbles, e.cancelable, e.target == roll, e.currentTarget == roll,
            e.eventPhase);
      promise.addEventListener(Event.COMPLETE, function(c:Event):void {
        var bytes:ByteArray = new ByteArray();
        promise.getMediaStreamObject().readBytes(bytes);
        trace("picture:", String.fromCharCode(bytes[1], bytes[2], bytes[3]));
      });
      promise.open();
    }

    private function tryCall(what:String, call:Function):void {
      try {
        call();
        trace(what, "no error");
      } catch (e:Error) {
        trace(what, e.name, e.errorID);
      }
    }
  }
}
