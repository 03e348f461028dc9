// The keys an input script names reach the stage as the keys of their numeric lines do: each name in
// key_names.in comes with the character code the key types where it types one, and the two lines give
// the same event (a number is always a character code, so a digit's key is named digit0 to digit9). The
// keys that type nothing come by name alone, with the key codes of the Keyboard class.
package {
  import lumio.display.MovieClip;
  import lumio.events.KeyboardEvent;

  public class key_names extends MovieClip {
    public function key_names() {
      stage.addEventListener(KeyboardEvent.KEY_DOWN, onKey);
    }

    private function onKey(e:KeyboardEvent):void {
      trace("keyDown keyCode", e.keyCode, "charCode", e.charCode);
    }
  }
}
