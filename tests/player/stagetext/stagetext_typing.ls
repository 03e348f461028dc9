// Typing into a StageText through the input script once assignFocus has given it the keyboard: the
// focus and soft-keyboard events, one "change" per accepted edit, maxChars and the restriction refusing
// a whole edit, a selection made by the host replaced by the next typing, keys told as "keyDown" and
// "keyUp" (a prevented key does not edit), Return ending the edit at the user's hand, typing that
// reaches nothing once the keyboard has gone, "focusOut" when the stage's focus moves away, and the
// maximum length of old content, which lets a text already too long get shorter.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.FocusEvent;
  import lumio.events.KeyboardEvent;
  import lumio.events.SoftKeyboardEvent;
  import lumio.geom.Rectangle;
  import lumio.text.StageText;

  public class stagetext_typing extends MovieClip {
    private var entry:StageText = new StageText();
    private var frames:int = 0;

    public function stagetext_typing() {
      entry.text = "ab";
      entry.maxChars = 5;
      entry.restrict = "a-z";
      entry.viewPort = new Rectangle(10, 10, 150, 30);
      // Content this old has no phone pad, and its fields start hidden.
      try {
        entry.softKeyboardType = "phone";
      } catch (e:ArgumentError) {
        trace(e.errorID, entry.softKeyboardType, entry.visible);
      }
      entry.addEventListener(Event.CHANGE, function(e:Event):void { trace("change", entry.text); });
      entry.addEventListener(KeyboardEvent.KEY_DOWN, function(e:KeyboardEvent):void {
        trace("keyDown", e.keyCode, e.charCode, e.cancelable);
        // The left arrow is refused here: the caret stays.
        if (e.keyCode == 37) e.preventDefault();
      });
      entry.addEventListener(KeyboardEvent.KEY_UP, function(e:KeyboardEvent):void { trace("keyUp", e.keyCode); });
      for each (var type:String in [FocusEvent.FOCUS_IN, FocusEvent.FOCUS_OUT]) {
        entry.addEventListener(type, function(e:FocusEvent):void { trace(e.type, e.bubbles, e.direction); });
      }
      for each (var keyboard:String in [SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATING, SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATE,
                                        SoftKeyboardEvent.SOFT_KEYBOARD_DEACTIVATE]) {
        entry.addEventListener(keyboard, function(e:SoftKeyboardEvent):void { trace(e.type, e.triggerType, e.cancelable); });
      }
      addEventListener(Event.ENTER_FRAME, step);
    }

    private function step(event:Event):void {
      frames++;
      if (frames == 1) {
        // Off the stage the focus cannot be had.
        entry.assignFocus();
        entry.stage = stage;
        entry.assignFocus();
        trace("focused", stage.focus != null && stage.focus != this);
      }
      if (frames >= 2 && frames <= 10) trace("frame", frames, entry.text);
      // The sprite standing for the text gives the focus up.
      if (frames == 8) stage.focus = null;
      // Content this old refuses only edits that lengthen a text already past its maximum.
      if (frames == 9) {
        entry.maxChars = 3;
        entry.assignFocus();
      }
    }
  }
}
