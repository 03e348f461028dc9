// A StageText disposed by its own listener while typed input is being handled: the typing that
// brought the event ends there, later typing reaches nothing, and the disposed field answers 3694.
// A field disposed by a listener of its focus or keyboard events while it takes the focus stops there.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.FocusEvent;
  import lumio.events.KeyboardEvent;
  import lumio.events.SoftKeyboardEvent;
  import lumio.text.StageText;

  public class stagetext_dispose_typing extends MovieClip {
    private var entry:StageText = new StageText();
    private var frames:int = 0;

    public function stagetext_dispose_typing() {
      for each (var type:String in [FocusEvent.FOCUS_IN, SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATING]) {
        var early:StageText = new StageText();
        early.stage = stage;
        early.addEventListener(type, disposeOnEvent);
        early.addEventListener(SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATE, disposeOnEvent);
        early.assignFocus();
      }
      entry.text = "ab";
      entry.stage = stage;
      entry.assignFocus();
      entry.addEventListener(Event.CHANGE, function(e:Event):void {
        trace("change", entry.text);
        if (entry.text == "abc") entry.dispose();
      });
      entry.addEventListener(KeyboardEvent.KEY_DOWN, function(e:KeyboardEvent):void { trace("keyDown", e.keyCode); });
      addEventListener(Event.ENTER_FRAME, function(e:Event):void {
        if (++frames != 4) return;
        try {
          trace(entry.text);
        } catch (error:Error) {
          trace("after", error.errorID, entry.stage);
        }
      });
    }

    private function disposeOnEvent(e:Event):void {
      trace("dispose on", e.type);
      StageText(e.target).dispose();
    }
  }
}
