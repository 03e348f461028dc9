// The buffer and program resources of a context. Their state is native; scripts get them from the
// context's create natives and cannot construct them with new.
package lumio.display3D {
  import lumio.utils.ByteArray;

  [native(cls="Program3DClass", instance="Program3DObject", methods="auto", construct="native")]
  public final class Program3D {
    public function Program3D() {
      super();
    }

    public native function upload(vertexProgram:ByteArray, fragmentProgram:ByteArray):void;
    public native function dispose():void;
  }

  [native(cls="IndexBuffer3DClass", instance="IndexBuffer3DObject", methods="auto", construct="native")]
  public final class IndexBuffer3D {
    public function IndexBuffer3D() {
      super();
    }

    public native function uploadFromVector(data:Vector.<uint>, startOffset:int, count:int):void;
    public native function uploadFromByteArray(data:ByteArray, byteArrayOffset:int, startOffset:int, count:int):void;
    public native function dispose():void;
  }

  [native(cls="VertexBuffer3DClass", instance="VertexBuffer3DObject", methods="auto", construct="native")]
  public class VertexBuffer3D {
    public function VertexBuffer3D() {
      super();
    }

    public native function uploadFromVector(data:Vector.<Number>, startVertex:int, numVertices:int):void;
    public native function uploadFromByteArray(data:ByteArray, byteArrayOffset:int, startVertex:int,
                                               numVertices:int):void;
    public native function dispose():void;
  }
}
