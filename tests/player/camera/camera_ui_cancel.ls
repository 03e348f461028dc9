// The camera interface and the camera roll with no picture named: the user cancels, once per launch,
// and the next launch can follow at once; the camera roll's browse is cancelled too.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.MediaEvent;
  import lumio.media.CameraRoll;
  import lumio.media.CameraUI;
  import lumio.media.MediaType;

  public class camera_ui_cancel extends MovieClip {
    private var cancels:int = 0;

    public function camera_ui_cancel() {
      var ui:CameraUI = new CameraUI();
      ui.addEventListener(MediaEvent.COMPLETE, function(e:Event):void { trace("complete"); });
      ui.addEventListener(Event.CANCEL, function(e:Event):void {
        trace("cancel", ++cancels);
        if (cancels == 1) ui.launch(MediaType.VIDEO);
        if (cancels == 2) browse();
      });
      ui.launch(MediaType.IMAGE);
      trace("launched");
    }

    private function browse():void {
      var roll:CameraRoll = new CameraRoll();
      roll.addEventListener(MediaEvent.SELECT, function(e:Event):void { trace("select"); });
      roll.addEventListener(Event.CANCEL, function(e:Event):void { trace("roll cancel"); });
      roll.browseForImage();
    }
  }
}
