// The one pad model without a camera: the camera interface reads unsupported, and a launch answers
// with the "unavailable" error (2014) at once.
package {
  import lumio.display.MovieClip;
  import lumio.events.ErrorEvent;
  import lumio.media.CameraUI;
  import lumio.media.MediaType;

  public class camera_ui_unavailable extends MovieClip {
    public function camera_ui_unavailable() {
      trace("supported:", CameraUI.isSupported);
      var ui:CameraUI = new CameraUI();
      ui.addEventListener(ErrorEvent.ERROR, function(e:ErrorEvent):void { trace("error:", e.text, e.errorID); });
      ui.launch(MediaType.IMAGE);
      trace("launched");
    }
  }
}
