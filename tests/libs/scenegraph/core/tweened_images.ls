// A root of three images, each a red block over a blue one, moved by juggler tweens with whole-pixel
// positions; every drawn frame prints the images' positions with the native frame's number, which
// PixelFrameTest.cpp draws again with cairo. Frame 70 shows a fatal-error box: the frames after it are
// still drawn but no longer advance. Its place is printed as "box X Y W H".
package {
  import lumio.display.BitmapData;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.geom.Rectangle;
  import lumio.text.TextField;

  import skylark.core.Skylark;
  import skylark.display.DisplayObject;
  import skylark.display.Image;
  import skylark.display.Sprite;
  import skylark.textures.Texture;

  public class tweened_images extends lumio.display.Sprite {
    private var _instance:Skylark;
    // Numbered as the player numbers its pictures: the first enter-frame comes with picture 2.
    private var _frame:int = 1;

    public function tweened_images() {
      // Counted before the instance's own listener draws the frame.
      stage.addEventListener(Event.ENTER_FRAME, onEnterFrame, false, 100);
      _instance = new Skylark(skylark.display.Sprite, stage);
      _instance.addEventListener("rootCreated", onRootCreated);
      _instance.addEventListener("render", onRender);
      _instance.start();
    }

    private function onRootCreated(event:*, root:skylark.display.Sprite):void {
      var blocks:BitmapData = new BitmapData(64, 48, false, 0x0000ff);
      blocks.fillRect(new Rectangle(0, 0, 64, 24), 0xff0000);
      var texture:Texture = Texture.fromBitmapData(blocks, false);
      for (var i:int = 0; i < 3; ++i) {
        var image:Image = new Image(texture);
        image.textureSmoothing = "none";
        image.x = 100;
        image.y = 100 + 300 * i;
        root.addChild(image);
        _instance.juggler.tween(image, 1.0 + 0.5 * i, {x: 1700, y: 200 + 250 * i, roundToInt: true,
                                                       transition: i == 1 ? "easeInOut" : "linear"});
      }
    }

    private function onEnterFrame(event:Event):void {
      if (++_frame != 70) return;
      _instance.showFatalError("Something went wrong, and this box says so.");
      var box:TextField = _instance.nativeOverlay.getChildAt(0) as TextField;
      trace("box", box.x, box.y, box.width, box.height, "started", _instance.isStarted);
    }

    private function onRender():void {
      var root:skylark.display.Sprite = _instance.root as skylark.display.Sprite;
      var line:String = "frame " + _frame;
      for (var i:int = 0; i < root.numChildren; ++i) {
        var image:DisplayObject = root.getChildAt(i);
        line += " " + image.x + " " + image.y;
      }
      trace(line);
    }
  }
}
