// A link shown through a style sheet takes the sheet's "a:hover" style while the pointer is over
// it and "a:active" while the button is down; its three formats come back when the pointer leaves.
// A click on it dispatches "link" with the text after "event:"; a release far from the press does not.
// A click on a link to a web page has the host open it in the field's own window at the next frame.
// Links never send the host a command nor call a script function; one whose URL starts with white
// space is read without it; one into a level loads only where a movie load may.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.TextEvent;
  import lumio.text.StyleSheet;
  import lumio.text.TextField;
  import lumio.text.TextFormat;

  public class link_styles extends MovieClip {
    private var field:TextField = new TextField();
    private var last:String = "";

    public function link_styles() {
      var sheet:StyleSheet = new StyleSheet();
      sheet.parseCSS("a:hover { color: #ff0000; font-size: 16; } a:active { color: #00ff00; text-decoration: underline; }");
      field.x = 10;
      field.y = 10;
      field.width = 200;
      field.styleSheet = sheet;
      field.htmlText = "aa <a href='event:go'>l<b>in</b><font color='#0000ff'>k</font></a> bb <a href='http://example.com/page'>web</a>" +
        " <a href='QSCommand:quit'>q</a> <a href='asfunction:trace,x'>f</a> <a href='\tevent:tab'>t</a>" +
        " <a href='http://example.com/movie' target='_level1'>v</a>";
      addChild(field);
      field.addEventListener(TextEvent.LINK, function(e:TextEvent):void {
        trace("link", JSON.stringify(e.text), e.bubbles, e.cancelable, e.target == field);
      });
      var first:Object = field.getCharBoundaries(3);
      var last:Object = field.getCharBoundaries(6);
      trace("link from", first.x + field.x, "to", last.x + last.width + field.x, "at", first.y + field.y);
      var web:Object = field.getCharBoundaries(12);
      trace("web link at", web.x + field.x, web.y + field.y);
      for each (var at:int in [15, 17, 19, 21]) {
        var box:Object = field.getCharBoundaries(at);
        trace("link", field.text.charAt(at), "at", box.x + field.x, box.y + field.y);
      }
      addEventListener(Event.ENTER_FRAME, step);
    }

    private function step(event:Event):void {
      var now:String = [1, 3, 4, 6, 7].map(function(i:int, ...rest):String {
        var f:TextFormat = field.getTextFormat(i, i + 1);
        return f.size + " " + f.color.toString(16) + (f.bold ? " bold" : "") + (f.underline ? " underline" : "");
      }).join(", ");
      if (now != last) trace(now);
      last = now;
    }
  }
}
