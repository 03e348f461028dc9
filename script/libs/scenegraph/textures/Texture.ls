// The texture interface the renderer reads: the GPU handle, the pixel format, mipmaps, premultiplied
// alpha and the concrete texture underneath. A stand-in of abstract members until textures are made:
// every member throws until a subclass answers it.
package skylark.textures {
  import lumio.display3D.textures.TextureBase;

  import skylark.errors.AbstractMethodError;

  public class Texture {
    public function get base():TextureBase { throw new AbstractMethodError(); }
    public function get root():ConcreteTexture { throw new AbstractMethodError(); }
    public function get format():String { throw new AbstractMethodError(); }
    public function get mipMapping():Boolean { throw new AbstractMethodError(); }
    public function get premultipliedAlpha():Boolean { throw new AbstractMethodError(); }
  }
}
