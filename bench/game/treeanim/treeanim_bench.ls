// 100 tree-animation players of 30 parts each (the animation "walk30" of the collection treebench,
// written by assetgen from treeanim_bench.json: three groups of nine turning images and three images,
// rate 0, so every tick decodes a frame of each player; key frames at 0, 20 and 40), ticked 60 times a
// second and drawn through the scene graph's painter on a 1920x1080 stage. Each player shows its own
// solid-colour 16x16 quads. "treeanim_bench.txt" beside the program may give another number of
// players (0: the player's and host's bare frame). Run with --sampler, it counts the objects the
// players' ticks make over ten warm ticks (from the 100th) and prints them by class.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.filesystem.File;
  import lumio.filesystem.FileMode;
  import lumio.filesystem.FileStream;
  import lumio.geom.Rectangle;
  import lumio.sampler.NewObjectSample;
  import lumio.sampler.clearSamples;
  import lumio.sampler.getSamples;
  import lumio.sampler.pauseSampling;
  import lumio.sampler.startSampling;
  import lumio.utils.getQualifiedClassName;

  import pondwick.core.AppBase;
  import pondwick.core.DataSaverBin;
  import pondwick.core.ImageCollections;
  import pondwick.core.SRoot;
  import pondwick.graphics.TreeAnim;
  import skylark.core.Skylark;
  import skylark.display.Quad;
  import skylark.display.Stage;
  import skylark.rendering.Painter;

  public class treeanim_bench extends Sprite {
    private static const WARM_TICK:int = 100;

    private var _painter:Painter;
    private var _stage:Stage;
    private var _root:SRoot;
    private var _players:Vector.<TreeAnim> = new Vector.<TreeAnim>();
    private var _count:int = 100;
    private var _frame:int = 10;
    private var _ticks:int = 0;
    private var _made:Object = {};
    private var _madeTotal:int = 0;

    public function treeanim_bench() {
      var setting:File = File.applicationDirectory.resolvePath("treeanim_bench.txt");
      if (setting.exists) {
        var stream:FileStream = new FileStream();
        stream.open(setting, FileMode.READ);
        _count = int(stream.readUTFBytes(stream.bytesAvailable));
        stream.close();
      }
      DataSaverBin.instance.init();
      _root = new SRoot();
      ImageCollections.instance.loadCollectionD("treebench");
      _painter = new Painter(stage.stage3Ds[0]);
      _stage = new Stage(1920, 1080, 0x000000);
      Skylark.withPainter(_stage, _painter);
      stage.stage3Ds[0].addEventListener(Event.CONTEXT3D_CREATE, onContext);
      stage.stage3Ds[0].requestContext3D("auto", "standard");
    }

    private function onContext(event:Event):void {
      _painter.configureBackBuffer(new Rectangle(0, 0, 1920, 1080), 1.0, 0, true);
      for (var p:int = 0; p < _count; ++p) {
        var images:Object = {};
        for (var g:int = 0; g < 3; ++g) {
          for (var i:int = 0; i < 9; ++i) images["p" + g + "_" + i] = new Quad(16, 16, colourOf(g * 9 + i));
          images["top" + g] = new Quad(16, 16, colourOf(27 + g));
        }
        var player:TreeAnim = new TreeAnim();
        player.setTargetAssets(null, images);
        player.setPosition(24 + (p % 10) * 190, 40 + int(p / 10) * 104);
        _stage.addChild(player);
        player.changeTimeline("walk30", p % 60);
        _players.push(player);
      }
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    // The colour of part k, as the C++ loop gives it.
    private static function colourOf(k:int):uint { return (k * 0x3b5d1f + 0x204060) & 0xffffff; }

    private function onFrame(event:Event):void {
      // The frame's number first: the players' changes are stamped with it, so the painter redraws them.
      _painter.nextFrame();
      _painter.frameID = Skylark.current.frameID = ++_frame;
      var counted:Boolean = _ticks >= WARM_TICK && _ticks < WARM_TICK + 10;
      if (counted) {
        clearSamples();
        startSampling();
      }
      _root.tick();
      for (var p:int = 0; p < _count; ++p) _players[p].tick();
      if (counted) {
        pauseSampling();
        for each (var sample:Object in getSamples()) {
          var newObject:NewObjectSample = sample as NewObjectSample;
          if (newObject == null) continue;
          var name:String = getQualifiedClassName(newObject.type);
          _made[name] = (_made[name] || 0) + 1;
          _madeTotal += 1;
        }
        if (_ticks == WARM_TICK + 9) {
          var line:String = "new objects in 10 warm ticks: " + _madeTotal;
          for (name in _made) line += " " + name + "=" + _made[name];
          trace(line);
        }
      }
      _ticks += 1;
      _painter.state.setProjectionMatrix(0, 0, 1920, 1080, 1920, 1080, _stage.cameraPosition);
      _painter.clear(_stage.color, 1.0);
      _stage.render(_painter);
      _painter.finishFrame();
      _painter.present();
      if (_ticks == 1) trace("players", _players.length, "draws", _painter.drawCount);
    }
  }
}
