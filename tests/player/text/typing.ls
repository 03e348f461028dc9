// A placed input field with the focus takes typed keys.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.text.TextField;

  public class typing extends MovieClip {
    public var entry:TextField;
    private var frames:int = 0;

    public function typing() {
      addEventListener(Event.ENTER_FRAME, step);
    }

    private function step(event:Event):void {
      frames++;
      if (frames == 1) {
        stage.focus = entry;
        entry.setSelection(2, 2);
        trace("start", entry.text, entry.type, entry.maxChars);
      } else if (frames == 10) {
        trace("typed", entry.text, entry.caretIndex);
        removeEventListener(Event.ENTER_FRAME, step);
      }
    }
  }
}
