// While a StageText is edited the stage's softKeyboardRect is the simulated keyboard's area (40
// points at the bottom of the 200 by 100 view); it is empty while the keyboard comes and once it
// went, whether the editing ended by a press beside the field or by the field leaving the stage.
package {
  import lumio.display.MovieClip;
  import lumio.display.Stage;
  import lumio.events.Event;
  import lumio.events.SoftKeyboardEvent;
  import lumio.geom.Rectangle;
  import lumio.text.StageText;

  public class stagetext_keyboard extends MovieClip {
    private var field:StageText = new StageText();
    private var activations:int = 0;

    public function stagetext_keyboard() {
      var shown:Stage = stage;
      field.viewPort = new Rectangle(20, 20, 100, 30);
      field.stage = shown;
      for each (var type:String in [SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATING, SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATE,
                                    SoftKeyboardEvent.SOFT_KEYBOARD_DEACTIVATE]) {
        field.addEventListener(type, function(e:SoftKeyboardEvent):void {
          trace(e.type, e.triggerType, shown.softKeyboardRect);
          if (e.type == SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATE && ++activations == 2) {
            addEventListener(Event.ENTER_FRAME, takeOff);
          }
        });
      }
    }

    private function takeOff(e:Event):void {
      removeEventListener(Event.ENTER_FRAME, takeOff);
      var shown:Stage = stage;
      trace("off the stage");
      field.stage = null;
      trace("after", shown.softKeyboardRect);
    }
  }
}
