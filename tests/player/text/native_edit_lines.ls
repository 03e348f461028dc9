// A multi-line field in the host editor: Return types a line break (no Enter reaches the content), a
// selection the script sets in the field is where the editor's next typing goes, the down arrow moves
// to the next line, and lines past the field's height scroll, which the field keeps after the session. When the script takes
// the focus away, the host's next typing reaches nothing and the keyboard goes a quarter second later.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.KeyboardEvent;
  import lumio.events.SoftKeyboardEvent;
  import lumio.text.TextField;

  public class native_edit_lines extends MovieClip {
    private var entry:TextField = new TextField();
    private var frames:int = 0;

    public function native_edit_lines() {
      entry.type = "input";
      entry.multiline = true;
      entry.text = "one";
      entry.width = 150;
      entry.height = 60;
      addChild(entry);
      entry.addEventListener(Event.CHANGE, function(e:Event):void { trace("change", escape(entry.text)); });
      entry.addEventListener(KeyboardEvent.KEY_DOWN, function(e:KeyboardEvent):void { trace("keyDown", e.keyCode); });
      for each (var type:String in [SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATE, SoftKeyboardEvent.SOFT_KEYBOARD_DEACTIVATE]) {
        entry.addEventListener(type, function(e:SoftKeyboardEvent):void { trace(e.type, e.triggerType, stage.softKeyboardRect); });
      }
      addEventListener(Event.ENTER_FRAME, step);
    }

    private function step(event:Event):void {
      frames++;
      if (frames == 5) entry.setSelection(0, 1);
      if (frames == 10) stage.focus = null;
      if (frames == 18) trace("frame", frames, escape(entry.text), "scrollV", entry.scrollV, "of", entry.maxScrollV);
      if (frames >= 2 && frames <= 9) trace("frame", frames, escape(entry.text), entry.selectionBeginIndex, entry.selectionEndIndex);
    }
  }
}
