// Mesh effects drawing on the headless context: the program each one picks by name and variant, the
// buffers an effect keeps or replaces as uploads grow (both seen through subclasses, the hooks being
// protected), what the colour attribute and the alpha constant do to the pixels read back, and the
// restore after the context is made again (buffers dropped, the owner's restore call, the programs
// uploaded anew at the next draw). EffectsFrameTest.cpp compares this movie's last frame with cairo's
// drawing of the same scene.
package {
  import lumio.display.BitmapData;
  import lumio.display.Sprite;
  import lumio.display.Stage3D;
  import lumio.display3D.Context3D;
  import lumio.events.Event;

  import skylark.core.Skylark;
  import skylark.display.BlendMode;
  import skylark.rendering.Effect;
  import skylark.rendering.IndexData;
  import skylark.rendering.MeshEffect;
  import skylark.rendering.Painter;
  import skylark.rendering.VertexData;

  import testsupport.hex;

  public class effects extends Sprite {
    private var _stage3D:Stage3D;
    private var _painter:Painter;
    private var _contexts:int;
    private var _framesDrawn:int;
    private var _triangle:ColouredMesh;
    private var _quad:ColouredMesh;
    private var _white:ColouredMesh;
    private var _bufferProbe:MeshEffectProbe;

    public function effects() {
      _stage3D = stage.stage3Ds[0];
      _painter = new Painter(_stage3D);
      Skylark.withPainter(null, _painter);
      // A tinted triangle, a quad at half the effect's alpha over part of it, and an untinted white
      // quad at full alpha (the variant that leaves the colour out of the program's name).
      _triangle = new ColouredMesh([4, 4, 36, 4, 4, 36.25], 0x3080F0, 1.0, "triangle");
      _quad = new ColouredMesh([12, 12, 44, 12, 12, 44, 44, 44], 0xF04020, 0.5, "quad");
      _white = new ColouredMesh([44, 4, 60, 4, 44, 16, 60, 16], 0xFFFFFF, 1.0, "white");
      // After the effects' own listeners, which drop what the old context held.
      _stage3D.addEventListener(Event.CONTEXT3D_CREATE, onContext, false, -1);
      addEventListener(Event.ENTER_FRAME, onFrame);
      showProgramNames();
      _stage3D.requestContext3D("auto", "standard");
    }

    // The names subclasses get (their own class name, the variant in hexadecimal after "#" when it
    // is not 0), through a texture's variant bits: a subclass keeps the colour in its program even
    // untinted at full alpha, since its colours may mean more. The library's own mesh effect leaves it
    // out under "#8": the painter's programs after the first frame.
    private static function showProgramNames():void {
      var texture:FixedTexture = new FixedTexture("compressedAlpha", false);
      var probes:Array = [new EffectProbe(), new FilterEffectProbe(), new FilterEffectProbe(texture),
                          new MeshEffectProbe(), new MeshEffectProbe(texture)];
      for each (var probe:Object in probes) {
        trace("variant", probe.variant, "name", String(probe.name).replace(/^.*::/, ""));
        (probe as Effect).dispose();
      }
    }

    // A buffer is kept while the data fits and replaced by a larger one when it does not.
    private function showBufferReuse():void {
      var effect:MeshEffectProbe = new MeshEffectProbe();
      var three:VertexData = new VertexData(null);
      three.numVertices = 3;
      var four:VertexData = new VertexData(null);
      four.numVertices = 4;
      var triangle:IndexData = new IndexData();
      triangle.addTriangle(0, 2, 1);
      var quads:IndexData = new IndexData();
      quads.addQuad(0, 1, 2, 3);
      quads.addQuad(4, 5, 6, 7);
      var oneQuad:IndexData = new IndexData();
      oneQuad.addQuad(0, 1, 2, 3);
      trace("buffers before any upload", effect.exposedVertexBuffer, effect.exposedIndexBuffer);
      effect.uploadVertexData(three);
      var first:Object = effect.exposedVertexBuffer;
      effect.uploadVertexData(three);
      trace("vertices: same count kept", effect.exposedVertexBuffer == first, "size", effect.exposedVertexBufferSize);
      effect.uploadVertexData(four);
      var second:Object = effect.exposedVertexBuffer;
      trace("vertices: more replaced", second != first, "size", effect.exposedVertexBufferSize);
      effect.uploadVertexData(three);
      trace("vertices: fewer kept", effect.exposedVertexBuffer == second, "size", effect.exposedVertexBufferSize);
      effect.uploadIndexData(triangle);
      var generic:Object = effect.exposedIndexBuffer;
      effect.uploadIndexData(quads);
      var quadBuffer:Object = effect.exposedIndexBuffer;
      trace("indices: more replaced", quadBuffer != generic, "size", effect.exposedIndexBufferSize);
      effect.uploadIndexData(oneQuad);
      effect.uploadIndexData(triangle);
      trace("indices: fewer kept", effect.exposedIndexBuffer == quadBuffer, "size", effect.exposedIndexBufferSize);
      _bufferProbe = effect;
    }

    // The new context's event dropped the old buffers; a disposed effect holds none either.
    private function showBuffersAfterNewContext():void {
      var effect:MeshEffectProbe = _bufferProbe;
      trace("after the new context", effect.exposedVertexBuffer, effect.exposedIndexBuffer);
      var three:VertexData = new VertexData(null);
      three.numVertices = 3;
      effect.uploadVertexData(three);
      effect.dispose();
      trace("disposed", effect.exposedVertexBuffer, effect.exposedIndexBuffer);
    }

    private function onContext(event:Event):void {
      ++_contexts;
      var context:Context3D = _stage3D.context3D;
      context.configureBackBuffer(64, 64, 0, false);
      if (_contexts == 1) showBufferReuse();
      else showBuffersAfterNewContext();
      trace("context", _contexts, "programs", [_painter.hasProgram("skylark.rendering::MeshEffect"),
                                              _painter.hasProgram("skylark.rendering::MeshEffect#8")]);
    }

    // Draws the scene at every frame with a context; the first frame drawn is read back and the
    // context disposed to be made again, the first frame on the new one read back as well.
    private function onFrame(event:Event):void {
      var context:Context3D = _stage3D.context3D;
      if (context == null || _contexts == 0) return;
      context.clear(0.25, 0.25, 0.25, 1);
      BlendMode.get(BlendMode.NORMAL).activate();
      for each (var shape:ColouredMesh in [_triangle, _quad, _white]) shape.draw();
      ++_framesDrawn;
      if (_framesDrawn == 1 || _framesDrawn == 2) readBack(context);
      context.present();
      if (_framesDrawn == 1) context.dispose();
    }

    // Inside the triangle, the quad over the triangle, the quad alone, the white quad, the clear
    // colour: the same samples the frame test finds in the picture.
    private function readBack(context:Context3D):void {
      var pixels:BitmapData = new BitmapData(64, 64, true, 0);
      context.drawToBitmapData(pixels);
      var samples:Array = [];
      for each (var point:Array in [[6, 6], [16, 16], [40, 40], [52, 10], [60, 60]]) {
        samples.push("sample " + point[0] + "," + point[1] + " " + hex(pixels.getPixel32(point[0], point[1])));
      }
      trace("frame", _framesDrawn, samples.join(" "));
    }
  }
}

