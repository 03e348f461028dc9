// An object asks for the soft keyboard with requestSoftKeyboard: only one that needs it (a text field
// never does) and that is on the stage gets it; then it holds the focus.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.text.TextField;

  public class soft_keyboard_request extends MovieClip {
    public function soft_keyboard_request() {
      var field:TextField = new TextField();
      field.type = "input";
      addChild(field);
      field.needsSoftKeyboard = true;
      trace("field needs", field.needsSoftKeyboard, "asks", field.requestSoftKeyboard(), stage.focus == field);
      var pad:Sprite = new Sprite();
      addChild(pad);
      trace("pad without the flag asks", pad.requestSoftKeyboard(), stage.focus == pad);
      var away:Sprite = new Sprite();
      away.needsSoftKeyboard = true;
      trace("pad off the stage asks", away.requestSoftKeyboard(), stage.focus == away);
      pad.needsSoftKeyboard = true;
      trace("pad asks", pad.requestSoftKeyboard(), stage.focus == pad);
    }
  }
}
