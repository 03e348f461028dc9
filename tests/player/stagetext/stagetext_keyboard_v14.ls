// Content of version 14 hears no "softKeyboardDeactivate" once a StageText's editing ended before
// its keyboard went: the stage's softKeyboardRect keeps the keyboard's area after a press beside the
// field, and is emptied only when the edited field leaves the stage.
package {
  import lumio.display.MovieClip;
  import lumio.display.Stage;
  import lumio.events.Event;
  import lumio.events.FocusEvent;
  import lumio.events.SoftKeyboardEvent;
  import lumio.geom.Rectangle;
  import lumio.text.StageText;

  public class stagetext_keyboard_v14 extends MovieClip {
    private var field:StageText = new StageText();
    private var activations:int = 0;

    public function stagetext_keyboard_v14() {
      var shown:Stage = stage;
      field.viewPort = new Rectangle(20, 20, 100, 30);
      field.stage = shown;
      for each (var type:String in [SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATE, SoftKeyboardEvent.SOFT_KEYBOARD_DEACTIVATE,
                                    FocusEvent.FOCUS_OUT]) {
        field.addEventListener(type, function(e:Event):void {
          trace(e.type, shown.softKeyboardRect);
          if (e.type == SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATE && ++activations == 2) {
            addEventListener(Event.ENTER_FRAME, takeOff);
          }
        });
      }
    }

    private function takeOff(e:Event):void {
      removeEventListener(Event.ENTER_FRAME, takeOff);
      var shown:Stage = stage;
      field.stage = null;
      trace("off the stage", shown.softKeyboardRect);
    }
  }
}
