// The instance's simulateMultitouch reaches its touch processor: with the mouse and the Control and
// Shift keys of the input script, a second touch (id 1) mirrors the mouse through the centre of the
// 400x300 stage, then moves in parallel with Shift, and ends when Control is released.
package {
  import lumio.display.Sprite;
  import lumio.geom.Rectangle;

  import skylark.core.Skylark;
  import skylark.display.Sprite;
  import skylark.events.Touch;
  import skylark.events.TouchEvent;

  public class simulated_touches extends lumio.display.Sprite {
    public function simulated_touches() {
      Skylark.multitouchEnabled = false;
      var instance:Skylark = new Skylark(skylark.display.Sprite, stage, new Rectangle(0, 0, 400, 300));
      instance.simulateMultitouch = true;
      trace("simulateMultitouch", instance.simulateMultitouch, instance.touchProcessor.simulateMultitouch);
      instance.stage.addEventListener(TouchEvent.TOUCH, function (event:TouchEvent):void {
        var line:Array = [];
        for each (var touch:Touch in event.touches) line.push(touch.id, touch.phase, touch.globalX, touch.globalY);
        trace("touches", line.join(" "));
      });
      instance.start();
    }
  }
}
