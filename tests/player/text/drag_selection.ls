// The pointer selects in a focused field: a press, moves while it is held and the release select
// by characters, a click inside the selection collapses it where the button goes up, a double tap
// selects the word under it. A drag selection held below a multi-line field scrolls it a line at a
// time (at most one each 100 ms), each step heard as "scroll".
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.text.TextField;
  import lumio.text.TextFieldType;

  public class drag_selection extends MovieClip {
    private var field:TextField = new TextField();
    private var last:String = "";
    private var lines:TextField = new TextField();

    public function drag_selection() {
      field.x = 10;
      field.y = 10;
      field.width = 200;
      field.type = TextFieldType.INPUT;
      field.text = "hello world again";
      addChild(field);
      for each (var i:int in [0, 3, 6, 12]) {
        var box:Object = field.getCharBoundaries(i);
        trace("char", i, box.x + field.x, "to", box.x + box.width + field.x);
      }
      lines.x = 10;
      lines.y = 40;
      lines.width = 100;
      lines.height = 30;
      lines.multiline = true;
      lines.type = TextFieldType.INPUT;
      lines.text = "1\n2\n3\n4\n5\n6";
      addChild(lines);
      trace("lines", lines.bottomScrollV, lines.maxScrollV);
      lines.addEventListener(Event.SCROLL, function(e:Event):void {
        trace("scroll", lines.scrollV, lines.maxScrollV, lines.selectionEndIndex > 0);
      });
      addEventListener(Event.ENTER_FRAME, step);
    }

    private function step(event:Event):void {
      var now:String = field.selectionBeginIndex + "-" + field.selectionEndIndex;
      if (now != last) trace("selection", now, JSON.stringify(field.text.substring(field.selectionBeginIndex, field.selectionEndIndex)));
      last = now;
    }
  }
}
