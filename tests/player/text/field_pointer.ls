// A script-made input field is a text field to the stage focus, the keys and the pointer: the focus
// set by script takes typed keys, a press focuses the field and puts the caret at the nearest
// character edge, and a press on the bare stage takes the focus away.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.text.TextField;

  public class field_pointer extends MovieClip {
    private var entry:TextField = new TextField();
    private var frames:int = 0;
    private var last:String = "";

    public function field_pointer() {
      entry.type = "input";
      entry.text = "hello";
      entry.x = 10;
      entry.y = 10;
      entry.width = 150;
      entry.height = 30;
      addChild(entry);
      stage.focus = entry;
      entry.setSelection(5, 5);
      var boxes:Array = [];
      for (var i:int = 0; i < 5; i++) boxes.push(entry.getCharBoundaries(i).x);
      trace("boxes", boxes.join(" "));
      addEventListener(Event.ENTER_FRAME, step);
    }

    private function step(event:Event):void {
      frames++;
      var state:String = (stage.focus == entry) + " " + entry.caretIndex + " " + entry.text;
      if (state != last) trace(frames, state);
      last = state;
    }
  }
}
