// Matrices assigned to nodes (decomposed into rotation, scale and skew; a negative cosine turns
// both scales; the pivot kept for the next rebuild), masks (off the stage placed as a child of the
// masked node, an invisible mask hitting nothing, a mask node neither drawn nor hit by its own
// container), the order of "addedToStage" and "removedFromStage" when a child moves between
// containers, alignPivot, and the render walk on the GPU painter after a changed ancestor and a
// changed descendant: what is walked, what comes from the batch cache, and the draw calls.
package {
  import lumio.display.Sprite;
  import lumio.geom.Matrix;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;

  import skylark.core.Skylark;
  import skylark.display.DisplayObject;
  import skylark.display.Quad;
  import skylark.display.Sprite;
  import skylark.display.Stage;
  import skylark.events.Event;
  import skylark.rendering.Painter;
  import skylark.utils.RectangleUtil;

  import testsupport.attempt;

  public class placement extends lumio.display.Sprite {
    private var _painter:Painter;
    private var _stage:Stage;
    private var _instance:Skylark;
    private var _frames:Array;
    private var _frame:int = -1;

    public function placement() {
      var painter:Painter = new Painter(this.stage.stage3Ds[0]);
      var stage:Stage = new Stage(400, 300);
      var instance:Skylark = Skylark.withPainter(stage, painter);
      _painter = painter;
      _stage = stage;
      _instance = instance;

      // angle, scale x, scale y, skew x, skew y of the assigned matrix
      var node:Block = new Block("node", 10, 10);
      for each (var shape:Array in [[0.5, 1, 1, 0, 0], [-1.2, 2, 0.5, 0, 0], [2.5, 1, 1, 0, 0], [0, 1, 1, 0.3, -0.2]]) {
        var m:Matrix = new Matrix();
        m.scale(shape[1], shape[2]);
        m.concat(new Matrix(Math.cos(shape[4]), Math.sin(shape[4]), -Math.sin(shape[3]), Math.cos(shape[3])));
        m.rotate(shape[0]);
        m.translate(7, -3);
        node.transformationMatrix = m;
        var back:Matrix = new Matrix();
        back.copyFrom(node.transformationMatrix);
        node.x = node.x;
        trace("matrix of", shape.join(" "), "gives rotation", node.rotation.toFixed(9), "scale", node.scaleX.toFixed(9),
              node.scaleY.toFixed(9), "skew", node.skewX.toFixed(9), node.skewY.toFixed(9), "at", node.x, node.y,
              "same matrix", same(back, m));
      }
      node.pivotX = 5;
      node.transformationMatrix = new Matrix(1, 0, 0, 1, 20, 30);
      trace("with a pivot: kept", node.pivotX, "tx", node.transformationMatrix.tx);
      node.y = 31;
      trace("rebuilt with the pivot: tx", node.transformationMatrix.tx, "ty", node.transformationMatrix.ty);

      // Masks: hit tests through an off-stage mask, an invisible one, and one on the stage.
      var masked:Block = new Block("masked", 100, 100);
      var cover:Block = new Block("cover", 20, 20);
      cover.x = 10;
      masked.mask = cover;
      var points:Array = [[15, 5], [5, 5], [29.9, 19.9], [30, 5]];
      for each (var xy:Array in points) {
        trace("off-stage mask at", xy.join(","), masked.hitTest(new Point(xy[0], xy[1])) == masked);
      }
      cover.visible = false;
      trace("invisible mask", masked.hitTest(new Point(15, 5)));
      cover.visible = true;
      var layer:skylark.display.Sprite = new skylark.display.Sprite();
      layer.name = "layer";
      stage.addChild(layer);
      layer.addChild(masked);
      layer.addChild(cover);
      trace("mask on the stage hits", layer.hitTest(new Point(15, 5)).name, "the mask itself is skipped",
            layer.hitTest(new Point(115, 5)));
      masked.mask = null;
      attempt("alignPivot middle", function():* { node.alignPivot("middle"); });
      node.alignPivot("right", "bottom");
      trace("aligned right bottom", node.pivotX, node.pivotY);
      attempt("alignPivot left, middle", function():* { node.alignPivot("left", "middle"); return node.pivotX; });
      trace("the horizontal one taken", node.pivotX, node.pivotY);

      // Moving a subtree between containers on the stage: out of the old one, then into the new one.
      var left:skylark.display.Sprite = named("left"), right:skylark.display.Sprite = named("right");
      var mover:skylark.display.Sprite = named("mover");
      var inner:skylark.display.Sprite = named("inner");
      mover.addChild(inner);
      left.addChild(mover);
      var heard:Array = [];
      for each (var listener:DisplayObject in [left, right, mover, inner]) {
        for each (var type:String in [Event.ADDED_TO_STAGE, Event.REMOVED_FROM_STAGE]) {
          listen(listener, type, heard);
        }
      }
      stage.addChild(left);
      stage.addChild(right);
      trace("added", heard.splice(0).join(", "));
      right.addChild(mover);
      trace("moved", heard.splice(0).join(", "));
      right.addChild(mover);
      trace("re-added at the front", heard.splice(0).join(", "), "index", right.getChildIndex(mover));
      stage.removeChild(left);
      stage.removeChild(right);
      trace("removed", heard.splice(0).join(", "));

      // The walk: after a frame redrawn whole from the cache, the next change walks everything (the
      // children kept older tokens); then a changed leaf walks its ancestors and itself while its
      // siblings come from the cache, a moved container walks its subtree, and a node kept out of
      // the cache walks its ancestors and itself in the next frame. A masked node is kept out of the
      // cache by its mask (a scissor rectangle here), so it is walked every frame.
      var scene:skylark.display.Sprite = named("scene");
      var group:skylark.display.Sprite = named("group");
      stage.removeChildren();
      stage.addChild(scene);
      scene.addChild(new Block("p", 1, 1));
      scene.addChild(group);
      group.addChild(new Block("q", 1, 1));
      group.addChild(new Block("r", 1, 1));
      var other:Block = new Block("s", 1, 1);
      other.mask = new Block("hole", 1, 1);
      scene.addChild(other);
      var frames:Array = [["first", function():void {}], ["unchanged", function():void {}],
                          ["group moved", function():void { group.x = 5; }],
                          ["r moved", function():void { group.getChildAt(1).y = 2; }],
                          ["group moved", function():void { group.x = 6; }],
                          ["q kept out of the cache", function():void { painter.excludeFromCache(group.getChildAt(0)); }],
                          ["next frame", function():void {}]];
      _frames = frames;
      this.stage.stage3Ds[0].addEventListener("context3DCreate", onContext);
      this.stage.stage3Ds[0].requestContext3D("auto", "standard");
    }

    private function onContext(event:Object):void {
      _painter.context.configureBackBuffer(400, 300, 0, true);
      addEventListener("enterFrame", onFrame);
    }

    private function onFrame(event:Object):void {
      if (++_frame >= _frames.length) return;
      _painter.nextFrame();
      _painter.frameID = _instance.frameID = _frame;
      _frames[_frame][1]();
      _painter.state.setProjectionMatrix(0, 0, 400, 300, 400, 300, _stage.cameraPosition);
      _painter.clear(0x000000, 1.0);
      Block.walked.length = 0;
      _stage.render(_painter);
      _painter.finishFrame();
      _painter.present();
      trace("frame", _frame, _frames[_frame][0] + ":", "walked", Block.walked.join(" "), "draws", _painter.drawCount);
    }

    private static function named(name:String):skylark.display.Sprite {
      var sprite:skylark.display.Sprite = new skylark.display.Sprite();
      sprite.name = name;
      return sprite;
    }

    private static function listen(node:DisplayObject, type:String, heard:Array):void {
      node.addEventListener(type, function(event:Event):void { heard.push(node.name + " " + type); });
    }

    private static function same(m1:Matrix, m2:Matrix):Boolean {
      var e:Number = 1e-12;
      return Math.abs(m1.a - m2.a) < e && Math.abs(m1.b - m2.b) < e && Math.abs(m1.c - m2.c) < e &&
             Math.abs(m1.d - m2.d) < e && Math.abs(m1.tx - m2.tx) < e && Math.abs(m1.ty - m2.ty) < e;
    }
  }

  // A white quad of w x h points that notes each walk through it.
  class Block extends Quad {
    public static var walked:Array = [];

    public function Block(name:String, w:Number, h:Number) {
      super(w, h);
      this.name = name;
    }

    override public function render(painter:Painter):void {
      walked.push(name);
      super.render(painter);
    }
  }
}
