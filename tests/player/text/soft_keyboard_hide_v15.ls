// Content before version 16 hears a keyboard hide only when a field still held the focus as the
// keyboard began to go: after Return gave the focus up, no deactivation follows. The stage's keyboard
// rectangle is empty again all the same.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.FocusEvent;
  import lumio.events.SoftKeyboardEvent;
  import lumio.text.TextField;

  public class soft_keyboard_hide_v15 extends MovieClip {
    public function soft_keyboard_hide_v15() {
      var entry:TextField = new TextField();
      entry.type = "input";
      entry.text = "ab";
      entry.x = 10;
      entry.y = 10;
      entry.width = 150;
      entry.height = 30;
      addChild(entry);
      entry.addEventListener(FocusEvent.FOCUS_OUT, function(e:FocusEvent):void { trace("focusOut"); });
      for each (var type:String in [SoftKeyboardEvent.SOFT_KEYBOARD_ACTIVATE, SoftKeyboardEvent.SOFT_KEYBOARD_DEACTIVATE]) {
        entry.addEventListener(type, function(e:SoftKeyboardEvent):void { trace(e.type, e.triggerType, stage.softKeyboardRect); });
      }
      var frames:int = 0;
      addEventListener(Event.ENTER_FRAME, function(e:Event):void {
        if (++frames == 18) trace("keyboard", stage.softKeyboardRect);
      });
    }
  }
}
