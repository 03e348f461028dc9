// A placed input field with the focus takes typed keys; a cancelled "textInput" types nothing, every
// change of the text raises "change", every move of the scroll position or its limits "scroll".
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.TextEvent;
  import lumio.text.TextField;

  public class typing extends MovieClip {
    public var entry:TextField;
    private var frames:int = 0;
    private var changes:int = 0;

    public function typing() {
      addEventListener(Event.ENTER_FRAME, step);
    }

    private function step(event:Event):void {
      frames++;
      if (frames == 1) {
        // Narrow enough that the typed text scrolls it sideways.
        entry.width = 20;
        stage.focus = entry;
        entry.addEventListener(Event.CHANGE, function(e:Event):void { changes++; });
        entry.addEventListener(Event.SCROLL, function(e:Event):void {
          trace("scroll", entry.text, entry.scrollH, entry.maxScrollH);
        });
        entry.addEventListener(TextEvent.TEXT_INPUT, function(e:TextEvent):void {
          if (e.text == "y") e.preventDefault();
        });
        entry.setSelection(2, 2);
        trace("start", entry.text, entry.type, entry.maxChars);
      } else if (frames == 10) {
        trace("typed", entry.text, entry.caretIndex, "changes", changes);
        removeEventListener(Event.ENTER_FRAME, step);
      }
    }
  }
}
