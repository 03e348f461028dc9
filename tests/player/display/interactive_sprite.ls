// Input properties of interactive objects and sprites: flags and their defaults, the stored
// accessibility implementation, the tab order with its change events and range error, the focus
// rectangle's three states, the tab default of button mode, and the sprite's drawing and hit area.
package {
  import lumio.display.InteractiveObject;
  import lumio.display.MovieClip;
  import lumio.display.SimpleButton;
  import lumio.display.Sprite;
  import lumio.events.Event;

  public class interactive_sprite extends MovieClip {
    public function interactive_sprite() {
      checkFlags();
      checkTabOrder();
      checkFocusRect();
      checkSprite();
    }

    private static function attempt(label:String, operation:Function):void {
      try {
        var answer:* = operation();
        trace(label + " -> " + answer);
      } catch (e:Error) {
        trace(label + " -> " + e);
      }
    }

    private static function listen(target:InteractiveObject):void {
      for each (var type:String in ["tabIndexChange", "tabEnabledChange", "tabChildrenChange"]) {
        target.addEventListener(type, function(e:Event):void {
          trace("  " + e.type + " bubbles " + e.bubbles + " cancelable " + e.cancelable);
        });
      }
    }

    private function checkFlags():void {
      var sprite:Sprite = new Sprite();
      trace("defaults: mouseEnabled " + sprite.mouseEnabled + ", mouseChildren " + sprite.mouseChildren +
            ", doubleClickEnabled " + sprite.doubleClickEnabled + ", needsSoftKeyboard " + sprite.needsSoftKeyboard +
            ", tabChildren " + sprite.tabChildren + ", buttonMode " + sprite.buttonMode +
            ", useHandCursor " + sprite.useHandCursor);
      var flags:Array = ["mouseEnabled", "mouseChildren", "doubleClickEnabled", "needsSoftKeyboard", "buttonMode",
                         "useHandCursor"];
      for each (var flag:String in flags) {
        var before:Boolean = sprite[flag];
        sprite[flag] = !before;
        var flipped:Boolean = sprite[flag];
        sprite[flag] = before;
        trace(flag + ": " + flipped + " then " + sprite[flag]);
      }
      trace("requestSoftKeyboard without the flag " + sprite.requestSoftKeyboard());
      var implementation:Object = {role: "button"};
      trace("accessibilityImplementation " + sprite.accessibilityImplementation);
      sprite.accessibilityImplementation = implementation;
      trace("accessibilityImplementation kept: " + (sprite.accessibilityImplementation == implementation));
      sprite.accessibilityImplementation = null;
      trace("accessibilityImplementation cleared: " + sprite.accessibilityImplementation);
    }

    private function checkTabOrder():void {
      var sprite:Sprite = new Sprite();
      listen(sprite);
      trace("tabIndex " + sprite.tabIndex);
      for each (var index:int in [3, 3, -1, -2, 0]) {
        attempt("tabIndex " + index, function():* { sprite.tabIndex = index; return sprite.tabIndex; });
      }
      for each (var enabled:Boolean in [false, true, true, false]) {
        attempt("tabEnabled " + enabled, function():* { sprite.tabEnabled = enabled; return sprite.tabEnabled; });
      }
      for each (var children:Boolean in [true, false, false, true]) {
        attempt("tabChildren " + children, function():* { sprite.tabChildren = children; return sprite.tabChildren; });
      }
      // Button mode decides only while tabEnabled was never written.
      var button:Sprite = new Sprite();
      trace("tabEnabled of a plain sprite " + button.tabEnabled);
      button.buttonMode = true;
      trace("tabEnabled in button mode " + button.tabEnabled);
      button.tabEnabled = false;
      trace("tabEnabled written false " + button.tabEnabled);
      button.buttonMode = false;
      button.tabEnabled = true;
      trace("tabEnabled written true, no button mode " + button.tabEnabled);
      // A button takes the focus by tab until told otherwise.
      var simple:SimpleButton = new SimpleButton();
      trace("tabEnabled of a button " + simple.tabEnabled);
      simple.tabEnabled = false;
      trace("tabEnabled of a button written false " + simple.tabEnabled);
    }

    private function checkFocusRect():void {
      var sprite:Sprite = new Sprite();
      trace("focusRect " + sprite.focusRect);
      for each (var value:* in [true, 1, null, false, "yes", undefined, true]) {
        attempt("focusRect " + value, function():* { sprite.focusRect = value; return sprite.focusRect; });
      }
    }

    private function checkSprite():void {
      var sprite:Sprite = new Sprite();
      trace("graphics is the same object: " + (sprite.graphics == sprite.graphics) + ", not null: " +
            (sprite.graphics != null));
      var area:Sprite = new Sprite();
      trace("hitArea " + sprite.hitArea);
      sprite.hitArea = area;
      trace("hitArea set: " + (sprite.hitArea == area));
      sprite.hitArea = null;
      trace("hitArea cleared: " + sprite.hitArea);
      trace("dropTarget " + sprite.dropTarget);
      sprite.startDrag(true, null);
      sprite.stopDrag();
      sprite.startTouchDrag(1, false, null);
      sprite.stopTouchDrag(1);
      trace("drags without a view do nothing");
    }
  }
}
