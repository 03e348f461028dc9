// A running instance with N images (default 500) of one atlas on a 1920x1080 stage. "tweened" moves
// every image with its own juggler tween (repeating, reversing), so every frame is drawn; "static"
// leaves them still with unchanged frames skipped, so a frame costs the instance's checks alone;
// "bare" makes no instance (the player's own frame). N and the mode come from frame_bench.txt beside
// the program (frame_bench.sh writes it). Run with --sampler, the tweened mode counts the objects
// made in ten warm frames (frames 100 to 109) and prints them by class.
package {
  import lumio.display.BitmapData;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;
  import lumio.geom.Rectangle;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;
  import lumio.sampler.NewObjectSample;
  import lumio.sampler.clearSamples;
  import lumio.sampler.getSamples;
  import lumio.sampler.pauseSampling;
  import lumio.sampler.startSampling;
  import lumio.utils.getQualifiedClassName;

  import skylark.animation.Tween;
  import skylark.core.Skylark;
  import skylark.display.Image;
  import skylark.display.Sprite;
  import skylark.textures.Texture;

  public class frame_bench extends lumio.display.Sprite {
    private var _count:int = 500;
    private var _mode:String = "tweened";
    private var _instance:Skylark;
    private var _frame:int;

    public function frame_bench() {
      var settings:URLLoader = new URLLoader();
      settings.addEventListener(Event.COMPLETE, function (event:Event):void {
        var words:Array = String(settings.data).split(/\s+/);
        if (words[0]) _count = int(words[0]);
        if (words[1]) _mode = words[1];
        start();
      });
      settings.addEventListener(IOErrorEvent.IO_ERROR, function (event:Event):void { start(); });
      settings.load(new URLRequest("frame_bench.txt"));
    }

    private function start():void {
      if (_mode == "bare") return;
      _instance = new Skylark(skylark.display.Sprite, stage);
      _instance.skipUnchangedFrames = _mode == "static";
      _instance.addEventListener("rootCreated", build);
      _instance.start();
    }

    private function build(event:*, root:skylark.display.Sprite):void {
      var pixels:BitmapData = new BitmapData(64, 64, true, 0);
      var colours:Array = [0xffe04020, 0xff20a040, 0xff2040e0, 0xfff0f0f0];
      var areas:Vector.<Rectangle> = new Vector.<Rectangle>();
      for (var i:int = 0; i < 4; ++i) {
        areas[i] = new Rectangle(32 * (i % 2), 32 * int(i / 2), 32, 32);
        pixels.fillRect(areas[i], colours[i]);
      }
      var atlas:Texture = Texture.fromBitmapData(pixels, false);
      for (i = 0; i < _count; ++i) {
        var image:Image = new Image(Texture.fromTexture(atlas, areas[i % 4]));
        image.x = (i * 37) % (1920 - 32);
        image.y = (i * 53) % (1080 - 32);
        root.addChild(image);
        if (_mode != "tweened") continue;
        var tween:Tween = new Tween(image, 1 + (i % 5) * 0.25);
        tween.moveTo(1920 - 32 - image.x, 1080 - 32 - image.y);
        tween.repeatCount = 0;
        tween.reverse = true;
        _instance.juggler.add(tween);
      }
      trace("images", _count, "mode", _mode);
      if (_mode == "tweened") addEventListener(Event.ENTER_FRAME, countWarmObjects);
    }

    private function countWarmObjects(event:Event):void {
      if (++_frame == 100) {
        clearSamples();
        startSampling();
      } else if (_frame == 110) {
        pauseSampling();
        var made:Object = {};
        var total:int = 0;
        for each (var sample:Object in getSamples()) {
          var newObject:NewObjectSample = sample as NewObjectSample;
          if (newObject == null) continue;
          var name:String = getQualifiedClassName(newObject.type);
          made[name] = (made[name] || 0) + 1;
          ++total;
        }
        var line:String = "new objects in 10 warm frames: " + total;
        for (name in made) line += " " + name + "=" + made[name];
        trace(line);
      }
    }
  }
}
