// A multi-line field in the host editor: Return types a line break (no Enter reaches the content), and
// a selection the script sets in the field is where the editor's next typing goes.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.KeyboardEvent;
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
      addEventListener(Event.ENTER_FRAME, step);
    }

    private function step(event:Event):void {
      frames++;
      if (frames == 5) entry.setSelection(0, 1);
      if (frames >= 2 && frames <= 7) trace("frame", frames, escape(entry.text), entry.selectionBeginIndex, entry.selectionEndIndex);
    }
  }
}
