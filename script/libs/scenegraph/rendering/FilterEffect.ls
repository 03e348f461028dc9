// An effect that draws one texture with per-vertex texture coordinates (attribute 1, sampler 0).
// Without a texture it draws as the plain effect.
package skylark.rendering {
  import lumio.display3D.Context3D;

  import skylark.textures.Texture;
  import skylark.utils.RenderUtil;

  public class FilterEffect extends Effect {
    public static const VERTEX_FORMAT:VertexDataFormat = Effect.VERTEX_FORMAT.extend("texCoords:float2");
    public static const STD_VERTEX_SHADER:String = "m44 op, va0, vc0 \nmov v0, va1";

    private var _texture:Texture;
    private var _textureSmoothing:String;
    private var _textureRepeat:Boolean;

    public function FilterEffect() {
      _textureSmoothing = "bilinear";
    }

    override protected function createProgram():Program {
      if (_texture == null) return super.createProgram();
      return Program.fromSource(STD_VERTEX_SHADER, tex("oc", "v0", 0, _texture));
    }

    // The texture in sampler 0 (repeating only for sides that are powers of two) and its
    // coordinates in attribute 1.
    override protected function beforeDraw(context:Context3D):void {
      super.beforeDraw(context);
      if (_texture) {
        var repeat:Boolean = _textureRepeat && _texture.root.isPotTexture;
        RenderUtil.setSamplerStateAt(0, _texture.mipMapping, _textureSmoothing, repeat);
        context.setTextureAt(0, _texture.base);
        vertexFormat.setVertexBufferAt(1, vertexBuffer, "texCoords");
      }
    }

    override protected function afterDraw(context:Context3D):void {
      if (_texture) {
        context.setTextureAt(0, null);
        context.setVertexBufferAt(1, null);
      }
      super.afterDraw(context);
    }

    override protected function get programVariantName():uint {
      return RenderUtil.getTextureVariantBits(_texture);
    }

    override public function get vertexFormat():VertexDataFormat { return VERTEX_FORMAT; }

    // Samples the texture of the sampler into the result register, converting to premultiplied
    // alpha when the texture's colours are not.
    protected static function tex(resultReg:String, uvReg:String, sampler:int, texture:Texture,
                                  convertToPmaIfRequired:Boolean = true):String {
      return RenderUtil.createVORETexOperation(resultReg, uvReg, sampler, texture, convertToPmaIfRequired, "ft0");
    }

    public function get texture():Texture { return _texture; }
    public function set texture(value:Texture):void { _texture = value; }

    public function get textureSmoothing():String { return _textureSmoothing; }
    public function set textureSmoothing(value:String):void { _textureSmoothing = value; }

    public function get textureRepeat():Boolean { return _textureRepeat; }
    public function set textureRepeat(value:Boolean):void { _textureRepeat = value; }
  }
}
