// The tree-animation player drawn through the GPU painter: the python-written animation "nested"
// (groups with opacity, rotated and scaled solid-colour quads with pivots) at twice its size, one
// frame of it a movie frame. TreeAnimPixelsTest.cpp draws the trees of treetests.txt with cairo and
// compares the movie's frames with them.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.filesystem.File;
  import lumio.filesystem.FileMode;
  import lumio.filesystem.FileStream;
  import lumio.geom.Rectangle;

  import pondwick.core.DataSaverBin;
  import pondwick.core.ImageCollections;
  import pondwick.core.SRoot;
  import pondwick.graphics.TreeAnim;
  import skylark.core.Skylark;
  import skylark.display.Quad;
  import skylark.display.Stage;
  import skylark.rendering.Painter;

  public class treeanim_pixels extends Sprite {
    private static const SIDE:int = 128;

    private var _painter:Painter;
    private var _stage:Stage;
    private var _player:TreeAnim;
    // The painter's frame number (the framework counts from 10 in the scene graph's frame tests too).
    private var _frame:int = 10;
    private var _shown:int = 0;

    public function treeanim_pixels() {
      DataSaverBin.instance.init();
      new SRoot();
      ImageCollections.instance.loadCollectionD("treetests");
      _painter = new Painter(stage.stage3Ds[0]);
      _stage = new Stage(SIDE, SIDE, 0x202020);
      Skylark.withPainter(_stage, _painter);
      stage.stage3Ds[0].addEventListener(Event.CONTEXT3D_CREATE, onContext);
      stage.stage3Ds[0].requestContext3D("auto", "standard");
    }

    private function onContext(event:Event):void {
      _painter.configureBackBuffer(new Rectangle(0, 0, SIDE, SIDE), 1.0, 0, true);
      // The images of treetests.txt: "image NAME PIVOTX PIVOTY WIDTH HEIGHT RRGGBB".
      var images:Object = {};
      var stream:FileStream = new FileStream();
      stream.open(File.applicationDirectory.resolvePath("treetests.txt"), FileMode.READ);
      for each (var line:String in stream.readUTFBytes(stream.bytesAvailable).split("\n")) {
        var words:Array = line.split(" ");
        if (words[0] != "image") continue;
        var quad:Quad = new Quad(Number(words[4]), Number(words[5]), parseInt(words[6], 16));
        quad.pivotX = Number(words[2]);
        quad.pivotY = Number(words[3]);
        images[words[1]] = quad;
      }
      stream.close();
      _player = new TreeAnim();
      _player.setTargetAssets(null, images);
      _player.setPosition(24, 16);
      _player.setScale(2);
      _stage.addChild(_player);
      _player.changeTimeline("nested", 0);
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(event:Event):void {
      // The frame's number first: the tree's changes are stamped with it, so the painter redraws them.
      _painter.nextFrame();
      _painter.frameID = Skylark.current.frameID = ++_frame;
      // The first frame twice: the first drawn frame does not reach the picture of its frame.
      if (_shown > 1 && _shown <= _player.totalFrames) _player.gotoAndStop(_shown - 1);
      _shown += 1;
      _painter.state.setProjectionMatrix(0, 0, SIDE, SIDE, SIDE, SIDE, _stage.cameraPosition);
      _painter.clear(_stage.color, 1.0);
      _stage.render(_painter);
      _painter.finishFrame();
      _painter.present();
      if (_shown == _player.totalFrames + 1) trace("drew the", _player.totalFrames, "frames of nested, the last with", _player.partCount, "parts");
    }
  }
}
