// SimpleButtons built from button characters: each state is the one object its records give, or a
// Sprite of all of them in depth order (equal depths in record order, an empty Sprite for none); a
// record naming the button itself places nothing, whatever fields it carries, and one naming a
// missing character is skipped. The up state is shown, its clips restarted; the state setters
// re-show only the state on view; script-made buttons, whose constructor passes each state that
// converts to true through its setter in state order; the legacy flags.
package {
  import lumio.display.DisplayObject;
  import lumio.display.MovieClip;
  import lumio.display.Shape;
  import lumio.display.SimpleButton;
  import lumio.display.Sprite;

  public class simple_button_states extends MovieClip {
    public function simple_button_states() {
      addFrameScript(0, firstFrame);
    }

    private static function kind(object:DisplayObject):String {
      if (object == null) return "null";
      if (object is MovieClip) return "MovieClip";
      if (object is Sprite) {
        var sprite:Sprite = Sprite(object);
        var children:Array = [];
        for (var i:int = 0; i < sprite.numChildren; i++) children.push(kind(sprite.getChildAt(i)));
        return "Sprite[" + children.join(", ") + "]";
      }
      if (object is Shape) return "Shape";
      return String(object);
    }

    private static function describe(button:SimpleButton):String {
      return "up " + kind(button.upState) + ", over " + kind(button.overState) + ", down " + kind(button.downState) +
             ", hit " + kind(button.hitTestState);
    }

    // Which state objects sit on the button now.
    private static function shown(button:SimpleButton):String {
      var on:Array = [];
      var names:Array = ["up", "over", "down", "hit"];
      var states:Array = [button.upState, button.overState, button.downState, button.hitTestState];
      for (var i:int = 0; i < states.length; i++) {
        if (states[i] != null && states[i].parent == button) on.push(names[i]);
      }
      return on.join(" ");
    }

    private function firstFrame():void {
      trace("-- buttons from records");
      for (var i:int = 0; i < numChildren; i++) {
        var placed:SimpleButton = SimpleButton(getChildAt(i));
        trace("button " + (i + 1) + ": " + describe(placed) + "; shown: " + shown(placed));
      }
      var withSelf:SimpleButton = SimpleButton(getChildAt(0));
      var clip:MovieClip = MovieClip(withSelf.upState);
      trace("the up state's clip: frame " + clip.currentFrame + ", playing " + clip.isPlaying);

      trace("-- setters");
      var button:SimpleButton = SimpleButton(getChildAt(1));
      var oldUp:DisplayObject = button.upState;
      var over:Sprite = new Sprite();
      button.overState = over;
      trace("overState set in the up state: " + shown(button) + "; over's parent is the button " + (over.parent == button));
      var up:Sprite = new Sprite();
      button.upState = up;
      trace("upState set in the up state: " + shown(button) + "; the old up is off " + (oldUp.parent == null));
      var hit:Sprite = new Sprite();
      button.hitTestState = hit;
      trace("hitTestState set: " + shown(button) + "; hit's parent " + hit.parent);
      button.downState = null;
      trace("downState cleared: " + describe(button));

      trace("-- buttons made by script");
      var states:Array = [new Sprite(), new Shape(), new Sprite(), new Shape()];
      var made:SimpleButton = new SimpleButton(states[0], states[1], states[2], states[3]);
      trace("four states: " + describe(made) + "; shown: " + shown(made) + "; same objects " +
            (made.upState == states[0] && made.overState == states[1] && made.downState == states[2] &&
             made.hitTestState == states[3]));
      var empty:SimpleButton = new SimpleButton();
      trace("no states: " + describe(empty));
      var later:Shape = new Shape();
      empty.upState = later;
      trace("upState set later: " + shown(empty));

      trace("-- constructor setter order");
      var a:Shape = new Shape(), c:Shape = new Shape();
      var onlyOver:OrderedButton = new OrderedButton(null, a);
      trace("over only: " + onlyOver.log.join(" ") + "; shown: " + shown(onlyOver));
      var falsy:OrderedButton = new OrderedButton(undefined, null, c, null);
      trace("down only: " + falsy.log.join(" ") + "; shown: " + shown(falsy));
      var every:OrderedButton = new OrderedButton(new Sprite(), new Sprite(), new Sprite(), new Sprite());
      trace("all four: " + every.log.join(" ") + "; shown: " + shown(every));

      trace("-- legacy flags");
      var flagRows:Array = [withSelf, button, made];
      for (var r:int = 0; r < flagRows.length; r++) {
        var b:SimpleButton = flagRows[r];
        var before:String = "enabled " + b.enabled + ", useHandCursor " + b.useHandCursor + ", trackAsMenu " + b.trackAsMenu;
        b.enabled = false;
        b.useHandCursor = false;
        b.trackAsMenu = !b.trackAsMenu;
        trace(before + " -> enabled " + b.enabled + ", useHandCursor " + b.useHandCursor + ", trackAsMenu " + b.trackAsMenu);
      }
    }
  }
}

package {
  import lumio.display.DisplayObject;
  import lumio.display.SimpleButton;

  // Records which state setters the constructor calls, and in which order.
  public class OrderedButton extends SimpleButton {
    public var log:Array;

    public function OrderedButton(up:DisplayObject = null, over:DisplayObject = null, down:DisplayObject = null,
                                  hit:DisplayObject = null) {
      log = [];
      super(up, over, down, hit);
    }

    override public function set upState(value:DisplayObject):void { log.push("up"); super.upState = value; }
    override public function set overState(value:DisplayObject):void { log.push("over"); super.overState = value; }
    override public function set downState(value:DisplayObject):void { log.push("down"); super.downState = value; }
    override public function set hitTestState(value:DisplayObject):void {
      log.push("hit");
      super.hitTestState = value;
    }
  }
}