import lumio.geom.Matrix3D;

import skylark.rendering.Effect;
import skylark.rendering.FilterEffect;
import skylark.rendering.IndexData;
import skylark.rendering.MeshEffect;
import skylark.rendering.VertexData;
import skylark.textures.Texture;

// One coloured mesh of three or four corners (in pixels, a quad's in reading order) and the effect
// that draws it; its restore uploads the data again.
class ColouredMesh {
  // Pixels of the 64 x 64 back buffer to clip space, y down.
  private static const PIXELS_TO_CLIP:Matrix3D = new Matrix3D(Vector.<Number>([1 / 32, 0, 0, 0, 0, -1 / 32, 0, 0,
                                                                              0, 0, 1, 0, -1, 1, 0, 1]));

  private var _vertices:VertexData;
  private var _indices:IndexData;
  private var _effect:MeshEffect;
  private var _name:String;

  public function ColouredMesh(corners:Array, color:uint, alpha:Number, name:String) {
    _name = name;
    _vertices = new VertexData(MeshEffect.VERTEX_FORMAT);
    for (var i:int = 0; i < corners.length / 2; ++i) {
      _vertices.setPoint(i, "position", corners[2 * i], corners[2 * i + 1]);
    }
    _vertices.colorize("color", color);
    _indices = new IndexData();
    if (_vertices.numVertices == 3) _indices.addTriangle(0, 1, 2);
    else _indices.addQuad(0, 1, 2, 3);
    _effect = new MeshEffect();
    _effect.tinted = _vertices.tinted;
    _effect.alpha = alpha;
    _effect.mvpMatrix3D = PIXELS_TO_CLIP;
    _effect.onRestore = restore;
  }

  private function upload():void {
    _effect.uploadVertexData(_vertices);
    _effect.uploadIndexData(_indices);
  }

  // Also at the first context: the effect calls it for every context made.
  private function restore(effect:MeshEffect):void {
    trace("restore", _name);
    upload();
  }

  public function draw():void {
    _effect.render();
  }
}

// Effects of each class seen from inside: the variant and program name they draw with, and the
// buffers they hold.
class EffectProbe extends Effect {
  public function get variant():uint { return programVariantName; }
  public function get name():String { return programName; }
}

class FilterEffectProbe extends FilterEffect {
  public function FilterEffectProbe(texture:Texture = null) { this.texture = texture; }
  public function get variant():uint { return programVariantName; }
  public function get name():String { return programName; }
}

class MeshEffectProbe extends MeshEffect {
  public function MeshEffectProbe(texture:Texture = null) { this.texture = texture; }
  public function get variant():uint { return programVariantName; }
  public function get name():String { return programName; }
  public function get exposedVertexBuffer():Object { return vertexBuffer; }
  public function get exposedVertexBufferSize():int { return vertexBufferSize; }
  public function get exposedIndexBuffer():Object { return indexBuffer; }
  public function get exposedIndexBufferSize():int { return indexBufferSize; }
}

// A stand-in texture of a fixed format and alpha form: its variant bits are all the effects read.
class FixedTexture extends Texture {
  private var _format:String;
  private var _premultipliedAlpha:Boolean;

  public function FixedTexture(format:String, premultipliedAlpha:Boolean) {
    _format = format;
    _premultipliedAlpha = premultipliedAlpha;
  }

  override public function get format():String { return _format; }
  override public function get premultipliedAlpha():Boolean { return _premultipliedAlpha; }
}
