// Render states: which changes call onDrawRequired (and how often), copies between states, the
// pooled clip rectangle and 3D matrix, render-target options, the 3D modelview; and the blend-mode
// registry with its defaults, refusals and replacements.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.geom.Matrix;
  import lumio.geom.Matrix3D;
  import lumio.geom.Rectangle;

  import skylark.core.skylark_internal;
  import skylark.display.BlendMode;
  import skylark.rendering.RenderState;
  import skylark.textures.Texture;
  import skylark.utils.MatrixUtil;
  import skylark.utils.Pool;

  import testsupport.attempt;

  use namespace skylark_internal;

  public class render_state extends Sprite {
    private var _draws:int;

    private function counted(label:String, change:Function):void {
      _draws = 0;
      change();
      trace(label, "draws", _draws);
    }

    public function render_state() {
      stage.stage3Ds[0].addEventListener(Event.CONTEXT3D_CREATE, run);
      stage.stage3Ds[0].requestContext3D("auto", "standard");
    }

    // With a context, for the GPU handle of a render target.
    private function run(event:Event):void {
      var state:RenderState = new RenderState();
      state.onDrawRequired = function ():void { ++_draws; };
      trace("reset", state.alpha, state.blendMode, state.culling, state.clipRect, state.renderTarget, state.is3D);

      counted("auto", function ():void { state.blendMode = BlendMode.AUTO; });
      counted("same mode", function ():void { state.blendMode = BlendMode.NORMAL; });
      counted("add", function ():void { state.blendMode = BlendMode.ADD; });
      counted("alpha", function ():void { state.alpha = 0.5; });
      counted("culling", function ():void { state.culling = "back"; state.culling = "back"; });
      counted("clip", function ():void { state.clipRect = new Rectangle(1, 2, 3, 4); });
      counted("clip within 0.0001", function ():void { state.clipRect = new Rectangle(1.00001, 2, 3, 4); });
      var owned:Rectangle = state.clipRect;
      counted("clip off", function ():void { state.clipRect = null; });
      trace("clip back in the pool", Pool.getRectangle() === owned);

      var target:Texture = new TargetTexture(stage.stage3Ds[0].context3D.createTexture(4, 4, "bgra", true));
      counted("target", function ():void { state.renderTarget = target; });
      trace("options 1", state.renderTargetSupportsDepthAndStencil, state.renderTargetAntiAlias);
      counted("target options", function ():void { state.setRenderTarget(target, false, 4); });
      trace("options 64", state.renderTargetSupportsDepthAndStencil, state.renderTargetAntiAlias);

      var other:RenderState = new RenderState();
      other.onDrawRequired = state.onDrawRequired;
      var copies:Array = [
        ["alpha and matrices", function (s:RenderState):void { s.alpha = 0.25; s.modelviewMatrix.translate(5, 5); }],
        ["culling", function (s:RenderState):void { s.culling = "front"; }],
        ["mode and clip", function (s:RenderState):void { s.blendMode = "multiply"; s.clipRect = new Rectangle(0, 0, 9, 9); }]
      ];
      for each (var copy:Array in copies) {
        var source:RenderState = new RenderState();
        copy[1](source);
        counted("copy of " + copy[0], function ():void { other.copyFrom(source); });
      }
      trace("copied", other.alpha, other.blendMode, other.culling, other.clipRect, other.modelviewMatrix);

      var moved:RenderState = new RenderState();
      moved.modelviewMatrix = new Matrix(2, 0, 0, 2, 10, 20);
      var before:String = MatrixUtil.toString3D(moved.mvpMatrix3D);
      moved.transformModelviewMatrix3D(new Matrix3D());
      trace("into 3D", moved.is3D, moved.modelviewMatrix, MatrixUtil.toString3D(moved.mvpMatrix3D) == before);
      var pooled:Matrix3D = moved.modelviewMatrix3D;
      moved.clipRect = new Rectangle(0, 0, 1, 1);
      var clip:Rectangle = moved.clipRect;
      moved.reset();
      trace("reset returns", Pool.getMatrix3D(false) === pooled, Pool.getRectangle() === clip, moved.is3D);

      for each (var name:String in ["none", "normal", "add", "multiply", "screen", "erase", "mask", "below"]) {
        var mode:BlendMode = BlendMode.get(name);
        trace("mode", mode, mode.sourceFactor, mode.destinationFactor);
      }
      attempt("auto", function ():* { return BlendMode.get("auto"); });
      attempt("toString", function ():* { return BlendMode.get("toString"); });
      var glow:BlendMode = BlendMode.register("glow", "one", "one");
      trace("registered", BlendMode.get("glow") === glow);
      BlendMode.register("normal", "sourceAlpha", "oneMinusSourceAlpha");
      trace("replaced", BlendMode.get("normal").sourceFactor);
    }
  }
}

import lumio.display3D.textures.TextureBase;

import skylark.textures.Texture;

// A render target: only its GPU handle is read.
class TargetTexture extends Texture {
  private var _base:TextureBase;

  public function TargetTexture(base:TextureBase) {
    _base = base;
  }

  override public function get base():TextureBase { return _base; }
}
