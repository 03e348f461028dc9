// A cached sprite (a stroked circle, and later a square added to its drawing) moved every frame: a
// move by whole pixels places its cache's picture again; a move by a fraction of a pixel, a turn or
// a change of its drawing draws its content into the cache again, on the GPU in "gpu" mode, so that
// nothing is rasterised for any frame. Each line names the frame's change and what the rasteriser
// drew for it (lumio.profiler.rasterisedNodes, read on the frame after); the last frame of the gpu
// run must look like the cpu run's.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.profiler.rasterisedNodes;

  public class moved_cache extends MovieClip {
    private var frame:int = 0;
    private var card:Sprite = new Sprite();
    private var last:String = null;
    // change, applied on its frame.
    private var changes:Array = [
      ["shown", function():void { addChild(card); }],
      ["moved 10 px right", function():void { card.x += 10; }],
      ["moved 3 px down", function():void { card.y += 3; }],
      ["moved half a pixel", function():void { card.x += 0.5; }],
      ["moved 4 px left", function():void { card.x -= 4; }],
      ["turned", function():void { card.rotation = 10; }],
      ["moved turned", function():void { card.x += 5; }],
      ["drawn anew", function():void { card.graphics.drawRect(0, 0, 8, 8); }],
      ["left alone", function():void {}]
    ];

    public function moved_cache() {
      card.graphics.lineStyle(2, 0x000000);
      card.graphics.beginFill(0x30A060);
      card.graphics.drawCircle(30, 30, 25);
      card.graphics.endFill();
      card.cacheAsBitmap = true;
      card.x = 20;
      card.y = 20;
      addEventListener(Event.ENTER_FRAME, step);
    }

    private function step(e:Event):void {
      if (last != null) trace(last + ": rasterised " + rasterisedNodes());
      last = null;
      if (frame < changes.length) {
        (changes[frame][1] as Function)();
        last = changes[frame][0];
      }
      ++frame;
    }
  }
}
