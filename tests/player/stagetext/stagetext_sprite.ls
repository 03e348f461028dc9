// The sprite that stands for a StageText on the stage: it has no size, keeps Tab from moving the
// focus, hands the system keys to the stage (a letter passes untouched), turns a soft-keyboard
// activation refused on the StageText into a refusal of the sprite's own event, and relays another
// dispatcher's events to its StageText (not the editing shortcuts).
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.EventDispatcher;
  import lumio.events.FocusEvent;
  import lumio.events.KeyboardEvent;
  import lumio.events.SoftKeyboardEvent;
  import lumio.text.StageText;
  import lumio.ui.Keyboard;

  public class stagetext_sprite extends MovieClip {
    public function stagetext_sprite() {
      var field:StageText = new StageText();
      field.stage = stage;
      var sprite:Object = stage.getChildAt(stage.numChildren - 1);
      trace("sprite", sprite, sprite.width, sprite.height, sprite.tabIndex, sprite.focusRect, sprite.parent == stage);

      var tab:FocusEvent = new FocusEvent(FocusEvent.KEY_FOCUS_CHANGE, true, true);
      sprite.dispatchEvent(tab);
      trace("tab prevented", tab.isDefaultPrevented());

      stage.addEventListener(KeyboardEvent.KEY_DOWN, function(e:KeyboardEvent):void { trace("stage keyDown", e.keyCode); });
      var later:Function = function(e:KeyboardEvent):void { trace("sprite keyDown", e.keyCode); };
      sprite.addEventListener(KeyboardEvent.KEY_DOWN, later);
      for each (var code:uint in [Keyboard.MENU, Keyboard.A]) {
        var key:KeyboardEvent = new KeyboardEvent(KeyboardEvent.KEY_DOWN, false, true, 0, code);
        sprite.dispatchEvent(key);
        trace("  prevented", key.isDefaultPrevented());
      }
      sprite.removeEventListener(KeyboardEvent.KEY_DOWN, later);

      field.addEventListener(SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATING, function(e:SoftKeyboardEvent):void {
        trace("field", e.type, e.cancelable);
        e.preventDefault();
      });
      sprite.addEventListener(SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATING, function(e:SoftKeyboardEvent):void {
        trace("never reached");
      });
      var activating:SoftKeyboardEvent = new SoftKeyboardEvent(SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATING, false, true,
                                                               null, "userTriggered");
      sprite.dispatchEvent(activating);
      trace("activating prevented", activating.isDefaultPrevented());

      // Another dispatcher's events reach the field; ctrl+C stays behind, ctrl+B goes and its refusal
      // there refuses it at the dispatcher.
      var other:EventDispatcher = new EventDispatcher();
      sprite.addListenersForASImpl(field, other);
      field.addEventListener(KeyboardEvent.KEY_DOWN, function(e:KeyboardEvent):void {
        trace("field keyDown", e.keyCode, e.ctrlKey, e.bubbles);
        e.preventDefault();
      });
      field.addEventListener(Event.CHANGE, function(e:Event):void { trace("field change", e.bubbles); });
      for each (var shortcut:uint in [Keyboard.C, Keyboard.B]) {
        var relayed:KeyboardEvent = new KeyboardEvent(KeyboardEvent.KEY_DOWN, true, true, 0, shortcut, 0, true);
        trace("relayed", shortcut, other.dispatchEvent(relayed));
      }
      other.dispatchEvent(new Event(Event.CHANGE, true));
    }
  }
}
