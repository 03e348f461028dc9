// A release on the focused input field opens the host editor over it (not while "softKeyboardActivating"
// is cancelled: typing then reaches nothing): the soft-keyboard events come,
// the input script's typing edits the field with one "change" per real change, maxChars and the
// restriction refuse, marked text from an input method is committed with a cancelable "textInput" (by
// typed text, or by a press on the field outside it), a selection made in the editor reaches the field,
// and Return sends Enter down
// and up, gives the focus up and ends with a user-triggered deactivation. The keyboard comes and goes a
// quarter second after it was asked for; while it shows, the stage's keyboard rectangle is the device's
// keyboard at the bottom of the view and the stage is moved up to keep the field above it, so that a
// window point falls lower on the stage until the keyboard has gone.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.FocusEvent;
  import lumio.events.KeyboardEvent;
  import lumio.events.MouseEvent;
  import lumio.events.SoftKeyboardEvent;
  import lumio.events.TextEvent;
  import lumio.text.TextField;

  public class native_edit extends MovieClip {
    private var entry:TextField = new TextField();
    private var frames:int = 0;
    private var refusals:int = 1;

    public function native_edit() {
      entry.type = "input";
      entry.text = "ab";
      entry.maxChars = 5;
      entry.restrict = "a-z";
      entry.x = 10;
      entry.y = 10;
      entry.width = 150;
      entry.height = 30;
      addChild(entry);
      entry.addEventListener(Event.CHANGE, function(e:Event):void { trace("change", entry.text); });
      entry.addEventListener(KeyboardEvent.KEY_DOWN, function(e:KeyboardEvent):void { trace("keyDown", e.keyCode); });
      entry.addEventListener(KeyboardEvent.KEY_UP, function(e:KeyboardEvent):void { trace("keyUp", e.keyCode); });
      entry.addEventListener(TextEvent.TEXT_INPUT, function(e:TextEvent):void {
        trace("textInput", e.text, entry.text, entry.selectionBeginIndex, entry.selectionEndIndex);
        if (e.text == "no") e.preventDefault();
      });
      entry.addEventListener(FocusEvent.FOCUS_OUT, function(e:FocusEvent):void { trace("focusOut"); });
      for each (var type:String in [SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATING, SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATE,
                                    SoftKeyboardEvent.SOFT_KEYBOARD_DEACTIVATE]) {
        entry.addEventListener(type, function(e:SoftKeyboardEvent):void {
          trace(e.type, e.triggerType, stage.softKeyboardRect);
          if (e.type == SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATING && refusals-- > 0) e.preventDefault();
        });
      }
      addEventListener(Event.ENTER_FRAME, step);
    }

    private function step(event:Event):void {
      frames++;
      if (frames == 1) {
        stage.addEventListener(MouseEvent.MOUSE_MOVE, function(e:MouseEvent):void { trace("move", e.stageY); });
      }
      if (frames >= 2 && frames <= 10) {
        trace("frame", frames, entry.text, entry.selectionBeginIndex, entry.selectionEndIndex, stage.focus == entry);
      }
    }
  }
}
