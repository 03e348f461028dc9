// A video texture showing the default camera: "renderState" as the camera is attached and detached
// (attaching it twice changes nothing), "textureReady" for new frames, the frame size, the camera's
// test pattern drawn through the texture (four coloured quarters, top-left red; again from a later
// frame, uploaded into the same texture, whose moving square has moved), the sampler rules of
// video textures, a draw before any frame, the attach calls refused (3694) once the texture or its
// context is disposed, and the camera let go by a disposed context's texture.
package {
  import lumio.display.BitmapData;
  import lumio.display.MovieClip;
  import lumio.display.Stage3D;
  import lumio.display3D.*;
  import lumio.display3D.textures.VideoTexture;
  import lumio.events.Event;
  import lumio.events.VideoTextureEvent;
  import lumio.media.Camera;
  import lumio.utils.ByteArray;

  public class stage3d_video extends MovieClip {
    // "mov op, va0 / mov v0, va1".
    private static const VERTEX:Array = [
      0xa0, 0x01, 0x00, 0x00, 0x00, 0xa1, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0f, 0x03, 0x00, 0x00,
      0x00, 0xe4, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x0f, 0x04, 0x01, 0x00, 0x00, 0xe4, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00];
    // "tex ft0, v0, fs0 <2d,nearest,mipnone,clamp> / mov oc, ft0".
    private static const TEXTURED:Array = [
      0xa0, 0x01, 0x00, 0x00, 0x00, 0xa1, 0x01, 0x28, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0f, 0x02, 0x00, 0x00,
      0x00, 0xe4, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x0f, 0x03, 0x00, 0x00, 0x00, 0xe4, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00];

    private var stage3D:Stage3D;
    private var context:Context3D;
    private var indices:IndexBuffer3D;
    private var video:VideoTexture;
    private var other:VideoTexture;
    private var camera:Camera;
    private var frame:int = 0;
    private var frames:int = 0;
    private var drawnAt:int = -1;
    // The middle row of the first frame drawn, which the camera's moving square crosses.
    private var firstMiddleRow:String;

    private static function attempt(label:String, call:Function):void {
      try {
        call();
        trace(label + ": done");
      } catch (e:Error) {
        trace(label + ": " + e.toString());
      }
    }

    private static function bytesOf(values:Array):ByteArray {
      var bytes:ByteArray = new ByteArray();
      bytes.endian = "littleEndian";
      for each (var value:int in values) bytes.writeByte(value);
      return bytes;
    }

    public function stage3d_video() {
      addEventListener(Event.ENTER_FRAME, step);
      stage3D = stage.stage3Ds[0];
      stage3D.addEventListener("context3DCreate", created);
      stage3D.requestContext3D();
    }

    private function created(e:Event):void {
      context = stage3D.context3D;
      context.enableErrorChecking = true;
      context.configureBackBuffer(64, 64, 0, false);
      var program:Program3D = context.createProgram();
      program.upload(bytesOf(VERTEX), bytesOf(TEXTURED));
      context.setProgram(program);
      // x, y, z, w, u, v: the quad over the whole clip space, the picture's top row at its top.
      var vertices:VertexBuffer3D = context.createVertexBuffer(4, 6);
      vertices.uploadFromVector(Vector.<Number>([-1, 1, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0,
                                                 -1, -1, 0, 1, 0, 1, 1, -1, 0, 1, 1, 1]), 0, 4);
      context.setVertexBufferAt(0, vertices, 0, Context3DVertexBufferFormat.FLOAT_4);
      context.setVertexBufferAt(1, vertices, 4, Context3DVertexBufferFormat.FLOAT_2);
      indices = context.createIndexBuffer(6);
      indices.uploadFromVector(Vector.<uint>([0, 1, 2, 1, 3, 2]), 0, 6);

      var memory:Number = context.totalGPUMemory;
      video = context.createVideoTexture();
      trace("supported:", Context3D.supportsVideoTexture, "booked:", context.totalGPUMemory - memory);
      trace("before a frame:", video.videoWidth, video.videoHeight);
      video.addEventListener("renderState", function(e:VideoTextureEvent):void {
        trace("renderState", e.status, e.colorSpace, e.codecInfo, e.bubbles, e.cancelable);
      });
      video.addEventListener("textureReady", ready);
      context.setTextureAt(0, video);
      context.clear(0, 0, 0);
      attempt("draw before a frame", function():void { context.drawTriangles(indices); });
      camera = Camera.getCamera();
      camera.setMode(194, 144, 30);
      video.attachCamera(camera);
      video.attachCamera(camera);
    }

    private static function hex(bitmap:BitmapData, x:int, y:int):String {
      return bitmap.getPixel32(x, y).toString(16);
    }

    private static function middleRow(bitmap:BitmapData):String {
      var row:String = "";
      for (var x:int = 0; x < bitmap.width; x++) row += hex(bitmap, x, bitmap.height / 2) + " ";
      return row;
    }

    private function ready(e:Event):void {
      frames++;
      if (drawnAt >= 0) return;
      drawnAt = frame;
      trace("textureReady:", e.type, e.bubbles, e.cancelable, e.target == video, "size", video.videoWidth, video.videoHeight);
      context.clear(0, 0, 0);
      context.drawTriangles(indices);
      var picture:BitmapData = new BitmapData(64, 64, true, 0);
      context.drawToBitmapData(picture);
      firstMiddleRow = middleRow(picture);
      // The moving white square stays in the middle rows; the corners show the quarters.
      trace("quarters:", hex(picture, 8, 8), hex(picture, 56, 8), hex(picture, 8, 56), hex(picture, 56, 56));
      var samplers:Array = [["mipnearest", "clamp"], ["mipnone", "repeat"]];
      for each (var sampler:Array in samplers) {
        context.setSamplerStateAt(0, sampler[1], "nearest", sampler[0]);
        attempt("sampler " + sampler.join(" "), function():void { context.drawTriangles(indices); });
      }
      context.setSamplerStateAt(0, "clamp", "nearest", "mipnone");
      context.present();
    }

    private function step(e:Event):void {
      frame++;
      if (drawnAt < 0) return;
      if (frame == drawnAt + 2) {
        // Later frames of the same size replace the texture's pixels in place.
        context.clear(0, 0, 0);
        context.drawTriangles(indices);
        var later:BitmapData = new BitmapData(64, 64, true, 0);
        context.drawToBitmapData(later);
        trace("quarters of a later frame:", frames > 1, hex(later, 8, 8), hex(later, 56, 8), hex(later, 8, 56), hex(later, 56, 56));
        // The corners are the same in every frame: the square shows that the later frame was uploaded.
        trace("the square moved:", middleRow(later) != firstMiddleRow);
        context.present();
      } else if (frame == drawnAt + 3) {
        trace("more frames arrived:", frames > 1);
        frames = 0;
        video.attachCamera(null);
        attempt("attach an object that is no camera", function():void { video.attachCamera(new Object()); });
        attempt("attach no stream", function():void { video.attachNetStream(null); });
      } else if (frame == drawnAt + 6) {
        trace("frames after the camera left:", frames);
        video.dispose();
        trace("disposed:", video.videoWidth, video.videoHeight);
        attempt("attach after dispose", function():void { video.attachCamera(camera); });
        other = context.createVideoTexture();
        other.attachCamera(camera);
        // The camera measures its activity level while it captures for a listener of "activity".
        camera.addEventListener("activity", function(e:Event):void {});
      } else if (frame == drawnAt + 9) {
        trace("a second texture keeps the camera running:", camera.activityLevel >= 0);
        context.dispose(false);
        attempt("attach after the context's dispose", function():void { other.attachNetStream(null); });
      } else if (frame == drawnAt + 12) {
        // The context took its textures with it: the camera's capture has stopped.
        trace("the camera after the context's dispose:", camera.activityLevel);
      }
    }
  }
}
