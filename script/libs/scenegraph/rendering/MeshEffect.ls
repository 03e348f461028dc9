// The effect every mesh draws with: per-vertex colours (attribute 2) multiplied by a global alpha
// (vc4), over a texture or alone. An untinted mesh at full alpha drawn by this very class skips the
// colour: bit 8 of the variant, the plain texture program and no colour attribute.
package skylark.rendering {
  import lumio.display3D.Context3D;
  import lumio.utils.getQualifiedClassName;

  public class MeshEffect extends FilterEffect {
    public static const VERTEX_FORMAT:VertexDataFormat = FilterEffect.VERTEX_FORMAT.extend("color:bytes4");

    private var _alpha:Number;
    private var _tinted:Boolean;
    private var _optimizeIfNotTinted:Boolean;

    // The alpha in all four components of vc4.
    private static var sRenderAlpha:Vector.<Number> = new Vector.<Number>(4, true);

    public function MeshEffect() {
      _alpha = 1.0;
      _optimizeIfNotTinted = getQualifiedClassName(this) == "skylark.rendering::MeshEffect";
    }

    override protected function get programVariantName():uint {
      return super.programVariantName | (skipsColor ? 8 : 0);
    }

    override protected function createProgram():Program {
      if (texture) {
        if (skipsColor) return super.createProgram();
        return Program.fromSource("m44 op, va0, vc0 \nmov v0, va1      \nmul v1, va2, vc4 \n",
                                  tex("ft0", "v0", 0, texture) + "mul oc, ft0, v1  \n");
      }
      return Program.fromSource("m44 op, va0, vc0 \nmul v0, va2, vc4 \n", "mov oc, v0       \n");
    }

    override protected function beforeDraw(context:Context3D):void {
      super.beforeDraw(context);
      sRenderAlpha[0] = sRenderAlpha[1] = sRenderAlpha[2] = sRenderAlpha[3] = _alpha;
      context.setProgramConstantsFromVector("vertex", 4, sRenderAlpha);
      if (!(skipsColor && texture)) vertexFormat.setVertexBufferAt(2, vertexBuffer, "color");
    }

    override protected function afterDraw(context:Context3D):void {
      context.setVertexBufferAt(2, null, 0);
      super.afterDraw(context);
    }

    // Untinted at full alpha, drawn by this class itself.
    private function get skipsColor():Boolean {
      return _optimizeIfNotTinted && !_tinted && _alpha == 1.0;
    }

    override public function get vertexFormat():VertexDataFormat { return VERTEX_FORMAT; }

    public function get alpha():Number { return _alpha; }
    public function set alpha(value:Number):void { _alpha = value; }

    public function get tinted():Boolean { return _tinted; }
    public function set tinted(value:Boolean):void { _tinted = value; }
  }
}
