// A texture that owns its GPU handle. A stand-in until textures are made: it only tells whether its
// sides are powers of two, which repeating sampling needs.
package skylark.textures {
  import skylark.errors.AbstractMethodError;

  public class ConcreteTexture extends Texture {
    public function get isPotTexture():Boolean { throw new AbstractMethodError(); }
  }
}
