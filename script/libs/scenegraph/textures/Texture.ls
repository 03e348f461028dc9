// The texture interface the renderer reads: the GPU handle, the pixel format, mipmaps, premultiplied
// alpha, the concrete texture underneath, the frame and sizes, and the vertex set-up of meshes. A
// stand-in of abstract members until textures are made: every member throws until a subclass answers it.
package skylark.textures {
  import lumio.display3D.textures.TextureBase;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;

  import skylark.errors.AbstractMethodError;
  import skylark.rendering.VertexData;

  public class Texture {
    public function setupVertexPositions(vertexData:VertexData, vertexID:int = 0, attrName:String = "position",
                                         bounds:Rectangle = null):void { throw new AbstractMethodError(); }
    public function setupTextureCoordinates(vertexData:VertexData, vertexID:int = 0,
                                            attrName:String = "texCoords"):void { throw new AbstractMethodError(); }
    public function setTexCoords(vertexData:VertexData, vertexID:int, attrName:String, u:Number,
                                 v:Number):void { throw new AbstractMethodError(); }
    public function getTexCoords(vertexData:VertexData, vertexID:int, attrName:String = "texCoords",
                                 out:Point = null):Point { throw new AbstractMethodError(); }
    public function get frame():Rectangle { throw new AbstractMethodError(); }
    public function get frameWidth():Number { throw new AbstractMethodError(); }
    public function get frameHeight():Number { throw new AbstractMethodError(); }
    public function get width():Number { throw new AbstractMethodError(); }
    public function get height():Number { throw new AbstractMethodError(); }
    public function get nativeWidth():Number { throw new AbstractMethodError(); }
    public function get nativeHeight():Number { throw new AbstractMethodError(); }
    public function get base():TextureBase { throw new AbstractMethodError(); }
    public function get root():ConcreteTexture { throw new AbstractMethodError(); }
    public function get format():String { throw new AbstractMethodError(); }
    public function get mipMapping():Boolean { throw new AbstractMethodError(); }
    public function get premultipliedAlpha():Boolean { throw new AbstractMethodError(); }
  }
}
