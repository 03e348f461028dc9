// The system camera interface: launch() asks the user for a picture or a video, answered later by a
// MediaEvent "complete" carrying the media promise, a "cancel" event, or an "error" event (busy while
// another launch is open, unavailable without a camera). Only application content may make one.
package lumio.media {
  import lumio.events.ErrorEvent;
  import lumio.events.EventDispatcher;
  import lumio.events.TimerEvent;
  import lumio.utils.Timer;

  [native(cls="CameraUIClass", instance="CameraUIObject", methods="auto")]
  public class CameraUI extends EventDispatcher {
    private static const kInvalidParamError:uint = 2004;
    private static const kFeatureNotAvailableError:uint = 2014;

    private var errorTimer:Timer = null;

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

    private function handleUnavailableFeature():void {
      if (errorTimer == null) {
        errorTimer = new Timer(20, 1);
        errorTimer.addEventListener(TimerEvent.TIMER, fireUnavailableError);
      }
      errorTimer.reset();
      errorTimer.start();
    }

    private function fireUnavailableError(event:TimerEvent):void {
      dispatchEvent(new ErrorEvent(ErrorEvent.ERROR, false, false, "unavailable", kFeatureNotAvailableError));
    }
  }
}
