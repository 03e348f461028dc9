// The display object that makes geometry: vertices, triangle indices into them, and a style that
// decides how they are coloured, textured and shaded. Rendering hands the mesh to the painter, which
// copies it into the current batch; the mesh never reaches the GPU itself.
package skylark.display {
  import lumio.geom.Point;
  import lumio.geom.Rectangle;

  import skylark.core.skylark_internal;
  import skylark.rendering.IndexData;
  import skylark.rendering.Painter;
  import skylark.rendering.VertexData;
  import skylark.rendering.VertexDataFormat;
  import skylark.styles.MeshStyle;
  import skylark.textures.Texture;
  import skylark.utils.MatrixUtil;
  import skylark.utils.MeshUtil;

  use namespace skylark_internal;

  public class Mesh extends DisplayObject {
    // The style class of meshes made without one.
    private static var sDefaultStyle:Class = MeshStyle;

    internal var _style:MeshStyle;
    internal var _vertexData:VertexData;
    internal var _indexData:IndexData;
    private var _pixelSnapping:Boolean;

    public function Mesh(vertexData:VertexData, indexData:IndexData, style:MeshStyle = null) {
      super();
      if (vertexData == null) throw new ArgumentError("VertexData must not be null");
      if (indexData == null) throw new ArgumentError("IndexData must not be null");
      _vertexData = vertexData;
      _indexData = indexData;
      setStyle(style, false);
    }

    override public function dispose():void {
      _vertexData.clear();
      _indexData.clear();
      super.dispose();
    }

    override public function hitTest(localPoint:Point):DisplayObject {
      if (!visible || !touchable || !hitTestMask(localPoint)) return null;
      return MeshUtil.containsPoint(_vertexData, _indexData, localPoint) ? this : null;
    }

    override public function getBounds(targetSpace:DisplayObject, out:Rectangle = null):Rectangle {
      return MeshUtil.calculateBounds(_vertexData, this, targetSpace, out);
    }

    override public function render(painter:Painter):void {
      if (_pixelSnapping) MatrixUtil.snapToPixels(painter.state.modelviewMatrix, painter.pixelSize);
      painter.batchMesh(this);
    }

    // A style taken from another mesh leaves that mesh a fresh default style with its settings.
    public function setStyle(meshStyle:MeshStyle = null, mergeWithPredecessor:Boolean = true):void {
      if (meshStyle == null) meshStyle = new sDefaultStyle() as MeshStyle;
      else if (meshStyle == _style) return;
      else if (meshStyle.target) meshStyle.target.setStyle();

      if (_style) {
        if (mergeWithPredecessor) meshStyle.copyFrom(_style);
        _style.setTarget(null);
      }
      _style = meshStyle;
      _style.setTarget(this, _vertexData, _indexData);
    }

    public function getVertexPosition(vertexID:int, out:Point = null):Point {
      return _style.getVertexPosition(vertexID, out);
    }

    public function setVertexPosition(vertexID:int, x:Number, y:Number):void {
      _style.setVertexPosition(vertexID, x, y);
    }

    public function getVertexAlpha(vertexID:int):Number {
      return _style.getVertexAlpha(vertexID);
    }

    public function setVertexAlpha(vertexID:int, alpha:Number):void {
      _style.setVertexAlpha(vertexID, alpha);
    }

    public function getVertexColor(vertexID:int):uint {
      return _style.getVertexColor(vertexID);
    }

    public function setVertexColor(vertexID:int, color:uint):void {
      _style.setVertexColor(vertexID, color);
    }

    public function getTexCoords(vertexID:int, out:Point = null):Point {
      return _style.getTexCoords(vertexID, out);
    }

    public function setTexCoords(vertexID:int, u:Number, v:Number):void {
      _style.setTexCoords(vertexID, u, v);
    }

    protected function get vertexData():VertexData { return _vertexData; }
    protected function get indexData():IndexData { return _indexData; }

    public function get style():MeshStyle { return _style; }
    public function set style(value:MeshStyle):void { setStyle(value); }

    public function get texture():Texture { return _style.texture; }
    public function set texture(value:Texture):void { _style.texture = value; }

    public function get color():uint { return _style.color; }
    public function set color(value:uint):void { _style.color = value; }

    public function get textureSmoothing():String { return _style.textureSmoothing; }
    public function set textureSmoothing(value:String):void { _style.textureSmoothing = value; }

    public function get textureRepeat():Boolean { return _style.textureRepeat; }
    public function set textureRepeat(value:Boolean):void { _style.textureRepeat = value; }

    public function get pixelSnapping():Boolean { return _pixelSnapping; }
    public function set pixelSnapping(value:Boolean):void { _pixelSnapping = value; }

    public function get numVertices():int { return _vertexData.numVertices; }
    public function get numIndices():int { return _indexData.numIndices; }
    public function get numTriangles():int { return _indexData.numTriangles; }

    public function get vertexFormat():VertexDataFormat { return _style.vertexFormat; }

    public static function get defaultStyle():Class { return sDefaultStyle; }
    public static function set defaultStyle(value:Class):void { sDefaultStyle = value; }
  }
}
