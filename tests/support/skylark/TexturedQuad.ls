// One texture drawn as a quad through the scene graph's mesh effect, for tests that look at what a
// texture holds before the library's own quads draw it: its corners in back-buffer pixels (from the
// texture's own vertex positions, moved, or a rectangle it is stretched onto), the texture
// coordinates the texture writes, white at full alpha. Its buffers are uploaded again whenever the
// context is made again.
package skylarksupport {
  import lumio.geom.Matrix3D;
  import lumio.geom.Rectangle;

  import skylark.rendering.IndexData;
  import skylark.rendering.MeshEffect;
  import skylark.rendering.VertexData;
  import skylark.textures.Texture;

  public class TexturedQuad {
    private var _vertices:VertexData;
    private var _indices:IndexData;
    private var _effect:MeshEffect;

    // The texture at its size in points from (x, y), inside its frame; with bounds, stretched onto
    // them instead. The back buffer is width x height pixels; smoothing is the effect's.
    public function TexturedQuad(texture:Texture, x:Number, y:Number, width:int, height:int,
                                 bounds:Rectangle = null, smoothing:String = "none") {
      _vertices = new VertexData(MeshEffect.VERTEX_FORMAT);
      _vertices.numVertices = 4;
      texture.setupVertexPositions(_vertices, 0, "position", bounds);
      _vertices.translatePoints("position", x, y);
      texture.setupTextureCoordinates(_vertices);
      _vertices.colorize("color", 0xffffff);
      _indices = new IndexData();
      _indices.addQuad(0, 1, 2, 3);
      _effect = new MeshEffect();
      _effect.texture = texture;
      _effect.textureSmoothing = smoothing;
      // Back-buffer pixels to clip space, y down.
      _effect.mvpMatrix3D = new Matrix3D(Vector.<Number>([2 / width, 0, 0, 0, 0, -2 / height, 0, 0,
                                                          0, 0, 1, 0, -1, 1, 0, 1]));
      _effect.onRestore = function (effect:MeshEffect):void { upload(); };
      upload();
    }

    private function upload():void {
      _effect.uploadVertexData(_vertices);
      _effect.uploadIndexData(_indices);
    }

    public function draw():void {
      _effect.render();
    }
  }
}
