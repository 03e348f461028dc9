// Loaded bitmaps of each image kind on the stage: each file that loader_pixels loads is loaded again
// and shown at scale 1 and, turned and scaled up, smoothed, so that the frame frames_agree.sh writes in
// the cpu, direct and gpu render modes holds every kind's pixels, straight and transformed, over a
// coloured ground: the modes must agree.
package {
  import lumio.display.Bitmap;
  import lumio.display.Loader;
  import lumio.display.LoaderInfo;
  import lumio.display.MovieClip;
  import lumio.display.Shape;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;
  import lumio.net.URLRequest;

  public class loader_stage_frames extends MovieClip {
    private static const FILES:Array = ["png_rgba8.png", "png_palette8_trns.png", "png_grey16.png", "gif_global.gif",
                                        "gif_transparent.gif", "jpeg_baseline.jpg", "jxr_lossless.jxr"];
    private var shown:int = 0;

    public function loader_stage_frames() {
      var ground:Shape = new Shape();
      ground.graphics.beginFill(0x3060a0);
      ground.graphics.drawRect(0, 0, 200, 120);
      addChild(ground);
      for (var i:int = 0; i < FILES.length; i++) load(i);
    }

    private function load(index:int):void {
      var loader:Loader = new Loader();
      var info:LoaderInfo = loader.contentLoaderInfo;
      info.addEventListener(Event.COMPLETE, function(e:Event):void {
        var straight:Bitmap = Bitmap(info.content);
        straight.x = 4 + index * 28;
        straight.y = 4;
        addChild(straight);
        var turned:Bitmap = new Bitmap(straight.bitmapData);
        turned.smoothing = true;
        turned.scaleX = turned.scaleY = 1.5;
        turned.rotation = 30;
        turned.x = 12 + index * 28;
        turned.y = 40;
        addChild(turned);
        if (++shown == FILES.length) trace("shown", shown);
      });
      info.addEventListener(IOErrorEvent.IO_ERROR, function(e:IOErrorEvent):void { trace(FILES[index], "ioError", e.errorID); });
      loader.load(new URLRequest(FILES[index]));
    }
  }
}
