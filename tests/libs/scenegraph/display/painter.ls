// The painter's state stack and masks on the headless context: popping an empty stack, states saved
// once and reused, setStateTo's matrix, alpha and blend mode, drawFromCache copying token ranges out
// of the last frame's batches (within one batch and across three), and masks: an axis-aligned
// untextured quad clips with the scissor (also turned by 90 degrees), one turned by 45 degrees or
// textured with the stencil, nested stencil masks raising the reference value to 2 and back to 0;
// the stencil reference value kept per render target, a back buffer too large for its scale
// configured at scale 1, and a program registered under a taken name disposing the one before.
package {
  import lumio.display.Sprite;
  import lumio.geom.Rectangle;
  import lumio.geom.Matrix;

  import skylark.core.Skylark;
  import skylark.display.Quad;
  import skylark.display.Stage;
  import skylark.rendering.BatchToken;
  import skylark.rendering.Painter;
  import skylark.rendering.RenderState;
  import skylark.styles.MeshStyle;
  import skylark.textures.Texture;

  import testsupport.attempt;

  public class painter extends Sprite {
    private var _painter:Painter;
    private var _stage:Stage;

    public function painter() {
      _painter = new Painter(stage.stage3Ds[0]);
      _stage = new Stage(64, 64);
      Skylark.withPainter(_stage, _painter);
      trace("before a context: shared", _painter.shareContext, "back buffer", _painter.backBufferWidth,
            _painter.backBufferScaleFactor);
      stage.stage3Ds[0].addEventListener("context3DCreate", onContext);
      stage.stage3Ds[0].requestContext3D("auto", "standard");
    }

    private function onContext(event:Object):void {
      _painter.configureBackBuffer(new Rectangle(0, 0, 64, 64), 1.0, 0, true);
      _painter.nextFrame();
      stateStack();
      cacheRanges();
      masks();
      stencilPerTarget();
      backBuffer();
      programs();
    }

    // A value set while drawing into a texture belongs to the texture; the back buffer keeps its own.
    private function stencilPerTarget():void {
      var painter:Painter = _painter;
      painter.nextFrame();
      painter.stencilReferenceValue = 3;
      var texture:Texture = Texture.empty(16, 16, true, false, true);
      painter.pushState();
      painter.state.renderTarget = texture;
      var before:uint = painter.stencilReferenceValue;
      painter.stencilReferenceValue = 7;
      painter.popState();
      trace("stencil reference: back buffer", painter.stencilReferenceValue, "texture before", before);
      painter.state.renderTarget = texture;
      trace("the texture again", painter.stencilReferenceValue);
      painter.state.renderTarget = null;
      painter.stencilReferenceValue = 0;
    }

    private function backBuffer():void {
      var painter:Painter = _painter;
      painter.context.maxBackBufferWidth = 2048;
      painter.context.maxBackBufferHeight = 2048;
      painter.configureBackBuffer(new Rectangle(0, 0, 2048, 1536), 2.0, 0, true);
      trace("2048 x 1536 at scale 2:", painter.backBufferWidth, "x", painter.backBufferHeight, "scale",
            painter.backBufferScaleFactor, "context", painter.context.backBufferWidth, "x",
            painter.context.backBufferHeight);
      painter.configureBackBuffer(new Rectangle(0, 0, 64, 64), 2.0, 0, true);
      trace("64 x 64 at scale 2: scale", painter.backBufferScaleFactor);
      painter.configureBackBuffer(new Rectangle(0, 0, 64, 64), 1.0, 0, true);
    }

    private function programs():void {
      _painter.registerProgram("probe", new NamedProgram("first"));
      _painter.registerProgram("probe", new NamedProgram("second"));
      trace("programs: probe held", _painter.hasProgram("probe"), NamedProgram(_painter.getProgram("probe")).name);
      _painter.deleteProgram("probe");
      trace("deleted", _painter.hasProgram("probe"), _painter.getProgram("probe"));
    }

    private function stateStack():void {
      var painter:Painter = _painter;
      attempt("popState after nextFrame", function():* { painter.popState(); });
      var state:RenderState = painter.state;
      painter.pushState();
      painter.setStateTo(new Matrix(1, 0, 0, 1, 5, 6), 0.5, "auto");
      trace("setStateTo m, 0.5, auto:", state.modelviewMatrix, state.alpha, state.blendMode);
      painter.pushState();
      painter.setStateTo(null, 1.0, "add");
      trace("setStateTo null, 1, add:", state.modelviewMatrix, state.alpha, state.blendMode);
      painter.popState();
      trace("popped once:", state.blendMode, state.alpha);
      painter.popState();
      trace("popped twice:", state.modelviewMatrix, state.alpha, state.blendMode);
    }

    // Frame 1 draws three batches (the middle one of another style) and marks positions; frame 2
    // copies ranges of them back.
    private function cacheRanges():void {
      var painter:Painter = _painter;
      painter.nextFrame();
      painter.frameID = 1;
      for (var batch:int = 0; batch < 3; ++batch) {
        for (var i:int = 0; i < 4; ++i) {
          var quad:Quad = new Quad(4, 4);
          if (batch == 1) quad.style = new OtherStyle();
          painter.batchMesh(quad);
        }
      }
      painter.finishFrame();
      var ranges:Array = [["within batch 2", new BatchToken(2, 4, 6), new BatchToken(2, 10, 15)],
                          ["batches 0 to 2", new BatchToken(0, 8, 12), new BatchToken(2, 4, 6)],
                          ["equal tokens", new BatchToken(1, 4, 6), new BatchToken(1, 4, 6)]];
      for each (var range:Array in ranges) {
        painter.nextFrame();
        painter.drawFromCache(range[1], range[2]);
        var end:BatchToken = new BatchToken();
        painter.pushState(end);
        painter.popState();
        trace("drawFromCache", range[0], "ends at", end);
      }
      painter.finishFrame();
    }

    // What each probe sees while drawn inside its masks.
    private function masks():void {
      var rotated:Quad = new Quad(20, 10);
      rotated.rotation = Math.PI / 2;
      rotated.scaleX = 2;
      rotated.x = 30;
      var turned:Quad = new Quad(20, 20);
      turned.rotation = Math.PI / 4;
      var textured:Quad = new Quad(20, 20);
      textured.texture = Texture.fromColor(4, 4);
      var cases:Array = [["a plain quad", new Quad(20, 10)], ["turned by 90 degrees and scaled", rotated],
                         ["turned by 45 degrees", turned], ["textured", textured]];
      var frame:int = 10;
      for each (var c:Array in cases) {
        var probe:Probe = new Probe(c[0]);
        probe.mask = c[1];
        draw(probe, ++frame);
      }
      var outer:skylark.display.Sprite = new skylark.display.Sprite();
      outer.mask = turned;
      var inner:Probe = new Probe("inside two stencil masks");
      inner.mask = textured;
      outer.addChild(inner);
      draw(outer, ++frame);
      trace("after both masks: reference", _painter.stencilReferenceValue);
    }

    private function draw(node:skylark.display.DisplayObject, frame:int):void {
      _stage.addChild(node);
      _painter.nextFrame();
      _painter.frameID = Skylark.current.frameID = frame;
      _painter.state.setProjectionMatrix(0, 0, 64, 64, 64, 64, _stage.cameraPosition);
      _painter.clear();
      _stage.render(_painter);
      _painter.finishFrame();
      _painter.present();
      node.removeFromParent();
    }
  }
}

import skylark.display.Quad;
import skylark.rendering.Painter;
import skylark.rendering.Program;
import skylark.styles.MeshStyle;

class OtherStyle extends MeshStyle {
}

// Tells when it is disposed.
class NamedProgram extends Program {
  public var name:String;

  public function NamedProgram(name:String) {
    super(null, null);
    this.name = name;
  }

  override public function dispose():void {
    trace("program", name, "disposed");
    super.dispose();
  }
}

// Traces the clip rectangle and stencil reference value it is drawn under.
class Probe extends Quad {
  public function Probe(name:String) {
    super(10, 10);
    this.name = name;
  }

  override public function render(painter:Painter):void {
    trace("mask", name + ":", "clip", painter.state.clipRect, "stencil reference", painter.stencilReferenceValue);
    super.render(painter);
  }
}
