// "render" reaches the listeners of display objects on the stage during the rendering pass after
// stage.invalidate(), once per invalidation; listeners added off the stage join when the object is
// added to it, and objects off the stage hear nothing.
package {
  import lumio.display.MovieClip;
  import lumio.display.Stage;
  import lumio.display.Sprite;
  import lumio.events.Event;

  public class render_listeners extends MovieClip {
    private var frame:int = 0;
    private var offStage:Sprite;
    private var joinsLater:Sprite;

    public function render_listeners() {
      offStage = new Sprite();
      joinsLater = new Sprite();
      Stage(parent).addEventListener(Event.RENDER, heard("stage"));
      addEventListener(Event.RENDER, heard("root"));
      offStage.addEventListener(Event.RENDER, heard("off stage"));
      joinsLater.addEventListener(Event.RENDER, heard("joins later"));
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function heard(name:String):Function {
      return function(event:Event):void {
        trace("  render at " + name + ", frame " + frame + ", target is the listener's object: " +
              (event.target == event.currentTarget));
      };
    }

    private function onFrame(event:Event):void {
      ++frame;
      trace("frame " + frame);
      if (frame == 1) {
        trace("invalidate");
        Stage(parent).invalidate();
      } else if (frame == 2) {
        trace("no invalidation");
      } else if (frame == 3) {
        addChild(joinsLater);
        trace("invalidate after adding a sprite");
        Stage(parent).invalidate();
      }
    }
  }
}
