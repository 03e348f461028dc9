// A focused input field with a style sheet takes no typed keys; once the sheet is taken away it
// takes them again.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.KeyboardEvent;
  import lumio.text.StyleSheet;
  import lumio.text.TextField;
  import lumio.text.TextFieldType;
  import lumio.ui.Keyboard;

  public class styled_typing extends MovieClip {
    private var entry:TextField = new TextField();
    private var frames:int = 0;

    public function styled_typing() {
      entry.type = TextFieldType.INPUT;
      entry.text = "ab";
      entry.styleSheet = new StyleSheet();
      addChild(entry);
      addEventListener(Event.ENTER_FRAME, step);
    }

    private function step(event:Event):void {
      frames++;
      if (frames == 1) {
        stage.focus = entry;
        entry.setSelection(2, 2);
        entry.addEventListener(KeyboardEvent.KEY_UP, function(e:KeyboardEvent):void {
          if (e.keyCode != Keyboard.BACKSPACE) return;
          trace("styled", entry.text, entry.caretIndex);
          entry.styleSheet = null;
        });
      } else if (frames == 10) {
        trace("unstyled", entry.text, entry.caretIndex);
        removeEventListener(Event.ENTER_FRAME, step);
      }
    }
  }
}
