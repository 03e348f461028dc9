// The system camera interface: launch() asks the user for a picture or a video, answered later by a
// MediaEvent "complete" carrying the media promise, a "cancel" event, or an "error" event (busy while
// another launch is open, unavailable without a camera). Only application content may make one.
package lumio.media {
  import lumio.events.EventDispatcher;

  [native(cls="CameraUIClass", instance="CameraUIObject", methods="auto", create="instance")]
  public class CameraUI extends EventDispatcher {
    private static const kInvalidParamError:uint = 2004;

    public function CameraUI() {
      super();
    }

    public static native function get isSupported():Boolean;
    public static native function get permissionStatus():String;

    public native function requestPermission():void;
    private native function internalLaunch(mediaType:String):void;

    public function launch(requestedMediaType:String):void {
      if (requestedMediaType == MediaType.IMAGE || requestedMediaType == MediaType.VIDEO) {
        internalLaunch(requestedMediaType);
      } else {
        Error.throwError(ArgumentError, kInvalidParamError);
      }
    }
  }
}
