// With multitouch on, the instance listens to native touch events: each line's touch point reaches
// the framework as a touch with the player's touch point id (0, 1... in the order the points begin)
// and its phase (a cancelled point ends), mapped from
// the native stage through the view port (0, 0, 512, 384) onto a stage of 1024x768.
package {
  import lumio.display.Sprite;
  import lumio.geom.Rectangle;

  import skylark.core.Skylark;
  import skylark.display.Sprite;
  import skylark.events.Touch;
  import skylark.events.TouchEvent;

  public class touch_input extends lumio.display.Sprite {
    public function touch_input() {
      Skylark.multitouchEnabled = true;
      var instance:Skylark = new Skylark(skylark.display.Sprite, stage, new Rectangle(0, 0, 512, 384));
      instance.addEventListener("rootCreated", function ():void {
        instance.stage.stageWidth = 1024;
        instance.stage.stageHeight = 768;
      });
      instance.stage.addEventListener(TouchEvent.TOUCH, function (event:TouchEvent):void {
        var line:Array = [];
        for each (var touch:Touch in event.touches) line.push(touch.id, touch.phase, touch.globalX, touch.globalY);
        trace("touches", line.join(" "));
      });
      instance.start();
    }
  }
}
