// The script side of the Stage3D benchmark: a context set up once, then frames of 1,000 quads with a
// constant per quad, and uploads of a 1024 x 1024 BitmapData.
package {
  import lumio.display.BitmapData;
  import lumio.display.Stage3D;
  import lumio.display3D.*;
  import lumio.display3D.textures.Texture;
  import lumio.events.Event;
  import lumio.utils.ByteArray;

  public var stage3D:Stage3D;
  public var context:Context3D;
  public var indices:IndexBuffer3D;
  public var offsets:Vector.<Vector.<Number>>;
  public var picture:BitmapData;
  // "add op, va0, vc0 / mov v0, va1" and "tex ft0, v0, fs0 <2d,nearest,mipnone,clamp> / mov oc, ft0".
  const VERTEX:Array = [
    0xa0, 0x01, 0x00, 0x00, 0x00, 0xa1, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0f, 0x03, 0x00,
    0x00, 0x00, 0xe4, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xe4, 0x01, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x0f, 0x04, 0x01, 0x00, 0x00, 0xe4, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00];
  const FRAGMENT:Array = [
    0xa0, 0x01, 0x00, 0x00, 0x00, 0xa1, 0x01, 0x28, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0f, 0x02, 0x00,
    0x00, 0x00, 0xe4, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x0f, 0x03, 0x00, 0x00, 0x00, 0xe4, 0x02, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00];
  public var pictureTexture:Texture;

  function bytesOf(values:Array):ByteArray {
    var bytes:ByteArray = new ByteArray();
    bytes.endian = "littleEndian";
    for each (var value:int in values) bytes.writeByte(value);
    return bytes;
  }

  public function begin(s:Stage3D):void {
    stage3D = s;
    stage3D.addEventListener("context3DCreate", function(e:Event):void {
      context = stage3D.context3D;
      context.configureBackBuffer(256, 256, 0, false);
      var program:Program3D = context.createProgram();
      program.upload(bytesOf(VERTEX), bytesOf(FRAGMENT));
      context.setProgram(program);
      var vertices:VertexBuffer3D = context.createVertexBuffer(4, 5);
      vertices.uploadFromVector(Vector.<Number>([-0.01, -0.01, 0.5, 0, 0, -0.01, 0.01, 0.5, 0, 1,
                                                 0.01, 0.01, 0.5, 1, 1, 0.01, -0.01, 0.5, 1, 0]), 0, 4);
      context.setVertexBufferAt(0, vertices, 0, "float3");
      context.setVertexBufferAt(1, vertices, 3, "float2");
      indices = context.createIndexBuffer(6);
      indices.uploadFromVector(Vector.<uint>([0, 1, 2, 0, 2, 3]), 0, 6);
      var texture:Texture = context.createTexture(4, 4, "bgra", false);
      texture.uploadFromBitmapData(new BitmapData(4, 4, false, 0x808080));
      context.setTextureAt(0, texture);
      offsets = new Vector.<Vector.<Number>>();
      for (var quad:int = 0; quad < 1000; quad++) {
        offsets.push(Vector.<Number>([(quad % 40) * 0.05 - 0.99, int(quad / 40) * 0.05 - 0.99, 0, 0]));
      }
      picture = new BitmapData(1024, 1024, true, 0x80336699);
      pictureTexture = context.createTexture(1024, 1024, "bgra", false);
    });
    stage3D.requestContext3D("auto", "standard");
  }

  public function frame():void {
    var c:Context3D = context;
    c.clear(0, 0, 0, 1);
    for (var quad:int = 0; quad < 1000; quad++) {
      c.setProgramConstantsFromVector("vertex", 0, offsets[quad], 1);
      c.drawTriangles(indices, 0, 2);
    }
    c.present();
  }

  public function upload():void {
    pictureTexture.uploadFromBitmapData(picture);
  }
}
