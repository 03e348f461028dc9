// One filter pass at 1920x1080 through the scene graph's painter: a stage-sized quad under a base
// fragment filter, marked changed every frame, so that each frame draws the quad into a pooled pass
// texture and the pass draws that texture straight into the frame. The mode comes from
// filter_bench.txt beside the movie (filter_bench.sh writes it): "filter" (the default), "plain" (the
// quad without a filter) or "none" (an empty stage: the host's own frame). The draw calls of a frame
// are traced when they change.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;
  import lumio.geom.Rectangle;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;

  import skylark.core.Skylark;
  import skylark.display.Quad;
  import skylark.display.Stage;
  import skylark.filters.FragmentFilter;
  import skylark.rendering.Painter;

  public class filter_bench extends Sprite {
    private static const WIDTH:int = 1920;
    private static const HEIGHT:int = 1080;

    private var _painter:Painter;
    private var _stage:Stage;
    private var _quad:Quad;
    private var _mode:String = "filter";
    private var _frame:int = 10;
    private var _draws:int = -1;
    // The settings and the context both come before the scene is built.
    private var _configured:Boolean;

    public function filter_bench() {
      var settings:URLLoader = new URLLoader();
      settings.addEventListener(Event.COMPLETE, function (event:Event):void {
        var mode:String = String(settings.data).split(/\s+/)[0];
        if (mode) _mode = mode;
        _configured = true;
      });
      settings.addEventListener(IOErrorEvent.IO_ERROR, function (event:Event):void { _configured = true; });
      settings.load(new URLRequest("filter_bench.txt"));
      _painter = new Painter(stage.stage3Ds[0]);
      _stage = new Stage(WIDTH, HEIGHT);
      Skylark.withPainter(_stage, _painter);
      stage.stage3Ds[0].addEventListener(Event.CONTEXT3D_CREATE, onContext);
      stage.stage3Ds[0].requestContext3D("auto", "standard");
    }

    private function onContext(event:Event):void {
      _painter.configureBackBuffer(new Rectangle(0, 0, WIDTH, HEIGHT), 1.0, 0, true);
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function build():void {
      _quad = new Quad(WIDTH, HEIGHT, 0x3060c0);
      if (_mode == "filter") _quad.filter = new FragmentFilter();
      if (_mode != "none") _stage.addChild(_quad);
    }

    private function onFrame(event:Event):void {
      if (!_configured) return;
      if (_quad == null) build();
      _painter.nextFrame();
      _painter.frameID = Skylark.current.frameID = ++_frame;
      _quad.setRequiresRedraw();
      _painter.state.setProjectionMatrix(0, 0, WIDTH, HEIGHT, WIDTH, HEIGHT, _stage.cameraPosition);
      _painter.clear();
      _stage.render(_painter);
      _painter.finishFrame();
      _painter.present();
      if (_painter.drawCount != _draws) {
        _draws = _painter.drawCount;
        trace("frame", _frame, "mode", _mode, "draws", _draws);
      }
    }
  }
}
