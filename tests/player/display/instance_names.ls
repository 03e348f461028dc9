// Objects that a timeline places without a name, and those script makes, are named by the player's
// one instance counter in the order they appear (instance1, instance2, ...); a name the timeline gives
// stays, and the root clip has its own name.
package {
  import lumio.display.DisplayObject;
  import lumio.display.DisplayObjectContainer;
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.Event;

  public class instance_names extends MovieClip {
    // The timeline's named object.
    public var named:DisplayObject;

    public function instance_names() {
      trace("made by script:", new Sprite().name);
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function describe(container:DisplayObjectContainer):String {
      var parts:Array = [];
      for (var i:int = 0; i < container.numChildren; ++i) {
        var child:DisplayObject = container.getChildAt(i);
        var inner:DisplayObjectContainer = child as DisplayObjectContainer;
        parts.push(inner != null && inner.numChildren > 0 ? child.name + " [" + describe(inner) + "]" : child.name);
      }
      return container.name + ": " + parts.join(", ");
    }

    private function onFrame(event:Event):void {
      trace("first frame", describe(this), "bound:", named.name);
      removeEventListener(Event.ENTER_FRAME, onFrame);
    }
  }
}
