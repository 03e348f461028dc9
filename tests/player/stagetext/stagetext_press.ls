// Presses inside a StageText's viewport go to the field, which takes the focus for editing as
// assignFocus gives it, not to the stage; presses beside it or on it while it is hidden go to the
// stage, and one beside it ends the editing.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.FocusEvent;
  import lumio.events.MouseEvent;
  import lumio.events.SoftKeyboardEvent;
  import lumio.geom.Rectangle;
  import lumio.text.StageText;

  public class stagetext_press extends MovieClip {
    private var field:StageText = new StageText();

    public function stagetext_press() {
      field.text = "ab";
      field.viewPort = new Rectangle(20, 20, 100, 30);
      field.stage = stage;
      for each (var type:String in [FocusEvent.FOCUS_IN, FocusEvent.FOCUS_OUT, Event.CHANGE,
                                    SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATE,
                                    SoftKeyboardEvent.SOFT_KEYBOARD_DEACTIVATE]) {
        field.addEventListener(type, function(e:Event):void { trace("field", e.type, field.text); });
      }
      stage.addEventListener(MouseEvent.MOUSE_DOWN, function(e:MouseEvent):void {
        trace("stage", e.type, e.stageX, e.stageY);
      });
      stage.addEventListener(MouseEvent.MOUSE_UP, function(e:MouseEvent):void {
        trace("stage", e.type, e.stageX, e.stageY);
      });
      // Once the editing ended the field is hidden.
      field.addEventListener(FocusEvent.FOCUS_OUT, function(e:Event):void {
        field.visible = false;
        trace("hidden");
      });
    }
  }
}
