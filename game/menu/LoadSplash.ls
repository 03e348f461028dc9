// The load splash: one picture over the whole menu while a level is prepared. Showing it twice only
// brings it to the top again, and taking it off keeps the picture for the next level.
package pondwick.core {
  import skylark.display.DisplayObject;
  import skylark.display.DisplayObjectContainer;

  public class LoadSplash {
    public static const PICTURE:String = "pw_load";

    public static function show(layer:DisplayObjectContainer, picture:DisplayObject):void {
      picture.x = EditionSplash.CENTRE_X;
      picture.y = EditionSplash.CENTRE_Y;
      picture.visible = true;
      layer.addChild(picture);
    }

    public static function hide(picture:DisplayObject):void {
      picture.removeFromParent(false);
    }
  }
}
