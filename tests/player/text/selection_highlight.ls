// Selected static text glyphs drawn highlighted: glyphs 1 and 2 of a text drawn without colour and
// the one glyph of a black text are selected in green; on the second frame glyph 1 is cleared.
// The frames' pixels are checked against the glyph boxes by check_selection_highlight.py.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.text.TextSnapshot;

  public class selection_highlight extends MovieClip {
    private var frames:int = 0;

    public function selection_highlight() {
      var snapshot:TextSnapshot = textSnapshot;
      snapshot.setSelectColor(0x7F00C000);
      snapshot.setSelected(1, 3, true);
      snapshot.setSelected(4, 5, true);
      trace("selected", snapshot.getSelectedText());
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(event:Event):void {
      if (++frames != 2) return;
      removeEventListener(Event.ENTER_FRAME, onFrame);
      // A new snapshot clears the selection: the one glyph selected again is all that stays.
      var snapshot:TextSnapshot = textSnapshot;
      snapshot.setSelectColor(0x00C000);
      snapshot.setSelected(2, 3, true);
      trace("selected again", snapshot.getSelectedText());
    }
  }
}
