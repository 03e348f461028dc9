// Display broadcasts in the player: the document and a display object made by script hear
// "enterFrame" every frame until they stop listening; a dispatcher that is not a display object
// never hears it.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.EventDispatcher;

  public class enter_frame_listeners extends MovieClip {
    private var frames:int = 0;
    private var child:Sprite = new Sprite();
    private var plain:EventDispatcher = new EventDispatcher();

    public function enter_frame_listeners() {
      addEventListener(Event.ENTER_FRAME, onFrame);
      child.addEventListener(Event.ENTER_FRAME, onChildFrame);
      plain.addEventListener(Event.ENTER_FRAME, function(e:Event):void { trace("plain heard", e.type); });
    }

    private function onFrame(e:Event):void {
      frames++;
      trace("document", e.type, frames, e.target == this);
      if (frames == 3) {
        removeEventListener(Event.ENTER_FRAME, onFrame);
        trace("document stops listening");
      }
    }

    private function onChildFrame(e:Event):void {
      trace("child", e.type, e.target == child);
      child.removeEventListener(Event.ENTER_FRAME, onChildFrame);
    }
  }
}
