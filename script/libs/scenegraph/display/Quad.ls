// A mesh of four vertices and two triangles forming an axis-aligned rectangle in its own space,
// white or coloured, optionally textured.
package skylark.display {
  import lumio.geom.Matrix;
  import lumio.geom.Matrix3D;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;
  import lumio.geom.Vector3D;

  import skylark.rendering.IndexData;
  import skylark.rendering.VertexData;
  import skylark.styles.MeshStyle;
  import skylark.textures.Texture;
  import skylark.utils.RectangleUtil;

  public class Quad extends Mesh {
    private static var sPoint3D:Vector3D = new Vector3D();
    private static var sMatrix:Matrix = new Matrix();
    private static var sMatrix3D:Matrix3D = new Matrix3D();

    // x and y stay 0.
    private var _bounds:Rectangle;

    public function Quad(width:Number, height:Number, color:uint = 0xffffff) {
      _bounds = new Rectangle(0, 0, width, height);
      super(new VertexData(MeshStyle.VERTEX_FORMAT, 4), new IndexData(6));
      if (width == 0.0 || height == 0.0) throw new ArgumentError("Invalid size: width and height must not be zero");
      setupVertices();
      this.color = color;
    }

    // The rectangle's corners; with a texture, its frame and region decide positions and coordinates.
    protected function setupVertices():void {
      var texture:Texture = style.texture;
      var vertexData:VertexData = this.vertexData;
      var indexData:IndexData = this.indexData;
      indexData.numIndices = 0;
      indexData.addQuad(0, 1, 2, 3);
      vertexData.numVertices = 4;
      vertexData.trim();
      if (texture) {
        texture.setupVertexPositions(vertexData, 0, "position", _bounds);
        texture.setupTextureCoordinates(vertexData, 0, "texCoords");
      } else {
        vertexData.setQuadPoints(0, "position", _bounds.left, _bounds.top, _bounds.right, _bounds.bottom);
        vertexData.setQuadPoints(0, "texCoords", 0.0, 0.0, 1.0, 1.0);
      }
      setRequiresRedraw();
    }

    // A size of 0 or less is the texture's frame size, or the current one without texture.
    public function readjustSize(width:Number = -1, height:Number = -1):void {
      if (width <= 0) width = texture ? texture.frameWidth : _bounds.width;
      if (height <= 0) height = texture ? texture.frameHeight : _bounds.height;
      if (width != _bounds.width || height != _bounds.height) {
        _bounds.setTo(0, 0, width, height);
        setupVertices();
      }
    }

    override public function hitTest(localPoint:Point):DisplayObject {
      if (!visible || !touchable || !hitTestMask(localPoint)) return null;
      return _bounds.containsPoint(localPoint) ? this : null;
    }

    // In the parent's space an unrotated quad needs no matrix.
    override public function getBounds(targetSpace:DisplayObject, out:Rectangle = null):Rectangle {
      if (out == null) out = new Rectangle();
      if (targetSpace == this) {
        out.copyFrom(_bounds);
      } else if (targetSpace == parent && rotation == 0.0) {
        var scaleX:Number = this.scaleX;
        var scaleY:Number = this.scaleY;
        out.setTo(x - pivotX * scaleX, y - pivotY * scaleY, _bounds.width * scaleX, _bounds.height * scaleY);
        if (scaleX < 0) {
          out.width *= -1;
          out.x -= out.width;
        }
        if (scaleY < 0) {
          out.height *= -1;
          out.y -= out.height;
        }
      } else if (is3D && stage) {
        stage.getCameraPosition(targetSpace, sPoint3D);
        getTransformationMatrix3D(targetSpace, sMatrix3D);
        RectangleUtil.getBoundsProjected(_bounds, sMatrix3D, sPoint3D, out);
      } else {
        getTransformationMatrix(targetSpace, sMatrix);
        RectangleUtil.getBounds(_bounds, sMatrix, out);
      }
      return out;
    }

    override public function set texture(value:Texture):void {
      if (value != texture) {
        super.texture = value;
        setupVertices();
      }
    }

    public static function fromTexture(texture:Texture):Quad {
      var quad:Quad = new Quad(100, 100);
      quad.texture = texture;
      quad.readjustSize();
      return quad;
    }
  }
}
