// Rotations at content API version 19 (a version 15 movie): the device turns the stage only once the
// content auto-orients; a rotation the device starts asks first with a cancelable "orientationChanging"
// (the listener vetoes upside down), then "orientationChange"; asking for the landscape aspect while
// already in landscape turns to the stage's own landscape at this version (orientation_announced shows
// version 25). A rotation a script asks for reports only "orientationChange", after its animation. (No
// independent oracle exists for these sequences: the expected lines follow the rules of rotation.)
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.StageOrientationEvent;

  public class orientation_announced extends Sprite {
    private var frame:int = 0;

    public function orientation_announced() {
      stage.addEventListener(StageOrientationEvent.ORIENTATION_CHANGING, onOrientation);
      stage.addEventListener(StageOrientationEvent.ORIENTATION_CHANGE, onOrientation);
      addEventListener(Event.ENTER_FRAME, onFrame);
      trace("start", stage.orientation, stage.deviceOrientation, stage.autoOrients, stage.aspectRatio);
    }

    private function onOrientation(e:StageOrientationEvent):void {
      trace(frame, e.type, e.beforeOrientation, "->", e.afterOrientation, "cancelable", e.cancelable,
            "device", stage.deviceOrientation);
      if (e.type == StageOrientationEvent.ORIENTATION_CHANGING && e.afterOrientation == "upsideDown") {
        e.preventDefault();
      }
    }

    private function onFrame(e:Event):void {
      ++frame;
      if (frame == 4) {
        trace(frame, "still", stage.orientation, "device", stage.deviceOrientation);
        stage.autoOrients = true;
      } else if (frame == 12) {
        stage.setAspectRatio("landscape");
        trace(frame, "landscape aspect", stage.orientation);
      } else if (frame == 29) {
        trace(frame, "now", stage.orientation, stage.aspectRatio, stage.autoOrients, stage.stageWidth + "x" + stage.stageHeight);
      }
    }
  }
}
