// Mouse events over a line mirrored to the dispatcher of the element under the pointer: the line at
// (20, 30) holds "The " and a mirrored "quick" (FreeSans at 20 pixels: "quick" from 39.02 to 85.78
// pixels along the line, its box from 16 above the baseline to 4 below).
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.EventDispatcher;
  import lumio.events.MouseEvent;
  import lumio.text.engine.ContentElement;
  import lumio.text.engine.ElementFormat;
  import lumio.text.engine.FontDescription;
  import lumio.text.engine.GroupElement;
  import lumio.text.engine.TextBlock;
  import lumio.text.engine.TextElement;
  import lumio.text.engine.TextLine;

  public class mirror_events extends MovieClip {
    private var line:TextLine;

    public function mirror_events() {
      var format:ElementFormat = new ElementFormat(new FontDescription("Free CFF", "normal", "normal", "embeddedCFF"), 20);
      var mirror:EventDispatcher = new EventDispatcher();
      var elements:Vector.<ContentElement> = new <ContentElement>[new TextElement("The ", format.clone()),
                                                                   new TextElement("quick", format.clone(), mirror)];
      line = new TextBlock(new GroupElement(elements)).createTextLine(null, 500);
      line.x = 20;
      line.y = 30;
      addChild(line);
      for each (var type:String in [MouseEvent.MOUSE_MOVE, MouseEvent.MOUSE_OVER, MouseEvent.MOUSE_OUT,
                                    MouseEvent.MOUSE_DOWN, MouseEvent.MOUSE_UP, MouseEvent.CLICK]) {
        mirror.addEventListener(type, heard);
      }
      line.addEventListener(MouseEvent.CLICK, function(e:MouseEvent):void { trace("line heard click"); });
      trace("listens", line.hasEventListener(MouseEvent.MOUSE_MOVE), line.hasEventListener(MouseEvent.CLICK),
            line.hasEventListener(Event.COMPLETE));
    }

    private function heard(e:MouseEvent):void {
      trace("mirror heard", e.type, e.relatedObject == line, Math.round(e.localX), Math.round(e.localY));
    }
  }
}
