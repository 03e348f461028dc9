// A StageText disposed by its own listener while typed input is being handled: the typing that
// brought the event ends there, later typing reaches nothing, and the disposed field answers 3694.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.KeyboardEvent;
  import lumio.text.StageText;

  public class stagetext_dispose_typing extends MovieClip {
    private var entry:StageText = new StageText();
    private var frames:int = 0;

    public function stagetext_dispose_typing() {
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
  }
}
