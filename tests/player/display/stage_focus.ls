// stage.focus is the stage view's keyboard focus: setting it moves the focus with focusOut and focusIn
// events on the objects involved, and reading it answers the object that holds it.
package {
  import lumio.display.MovieClip;
  import lumio.display.Stage;
  import lumio.display.Sprite;
  import lumio.events.FocusEvent;

  public class stage_focus extends MovieClip {
    public function stage_focus() {
      var first:Sprite = named("first");
      var second:Sprite = named("second");
      var stage:Stage = Stage(parent);
      trace("initial: " + stage.focus);
      stage.focus = first;
      trace("after first: " + describe(stage.focus));
      stage.focus = second;
      trace("after second: " + describe(stage.focus));
      stage.focus = second;
      trace("again second: " + describe(stage.focus));
      stage.focus = null;
      trace("after null: " + stage.focus);
    }

    private function named(name:String):Sprite {
      var sprite:Sprite = new Sprite();
      sprite.name = name;
      for each (var type:String in [FocusEvent.FOCUS_IN, FocusEvent.FOCUS_OUT]) {
        sprite.addEventListener(type, function(event:FocusEvent):void {
          trace("  " + event.type + " at " + event.currentTarget.name + ", related " +
                describe(event.relatedObject));
        });
      }
      addChild(sprite);
      return sprite;
    }

    private static function describe(object:*):String {
      return object == null ? "null" : object.name;
    }
  }
}
