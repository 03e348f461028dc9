// How a mesh looks and is drawn: its texture with the sampling settings, access to the mesh's
// per-vertex positions, colours, alpha and texture coordinates, whether two meshes may share one
// draw call, the copy of vertices and indices into a batch, and the effect a draw is made with. A
// style belongs to one mesh at a time and relays that mesh's enter-frame events to its own listeners.
package skylark.styles {
  import lumio.display3D.textures.TextureBase;
  import lumio.geom.Matrix;
  import lumio.geom.Point;

  import skylark.core.skylark_internal;
  import skylark.display.Mesh;
  import skylark.events.Event;
  import skylark.events.EventDispatcher;
  import skylark.rendering.IndexData;
  import skylark.rendering.MeshEffect;
  import skylark.rendering.RenderState;
  import skylark.rendering.VertexData;
  import skylark.rendering.VertexDataFormat;
  import skylark.textures.Texture;

  public class MeshStyle extends EventDispatcher {
    public static const VERTEX_FORMAT:VertexDataFormat = MeshEffect.VERTEX_FORMAT;

    private static var sPoint:Point = new Point();

    private var _type:Class;
    private var _target:Mesh;
    private var _texture:Texture;
    // The GPU handle two styles must share to batch; sub-textures of one atlas share it.
    private var _textureBase:TextureBase;
    private var _textureSmoothing:String;
    private var _textureRepeat:Boolean;
    private var _vertexData:VertexData;
    private var _indexData:IndexData;

    public function MeshStyle() {
      _textureSmoothing = "bilinear";
      _type = Object(this).constructor as Class;
    }

    // The texture and its sampling; vertex data and coordinates stay as they are.
    public function copyFrom(meshStyle:MeshStyle):void {
      _texture = meshStyle._texture;
      _textureBase = meshStyle._textureBase;
      _textureRepeat = meshStyle._textureRepeat;
      _textureSmoothing = meshStyle._textureSmoothing;
    }

    public function clone():MeshStyle {
      var clone:MeshStyle = new _type() as MeshStyle;
      clone.copyFrom(this);
      return clone;
    }

    public function createEffect():MeshEffect {
      return new MeshEffect();
    }

    public function updateEffect(effect:MeshEffect, state:RenderState):void {
      effect.texture = _texture;
      effect.textureRepeat = _textureRepeat;
      effect.textureSmoothing = _textureSmoothing;
      effect.mvpMatrix3D = state.mvpMatrix3D;
      effect.alpha = state.alpha;
      effect.tinted = _vertexData.tinted;
    }

    // Same class, and either no texture on both or one GPU texture sampled the same way.
    public function canBatchWith(meshStyle:MeshStyle):Boolean {
      if (_type != meshStyle._type) return false;
      var newTexture:Texture = meshStyle._texture;
      if (_texture == null && newTexture == null) return true;
      if (_texture == null || newTexture == null) return false;
      return _textureBase == meshStyle._textureBase && _textureSmoothing == meshStyle._textureSmoothing &&
             _textureRepeat == meshStyle._textureRepeat;
    }

    // The vertices appended to the target style's data, positions through the matrix.
    public function batchVertexData(targetStyle:MeshStyle, targetVertexID:int = 0, matrix:Matrix = null,
                                    vertexID:int = 0, numVertices:int = -1):void {
      _vertexData.copyTo(targetStyle._vertexData, targetVertexID, matrix, vertexID, numVertices);
    }

    // The indices appended to the target style's data, each moved on by the offset.
    public function batchIndexData(targetStyle:MeshStyle, targetIndexID:int = 0, offset:int = 0,
                                   indexID:int = 0, numIndices:int = -1):void {
      _indexData.copyTo(targetStyle._indexData, targetIndexID, offset, indexID, numIndices);
    }

    protected function setRequiresRedraw():void {
      if (_target) _target.setRequiresRedraw();
    }

    // A subclass's hook for the mesh it now belongs to.
    protected function onTargetAssigned(target:Mesh):void {
    }

    private function onEnterFrame(event:Event):void {
      dispatchEvent(event);
    }

    // Called by the mesh that takes or drops this style: the vertex data takes this style's format.
    skylark_internal function setTarget(target:Mesh = null, vertexData:VertexData = null,
                                        indexData:IndexData = null):void {
      if (_target == target) return;
      if (_target) _target.removeEventListener(Event.ENTER_FRAME, onEnterFrame);
      if (vertexData) vertexData.format = vertexFormat;
      _target = target;
      _vertexData = vertexData;
      _indexData = indexData;
      if (target) {
        if (hasEventListener(Event.ENTER_FRAME)) target.addEventListener(Event.ENTER_FRAME, onEnterFrame);
        onTargetAssigned(target);
      }
    }

    override public function addEventListener(type:String, listener:Function):void {
      if (type == Event.ENTER_FRAME && _target) _target.addEventListener(Event.ENTER_FRAME, onEnterFrame);
      super.addEventListener(type, listener);
    }

    // The relay stops at once, even while other enter-frame listeners remain on the style.
    override public function removeEventListener(type:String, listener:Function):void {
      if (type == Event.ENTER_FRAME && _target) _target.removeEventListener(Event.ENTER_FRAME, onEnterFrame);
      super.removeEventListener(type, listener);
    }

    public function getVertexPosition(vertexID:int, out:Point = null):Point {
      return _vertexData.getPoint(vertexID, "position", out);
    }

    public function setVertexPosition(vertexID:int, x:Number, y:Number):void {
      _vertexData.setPoint(vertexID, "position", x, y);
      setRequiresRedraw();
    }

    public function getVertexAlpha(vertexID:int):Number {
      return _vertexData.getAlpha(vertexID, "color");
    }

    public function setVertexAlpha(vertexID:int, alpha:Number):void {
      _vertexData.setAlpha(vertexID, "color", alpha);
      setRequiresRedraw();
    }

    public function getVertexColor(vertexID:int):uint {
      return _vertexData.getColor(vertexID, "color");
    }

    public function setVertexColor(vertexID:int, color:uint):void {
      _vertexData.setColor(vertexID, "color", color);
      setRequiresRedraw();
    }

    // In the texture's own 0 to 1 space when there is a texture; the stored point otherwise.
    public function getTexCoords(vertexID:int, out:Point = null):Point {
      if (_texture) return _texture.getTexCoords(_vertexData, vertexID, "texCoords", out);
      return _vertexData.getPoint(vertexID, "texCoords", out);
    }

    public function setTexCoords(vertexID:int, u:Number, v:Number):void {
      if (_texture) _texture.setTexCoords(_vertexData, vertexID, "texCoords", u, v);
      else _vertexData.setPoint(vertexID, "texCoords", u, v);
      setRequiresRedraw();
    }

    protected function get vertexData():VertexData { return _vertexData; }
    protected function get indexData():IndexData { return _indexData; }

    public function get type():Class { return _type; }

    public function get color():uint {
      return _vertexData.numVertices > 0 ? _vertexData.getColor(0, "color") : 0x0;
    }

    public function set color(value:uint):void {
      _vertexData.setColors("color", value);
      if (value == 0xffffff && _vertexData.tinted) _vertexData.updateTinted("color");
      setRequiresRedraw();
    }

    public function get vertexFormat():VertexDataFormat { return VERTEX_FORMAT; }

    public function get texture():Texture { return _texture; }

    // The mesh keeps its coordinates relative to the texture: a quad that showed the whole of one
    // atlas region shows the whole of the next.
    public function set texture(value:Texture):void {
      if (value == _texture) return;
      if (value && _vertexData) {
        var numVertices:int = _vertexData.numVertices;
        for (var i:int = 0; i < numVertices; ++i) {
          getTexCoords(i, sPoint);
          value.setTexCoords(_vertexData, i, "texCoords", sPoint.x, sPoint.y);
        }
      }
      _texture = value;
      _textureBase = value ? value.base : null;
      setRequiresRedraw();
    }

    public function get textureSmoothing():String { return _textureSmoothing; }
    public function set textureSmoothing(value:String):void {
      if (value != _textureSmoothing) {
        _textureSmoothing = value;
        setRequiresRedraw();
      }
    }

    public function get textureRepeat():Boolean { return _textureRepeat; }
    public function set textureRepeat(value:Boolean):void { _textureRepeat = value; }

    public function get target():Mesh { return _target; }
  }
}
