// The sprites of the touch dispatch benchmark, compiled ahead of time.
package {
  import lumio.display.*;
  import lumio.events.*;

  public var sprites:Array = [];
  public var touches:int = 0;

  // A new interactive object, kept alive by the sprite list.
  public function newSprite():InteractiveObject {
    var sprite:InteractiveObject = new InteractiveObject();
    sprites.push(sprite);
    return sprite;
  }

  public function listen(sprite:InteractiveObject):void {
    sprite.addEventListener(TouchEvent.TOUCH_MOVE, function(event:TouchEvent):void { ++touches; });
  }
}
