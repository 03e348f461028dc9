// Keys reach the object that has the keyboard focus as keyDown and keyUp and bubble to its parents;
// Tab moves the focus through the tab order (here two buttons and an input field, top first): the object losing it hears
// keyFocusChange first, then focusOut, and the new one focusIn. A prevented keyFocusChange keeps the
// focus where it is. Before anything has the focus, keys go to the stage, which has no listener here. A
// character typed while the tab focus is highlighted belongs to keyboard navigation: no textInput. A
// press on a button gives it the focus without the highlight, and a key typed then comes as keyDown,
// textInput and keyUp. Hiding the object that has the focus takes the focus away (focusOut), and the
// next key goes to the stage. An input text field takes part in the tab order, a dynamic one does not
// (their tabEnabled while none was written). (No independent oracle exists for these sequences: the expected lines follow
// the rules of key dispatch and tab order.)
package {
  import lumio.display.DisplayObject;
  import lumio.display.MovieClip;
  import lumio.events.FocusEvent;
  import lumio.events.KeyboardEvent;
  import lumio.events.TextEvent;
  import lumio.text.TextField;

  public class keys_and_tab extends MovieClip {
    private var keyFocusChanges:int = 0;

    public function keys_and_tab() {
      addFrameScript(0, firstFrame);
    }

    private function nameOf(object:Object):String {
      if (object == null) return "null";
      for (var i:int = 0; i < numChildren; i++) {
        if (object == getChildAt(i)) return (object is TextField ? "field" : "button") + (i + 1);
      }
      return object == this ? "root" : "other";
    }

    private function firstFrame():void {
      addEventListener(KeyboardEvent.KEY_DOWN, onKey);
      addEventListener(KeyboardEvent.KEY_UP, onKey);
      addEventListener(TextEvent.TEXT_INPUT, onText);
      for (var i:int = 0; i < numChildren; i++) {
        var button:DisplayObject = getChildAt(i);
        button.addEventListener(FocusEvent.FOCUS_IN, onFocus);
        button.addEventListener(FocusEvent.FOCUS_OUT, onFocus);
        button.addEventListener(FocusEvent.KEY_FOCUS_CHANGE, onFocus);
      }
      trace("ready");
    }

    private function onKey(e:KeyboardEvent):void {
      trace(e.type, nameOf(e.target), "charCode", e.charCode, "keyCode", e.keyCode, "cancelable", e.cancelable);
      if (e.type == KeyboardEvent.KEY_UP && e.charCode == 98) {
        DisplayObject(e.target).visible = false;
        trace("hidden", nameOf(e.target), "focus", nameOf(stage.focus));
      }
    }

    private function onText(e:TextEvent):void {
      trace(e.type, nameOf(e.target), e.text.charCodeAt(0));
    }

    private function onFocus(e:FocusEvent):void {
      trace(e.type, nameOf(e.target), "related", nameOf(e.relatedObject), "keyCode", e.keyCode);
      // The third move is refused.
      if (e.type == FocusEvent.KEY_FOCUS_CHANGE && ++keyFocusChanges == 2) e.preventDefault();
    }
  }
}
