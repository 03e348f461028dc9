// The soft keyboard's area of interest of an interactive object is the very object set: null reads
// back as null, and a rectangle changed after it was set reads back changed.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.geom.Rectangle;
  import lumio.text.TextField;

  public class soft_keyboard_area extends MovieClip {
    public function soft_keyboard_area() {
      var sprite:Sprite = new Sprite();
      trace("initially", sprite.softKeyboardInputAreaOfInterest);
      var area:Rectangle = new Rectangle(1, 2, 3, 4);
      sprite.softKeyboardInputAreaOfInterest = area;
      area.x = 50;
      area.height = 40;
      trace("same object", sprite.softKeyboardInputAreaOfInterest === area, sprite.softKeyboardInputAreaOfInterest);
      sprite.softKeyboardInputAreaOfInterest = null;
      trace("cleared", sprite.softKeyboardInputAreaOfInterest);
      var field:TextField = new TextField();
      field.softKeyboardInputAreaOfInterest = area;
      trace("field", field.softKeyboardInputAreaOfInterest === area);
    }
  }
}
