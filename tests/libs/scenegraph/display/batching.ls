// Meshes, styles and mesh batches on the headless context: the construction errors, a style moved
// between meshes, which styles may share a draw (classes, textures of one atlas, sampling), the
// 65,535-vertex limit of a batch, a mesh moved between atlas regions (its coordinates kept relative
// to the region; a quad sets up its own), the enter-frame relay of a style, what addMesh copies
// (alpha of the new vertices only, positions untransformed when asked), the painter's batch tokens with rewinding, and the draw calls of a frame
// (one per run of compatible meshes; a batch that draws itself once when unchanged, never empty).
package {
  import lumio.display.Sprite;
  import lumio.geom.Matrix;
  import lumio.geom.Rectangle;

  import skylark.core.Skylark;
  import skylark.display.Mesh;
  import skylark.display.MeshBatch;
  import skylark.display.Quad;
  import skylark.display.Stage;
  import skylark.rendering.BatchToken;
  import skylark.rendering.IndexData;
  import skylark.rendering.Painter;
  import skylark.rendering.VertexData;
  import skylark.styles.MeshStyle;
  import skylark.textures.Texture;

  import testsupport.attempt;

  public class batching extends Sprite {
    private var _painter:Painter;
    private var _stage:Stage;

    public function batching() {
      _painter = new Painter(stage.stage3Ds[0]);
      _stage = new Stage(64, 64);
      Skylark.withPainter(_stage, _painter);
      stage.stage3Ds[0].addEventListener("context3DCreate", onContext);
      stage.stage3Ds[0].requestContext3D("auto", "standard");
    }

    private function onContext(event:Object):void {
      _painter.configureBackBuffer(new Rectangle(0, 0, 64, 64), 1.0, 0, true);
      construction();
      styles();
      regions();
      relay();
      limits();
      copies();
      tokens();
      drawCalls();
    }

    private static function construction():void {
      attempt("new Mesh(null, null)", function():* { return new Mesh(null, null); });
      attempt("new Mesh(vertices, null)", function():* { return new Mesh(new VertexData(), null); });
      attempt("new Quad(0, 10)", function():* { return new Quad(0, 10); });
      var quad:Quad = new Quad(10, 10);
      var corners:Array = [];
      for (var i:int = 0; i < 4; ++i) corners.push(quad.getVertexPosition(i) + " " + quad.getTexCoords(i));
      trace("quad", corners.join(", "), "color", quad.color.toString(16), "triangles", quad.numTriangles);
    }

    // A style taken from another mesh leaves it a fresh default style with the old settings.
    private static function styles():void {
      var a:Quad = new Quad(4, 4);
      var b:Quad = new Quad(4, 4);
      var texture:Texture = Texture.fromColor(8, 8, 0xff0000);
      a.texture = texture;
      a.textureSmoothing = "none";
      var taken:MeshStyle = a.style;
      b.style = taken;
      trace("moved style", b.style == taken, taken.target == b, "a has a new style", a.style != taken,
            a.style.target == a, "keeping", a.style.texture == texture, a.style.textureSmoothing);
      b.style = taken;
      trace("same style again", b.style == taken, "clone", taken.clone().type == MeshStyle, taken.clone().target);

      // Which pairs of styles share a draw.
      var atlas:Texture = Texture.fromColor(32, 32, 0x00ff00);
      var left:Texture = Texture.fromTexture(atlas, new Rectangle(0, 0, 16, 32));
      var right:Texture = Texture.fromTexture(atlas, new Rectangle(16, 0, 16, 32));
      var cases:Array = [
        ["two plain styles", style(MeshStyle), style(MeshStyle)],
        ["a plain style and a subclass", style(MeshStyle), style(TintStyle)],
        ["textured and plain", style(MeshStyle, left), style(MeshStyle)],
        ["two regions of one atlas", style(MeshStyle, left), style(MeshStyle, right)],
        ["two textures", style(MeshStyle, left), style(MeshStyle, texture)],
        ["one region without smoothing", style(MeshStyle, left), style(MeshStyle, right, "none")],
        ["one region repeating", style(MeshStyle, left), style(MeshStyle, right, "bilinear", true)]];
      for each (var c:Array in cases) trace("can batch:", c[0], MeshStyle(c[1]).canBatchWith(c[2]));
    }

    // A mesh moved from one atlas region to another keeps its coordinates relative to the region.
    private static function regions():void {
      var atlas:Texture = Texture.fromColor(32, 32, 0x00ff00);
      var triangle:Mesh = mesh(3);
      triangle.texture = Texture.fromTexture(atlas, new Rectangle(0, 0, 16, 16));
      triangle.setTexCoords(1, 1.0, 0.0);
      triangle.setTexCoords(2, 0.5, 0.25);
      var before:String = [triangle.getTexCoords(1), triangle.getTexCoords(2)].join(" ");
      triangle.texture = Texture.fromTexture(atlas, new Rectangle(16, 16, 16, 16));
      trace("region switch keeps", before, "now", triangle.getTexCoords(1), triangle.getTexCoords(2));
    }

    // A style with an enter-frame listener hears its mesh's enter-frame events, and moves with it.
    private function relay():void {
      var first:Quad = new Quad(4, 4);
      var second:Quad = new Quad(4, 4);
      _stage.addChild(first);
      _stage.addChild(second);
      var style:MeshStyle = first.style;
      var heard:Array = [];
      var listener:Function = function (event:Object):void { heard.push(style.target == first ? "first" : "second"); };
      var other:Function = function (event:Object):void { heard.push("other"); };
      style.addEventListener("enterFrame", listener);
      style.addEventListener("enterFrame", other);
      _stage.advanceTime(0.1);
      second.style = style;
      _stage.advanceTime(0.1);
      style.removeEventListener("enterFrame", other);
      _stage.advanceTime(0.1);
      trace("enter frame relay:", heard.join(" "));
      _stage.removeChildren();
    }

    private static function style(type:Class, texture:Texture = null, smoothing:String = "bilinear",
                                  repeat:Boolean = false):MeshStyle {
      var quad:Quad = new Quad(4, 4);
      quad.style = new type() as MeshStyle;
      quad.texture = texture;
      quad.textureSmoothing = smoothing;
      quad.textureRepeat = repeat;
      return quad.style;
    }

    // An empty batch takes any mesh; a full one only what fits in 65,535 vertices.
    private static function limits():void {
      var tinted:Quad = new Quad(4, 4);
      tinted.style = new TintStyle();
      var batch:MeshBatch = new MeshBatch();
      trace("empty batch takes another style", batch.canAddMesh(tinted));
      batch.addMesh(new Quad(4, 4));
      batch.numVertices = 65000;
      trace("65000 +", mesh(535).numVertices, batch.canAddMesh(mesh(535)), "+ 536", batch.canAddMesh(mesh(536)),
            "+ nothing of another style", batch.canAddMesh(tinted, 0), "another style", batch.canAddMesh(tinted));
      batch.numVertices = 65535;
      trace("at", MeshBatch.MAX_NUM_VERTICES, batch.canAddMesh(mesh(1)), "an empty mesh", batch.canAddMesh(mesh(0)));
    }

    private static function mesh(numVertices:int):Mesh {
      var vertices:VertexData = new VertexData(null, numVertices);
      vertices.numVertices = numVertices;
      return new Mesh(vertices, new IndexData());
    }

    private static function copies():void {
      var quad:Quad = new Quad(10, 10);
      quad.x = 100;
      var batch:MeshBatch = new MeshBatch();
      batch.addMesh(quad);
      batch.addMesh(quad, new Matrix(2, 0, 0, 2, 7, 7), 0.5, null, true);
      trace("batch", batch.numVertices, batch.numIndices, "first at", batch.getVertexPosition(1),
            "second untransformed at", batch.getVertexPosition(5), "alphas", batch.getVertexAlpha(3),
            batch.getVertexAlpha(4), "indices", batch.numTriangles);
      batch.clear();
      trace("cleared", batch.numVertices, batch.numIndices);
    }

    // Positions in the painter's output: two quads of one style share batch 0; another style starts
    // batch 1. Rewinding drops the later batches and cuts the token's batch.
    private function tokens():void {
      var painter:Painter = _painter;
      var token:BatchToken = new BatchToken();
      painter.nextFrame();
      trace("fresh token", token);
      painter.batchMesh(new Quad(4, 4));
      painter.batchMesh(new Quad(4, 4));
      trace("two quads", position());
      var tinted:Quad = new Quad(4, 4);
      tinted.style = new TintStyle();
      painter.batchMesh(tinted);
      trace("another style", position());
      painter.batchMesh(new Quad(4, 4));
      painter.batchMesh(new Quad(4, 4));
      trace("the first style again", position());
      painter.rewindCacheTo(new BatchToken(0, 4, 6));
      trace("rewound", position());
      painter.batchMesh(new Quad(4, 4));
      trace("after the rewind a new batch", position());
      attempt("rewind beyond the end", function():* { painter.rewindCacheTo(new BatchToken(5, 0, 0)); });
      painter.finishFrame();
      // A batch fills up to 65,535 vertices; the next vertex starts another.
      painter.nextFrame();
      painter.batchMesh(mesh(40000));
      painter.batchMesh(mesh(25535));
      trace("at the vertex limit", position());
      painter.batchMesh(mesh(1));
      trace("one vertex more", position());
      painter.finishFrame();
    }

    private function position():String {
      var token:BatchToken = new BatchToken();
      _painter.pushState(token);
      _painter.popState();
      return token.toString();
    }

    // Compatible quads, a quad of another style, then compatible ones: three draws. A batch that
    // draws itself: one draw when unchanged, none when empty.
    private function drawCalls():void {
      var quads:Array = [new Quad(8, 8, 0xff0000), new Quad(8, 8, 0x00ff00), new Quad(8, 8), new Quad(8, 8)];
      quads[2].style = new TintStyle();
      for (var i:int = 0; i < quads.length; ++i) {
        quads[i].x = 8 * i;
        _stage.addChild(quads[i]);
      }
      var own:MeshBatch = new MeshBatch();
      own.addMesh(new Quad(8, 8, 0x0000ff));
      own.y = 16;
      _stage.addChild(own);
      var empty:MeshBatch = new MeshBatch();
      _stage.addChild(empty);
      // Frame numbers after those the nodes were made in, so that the first frame walks them all.
      for (var frame:int = 10; frame <= 11; ++frame) {
        _painter.nextFrame();
        _painter.frameID = Skylark.current.frameID = frame;
        _painter.state.setProjectionMatrix(0, 0, 64, 64, 64, 64, _stage.cameraPosition);
        _painter.clear();
        _stage.render(_painter);
        _painter.finishFrame();
        _painter.present();
        trace("frame", frame, "draws", _painter.drawCount);
      }
    }
  }
}

import skylark.styles.MeshStyle;

// A style class of its own: it never batches with the plain style.
class TintStyle extends MeshStyle {
}
