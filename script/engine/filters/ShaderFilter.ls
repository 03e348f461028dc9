// A filter that runs a shader. The extension accessors move one edge each of the native extension
// rectangle, the margin the shader's output may cover beyond the object's bounds. It has no clone of
// its own: cloning gives null.
package lumio.filters {
  import lumio.display.Shader;
  import lumio.geom.Rectangle;

  [native(cls="ShaderFilterClass", instance="BitmapFilterObject", methods="auto")]
  public class ShaderFilter extends BitmapFilter {
    public function ShaderFilter(shader:Shader = null) {
      super();
      if (shader) this.shader = shader;
    }

    public native function get shader():Shader;
    public native function set shader(value:Shader):void;
    private native function get _extendBy():Rectangle;
    private native function set _extendBy(value:Rectangle):void;

    public function get leftExtension():int { return int(_extendBy.left); }
    public function set leftExtension(value:int):void {
      var extension:Rectangle = _extendBy;
      extension.left = Number(value);
      _extendBy = extension;
    }

    public function get topExtension():int { return int(_extendBy.top); }
    public function set topExtension(value:int):void {
      var extension:Rectangle = _extendBy;
      extension.top = Number(value);
      _extendBy = extension;
    }

    public function get rightExtension():int { return int(_extendBy.right); }
    public function set rightExtension(value:int):void {
      var extension:Rectangle = _extendBy;
      extension.right = Number(value);
      _extendBy = extension;
    }

    public function get bottomExtension():int { return int(_extendBy.bottom); }
    public function set bottomExtension(value:int):void {
      var extension:Rectangle = _extendBy;
      extension.bottom = Number(value);
      _extendBy = extension;
    }
  }
}
