// A Stage3D rendering context. Its state and resources are native; written here are the two
// setters that pick a typed native by the class of the texture they are given.
package lumio.display3D {
  import lumio.display.BitmapData;
  import lumio.display3D.textures.CubeTexture;
  import lumio.display3D.textures.RectangleTexture;
  import lumio.display3D.textures.Texture;
  import lumio.display3D.textures.TextureBase;
  import lumio.display3D.textures.VideoTexture;
  import lumio.events.EventDispatcher;
  import lumio.geom.Matrix3D;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;
  import lumio.utils.ByteArray;

  [native(cls="Context3DClass", instance="Context3DObject", methods="auto", construct="native")]
  public final class Context3D extends EventDispatcher {
    public function Context3D() {
      super();
    }

    public static native function get supportsVideoTexture():Boolean;

    public native function get driverInfo():String;
    public native function get profile():String;
    public native function get totalGPUMemory():Number;
    public native function get enableErrorChecking():Boolean;
    public native function set enableErrorChecking(value:Boolean):void;
    public native function get backBufferWidth():int;
    public native function get backBufferHeight():int;
    public native function get maxBackBufferWidth():int;
    public native function set maxBackBufferWidth(value:int):void;
    public native function get maxBackBufferHeight():int;
    public native function set maxBackBufferHeight(value:int):void;

    public native function dispose(recreate:Boolean = true):void;
    public native function configureBackBuffer(width:int, height:int, antiAlias:int, enableDepthAndStencil:Boolean = true,
                                               wantsBestResolution:Boolean = false,
                                               wantsBestResolutionOnBrowserZoom:Boolean = false):void;
    public native function clear(red:Number = 0, green:Number = 0, blue:Number = 0, alpha:Number = 1, depth:Number = 1,
                                 stencil:uint = 0, mask:uint = 4294967295):void;
    public native function drawTriangles(indexBuffer:IndexBuffer3D, firstIndex:int = 0, numTriangles:int = -1):void;
    public native function drawTrianglesInstanced(indexBuffer:IndexBuffer3D, numInstances:int, firstIndex:int = 0,
                                                  numTriangles:int = -1):void;
    public native function present():void;
    public native function drawToBitmapData(destination:BitmapData, srcRect:Rectangle = null,
                                            destPoint:Point = null):void;

    public native function setFillMode(fillMode:String):void;
    public native function setBlendFactors(sourceFactor:String, destinationFactor:String):void;
    public native function setColorMask(red:Boolean, green:Boolean, blue:Boolean, alpha:Boolean):void;
    public native function setDepthTest(depthMask:Boolean, passCompareMode:String):void;
    public native function setCulling(triangleFaceToCull:String):void;
    public native function setStencilActions(triangleFace:String = "frontAndBack", compareMode:String = "always",
                                             actionOnBothPass:String = "keep", actionOnDepthFail:String = "keep",
                                             actionOnDepthPassStencilFail:String = "keep"):void;
    public native function setStencilReferenceValue(referenceValue:uint, readMask:uint = 255,
                                                    writeMask:uint = 255):void;
    public native function setScissorRectangle(rectangle:Rectangle):void;
    public native function setSamplerStateAt(sampler:int, wrap:String, filter:String, mipfilter:String):void;
    public native function setProgram(program:Program3D):void;
    public native function setVertexBufferAt(index:int, buffer:VertexBuffer3D, bufferOffset:int = 0,
                                             format:String = "float4"):void;
    public native function setProgramConstantsFromVector(programType:String, firstRegister:int, data:Vector.<Number>,
                                                         numRegisters:int = -1):void;
    public native function setProgramConstantsFromMatrix(programType:String, firstRegister:int, matrix:Matrix3D,
                                                         transposedMatrix:Boolean = false):void;
    public native function setProgramConstantsFromByteArray(programType:String, firstRegister:int, numRegisters:int,
                                                            data:ByteArray, byteArrayOffset:uint):void;
    public native function setRenderToBackBuffer():void;

    public native function createIndexBuffer(numIndices:int, bufferUsage:String = "staticDraw"):IndexBuffer3D;
    public native function createVertexBuffer(numVertices:int, data32PerVertex:int,
                                              bufferUsage:String = "staticDraw"):VertexBuffer3D;
    public native function createVertexBufferForInstances(numVertices:int, data32PerVertex:int,
                                                          instancesPerElement:int,
                                                          bufferUsage:String = "staticDraw"):VertexBuffer3D;
    public native function createProgram():Program3D;
    public native function createTexture(width:int, height:int, format:String, optimizeForRenderToTexture:Boolean,
                                         streamingLevels:int = 0):Texture;
    public native function createCubeTexture(size:int, format:String, optimizeForRenderToTexture:Boolean,
                                             streamingLevels:int = 0):CubeTexture;
    public native function createRectangleTexture(width:int, height:int, format:String,
                                                  optimizeForRenderToTexture:Boolean):RectangleTexture;
    public native function createVideoTexture():VideoTexture;

    // Binds the texture to the sampler through the native of its class, tested in this order; a
    // texture of any other class derived from TextureBase is ignored.
    public function setTextureAt(sampler:int, texture:TextureBase):void {
      if (texture == null) {
        setTextureInternal(sampler, null);
      } else if (texture is Texture) {
        setTextureInternal(sampler, texture as Texture);
      } else if (texture is CubeTexture) {
        setCubeTextureInternal(sampler, texture as CubeTexture);
      } else if (texture is RectangleTexture) {
        setRectangleTextureInternal(sampler, texture as RectangleTexture);
      } else if (texture is VideoTexture) {
        setVideoTextureInternal(sampler, texture as VideoTexture);
      }
    }

    // Renders into the texture from now on, passing its kind to the native (0 for null). Only the
    // three kinds that can hold a render target are accepted.
    public function setRenderToTexture(texture:TextureBase, enableDepthAndStencil:Boolean = false, antiAlias:int = 0,
                                       surfaceSelector:int = 0, colorOutputIndex:int = 0):void {
      var kind:int = 0;
      if (texture is Texture) {
        kind = 1;
      } else if (texture is CubeTexture) {
        kind = 2;
      } else if (texture is RectangleTexture) {
        kind = 3;
      } else if (texture != null) {
        throw new ArgumentError("texture argument not derived from TextureBase (can be Texture, CubeTexture, or if " +
                                "supported, RectangleTexture)");
      }
      setRenderToTextureInternal(texture, kind, enableDepthAndStencil, antiAlias, surfaceSelector, colorOutputIndex);
    }

    private native function setTextureInternal(sampler:int, texture:Texture):void;
    private native function setCubeTextureInternal(sampler:int, texture:CubeTexture):void;
    private native function setRectangleTextureInternal(sampler:int, texture:RectangleTexture):void;
    private native function setVideoTextureInternal(sampler:int, texture:VideoTexture):void;
    private native function setRenderToTextureInternal(texture:TextureBase, kind:int, enableDepthAndStencil:Boolean,
                                                       antiAlias:int, surfaceSelector:int,
                                                       colorOutputIndex:int):void;
  }
}
