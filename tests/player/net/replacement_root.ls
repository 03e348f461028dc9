// The movie that level_zero loads into level 0: it reports what it finds on its stage.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.GameInputEvent;
  import lumio.ui.GameInput;

  public class replacement_root extends MovieClip {
    private var frame:int = 0;
    private var input:GameInput;

    public function replacement_root() {
      var url:String = loaderInfo.url;
      trace("replacement root", name, "url", url.substring(url.lastIndexOf("/") + 1), "stage children",
            stage.numChildren);
      // The game-input state is made afresh for this movie's VM.
      input = new GameInput();
      input.addEventListener(GameInputEvent.DEVICE_ADDED, onAdded);
      trace("replacement game input", input != null, "devices", GameInput.numDevices);
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onAdded(event:GameInputEvent):void {
      trace("replacement pad added", event.device.name, "devices", GameInput.numDevices);
    }

    private function onFrame(event:Event):void {
      ++frame;
      trace("replacement frame", frame, "stage children", stage.numChildren);
      if (frame == 2) removeEventListener(Event.ENTER_FRAME, onFrame);
    }
  }
}
