// Loader.loadBytes and LoaderInfo: the argument errors (a table), a movie whose own code runs as the
// content, a PNG image whose pixels are libpng's decoding of the same file (the rows in the expected
// output come from oracle/make_loader_png.py), and damaged movies whose ioError leaves this movie
// playing; last a URL load of a file that is not there. Each load starts when the one before it has
// completed; init always comes before complete.
package {
  import lumio.display.Bitmap;
  import lumio.display.BitmapData;
  import lumio.display.Loader;
  import lumio.display.LoaderInfo;
  import lumio.display.MovieClip;
  import lumio.events.AsyncErrorEvent;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;
  import lumio.net.URLRequest;
  import lumio.system.ApplicationDomain;
  import lumio.system.LoaderContext;
  import lumio.utils.ByteArray;

  public class loader_bytes extends MovieClip {
    private var movieLoader:Loader;
    private var imageLoader:Loader;
    private var damagedLoaders:Array = [];
    private var framesAfterDamage:int = -1;

    public function loader_bytes() {
      checkArguments();
      checkUnloadedInfo();
      checkDomains();
      addEventListener(Event.ENTER_FRAME, onFrame);
      movieLoader = startLoad("movie", new ChildMovieBytes(), onMovieInit, loadImage);
    }

    private static function expectError(label:String, body:Function):void {
      try {
        body();
        trace(label, "no error");
      } catch (error:Error) {
        trace(label, error);
      }
    }

    private static function threeBytes():ByteArray {
      var bytes:ByteArray = new ByteArray();
      bytes.writeUTFBytes("abc");
      return bytes;
    }

    private static function contextWith(field:String, value:*):LoaderContext {
      var context:LoaderContext = new LoaderContext();
      context[field] = value;
      return context;
    }

    // Every check fails before anything loads.
    private function checkArguments():void {
      var cases:Array = [
        ["null bytes", function():void { new Loader().loadBytes(null); }],
        ["empty bytes", function():void { new Loader().loadBytes(new ByteArray()); }],
        ["policy file", function():void { new Loader().loadBytes(threeBytes(), contextWith("checkPolicyFile", true)); }],
        ["decoding policy", function():void {
          new Loader().loadBytes(threeBytes(), contextWith("imageDecodingPolicy", "never"));
        }],
        ["parameters", function():void { new Loader().loadBytes(threeBytes(), contextWith("parameters", {n: 1})); }],
        ["close idle", function():void { new Loader().close(); }],
        ["construct info", function():void { new LoaderInfo(); }],
        ["info dispatch", function():void { new Loader().contentLoaderInfo.dispatchEvent(new Event("x")); }],
        ["bridge number", function():void { new Loader().contentLoaderInfo.childSandboxBridge = 5; }],
        ["add child", function():void { new Loader().addChild(new MovieClip()); }]
      ];
      for each (var entry:Array in cases) expectError(entry[0], entry[1]);
    }

    private function checkUnloadedInfo():void {
      var loader:Loader = new Loader();
      var info:LoaderInfo = loader.contentLoaderInfo;
      trace("unloaded", info.url, info.bytesLoaded, info.bytesTotal, info.contentType, info.content, loader.content,
            info.loader == loader, loader.contentLoaderInfo == info, info.sharedEvents != null);
      for each (var field:String in ["width", "height", "lmvVersion", "frameRate", "sameDomain"]) {
        expectError("unloaded " + field, function():void { info[field]; });
      }
      var bridge:Object = {};
      info.parentSandboxBridge = bridge;
      info.childSandboxBridge = null;
      trace("bridges", info.parentSandboxBridge == bridge, info.childSandboxBridge);
    }

    // The domain of the running code sees its definitions; a child domain looks them up through it.
    private function checkDomains():void {
      var current:ApplicationDomain = ApplicationDomain.currentDomain;
      var child:ApplicationDomain = new ApplicationDomain(current);
      trace("domains", current.hasDefinition("LoadedChild"), current.getDefinition("ImageBytes") == ImageBytes,
            current.hasDefinition("NoSuchClass"), current.parentDomain,
            child.parentDomain.getDefinition("ImageBytes") == ImageBytes,
            child.hasDefinition("lumio.display.Loader"));
    }

    // A Loader whose contentLoaderInfo reports every event; then the bytes.
    private function startLoad(label:String, bytes:ByteArray, onInit:Function, onComplete:Function):Loader {
      var loader:Loader = new Loader();
      var info:LoaderInfo = loader.contentLoaderInfo;
      info.addEventListener(Event.INIT, function(event:Event):void {
        trace(label, "init", event.target == info);
        onInit(loader, info, bytes);
      });
      info.addEventListener(Event.COMPLETE, function(event:Event):void {
        trace(label, "complete", info.bytesLoaded == bytes.length, info.bytesTotal == bytes.length);
        if (onComplete != null) onComplete();
      });
      info.addEventListener(IOErrorEvent.IO_ERROR, function(event:IOErrorEvent):void {
        trace(label, "ioError", event.errorID, event.text.split(info.loaderURL).join("<url>"), loader.content);
        framesAfterDamage = 0;
      });
      info.addEventListener(Event.UNLOAD, function(event:Event):void { trace(label, "unload"); });
      loader.loadBytes(bytes);
      trace(label, "loadBytes returned", loader.content);
      return loader;
    }

    private function onMovieInit(loader:Loader, info:LoaderInfo, bytes:ByteArray):void {
      trace("movie content", info.content is LoadedChild, loader.content == info.content, info.content.parent == loader,
            loader.numChildren);
      trace("movie fields", info.width, info.height, info.frameRate, info.lmvVersion, info.lumioScriptVersion,
            info.contentType);
      trace("movie sides", info.url == info.loaderURL, info.sameDomain, info.parentAllowsChild,
            info.childAllowsParent, info.isURLInaccessible, info.applicationDomain != null);
      var copy:ByteArray = info.bytes;
      copy.position = 0;
      trace("movie bytes", copy.length > bytes.length, copy.readUTFBytes(3));
    }

    private function loadImage():void {
      movieLoader.unload();
      trace("after unload", movieLoader.content, movieLoader.numChildren, movieLoader.contentLoaderInfo.content);
      imageLoader = startLoad("image", new ImageBytes(), onImageInit, loadDamaged);
    }

    private function onImageInit(loader:Loader, info:LoaderInfo, bytes:ByteArray):void {
      var bitmap:Bitmap = info.content as Bitmap;
      var pixels:BitmapData = bitmap.bitmapData;
      trace("image content", bitmap != null, loader.content == bitmap, bitmap.parent == loader, info.contentType);
      trace("image size", info.width, info.height, pixels.width, pixels.height, pixels.transparent);
      for (var y:int = 0; y < pixels.height; ++y) {
        var row:Array = [];
        for (var x:int = 0; x < pixels.width; ++x) row.push(hex8(pixels.getPixel32(x, y)));
        trace("row " + y + ": " + row.join(" "));
      }
      expectError("image lmvVersion", function():void { info.lmvVersion; });
      expectError("image frameRate", function():void { info.frameRate; });
    }

    private static function hex8(value:uint):String {
      var text:String = value.toString(16);
      while (text.length < 8) text = "0" + text;
      return text;
    }

    // The damaged movies fail inside loadBytes: their ioError comes before it returns.
    private function loadDamaged():void {
      var garbage:ByteArray = new ByteArray();
      garbage.writeUTFBytes("CWS");
      garbage.writeByte(30);
      garbage.writeUnsignedInt(400);
      garbage.writeUTFBytes("not zlib at all");
      var sources:Array = [["cut zlib", new CutMovieBytes()], ["huge length", new HugeMovieBytes()],
                           ["garbage zlib", garbage], ["unknown", threeBytes()]];
      for each (var source:Array in sources) {
        damagedLoaders.push(startLoad(source[0], source[1], null, null));
      }
      // A URL no stream serves yet: its ioError comes at the next frame.
      var urlLoader:Loader = new Loader();
      urlLoader.contentLoaderInfo.addEventListener(IOErrorEvent.IO_ERROR, function(event:IOErrorEvent):void {
        trace("url ioError", event.errorID, event.text, urlLoader.contentLoaderInfo.url);
      });
      urlLoader.load(new URLRequest("missing.lmv"));
      trace("url load returned");
      damagedLoaders.push(urlLoader);
      for each (var refuses:Boolean in [false, true]) damagedLoaders.push(loadIntoRequestedParent(refuses));
    }

    // The content goes to the requested parent through its own addChild; one that throws leaves the
    // content in the Loader and reports asyncError 2195.
    private function loadIntoRequestedParent(refuses:Boolean):Loader {
      var parent:RecordingParent = new RecordingParent(refuses);
      var context:LoaderContext = new LoaderContext();
      context.requestedContentParent = parent;
      var loader:Loader = new Loader();
      loader.contentLoaderInfo.addEventListener(Event.INIT, function(event:Event):void {
        trace("requested parent init", refuses, loader.content is Bitmap, loader.content.parent == loader);
      });
      loader.contentLoaderInfo.addEventListener(AsyncErrorEvent.ASYNC_ERROR, function(event:AsyncErrorEvent):void {
        trace("requested parent asyncError", event.text, event.error.message);
      });
      loader.loadBytes(new ImageBytes(), context);
      return loader;
    }

    private function onFrame(event:Event):void {
      if (framesAfterDamage < 0 || framesAfterDamage > 2) return;
      trace("playing on", framesAfterDamage++, currentFrame);
    }
  }
}

package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;

  // The document class of the loaded movie: its construction shows that the movie's code ran.
  public class LoadedChild extends MovieClip {
    public function LoadedChild() {
      trace("child constructed", parent is Loader, totalFrames);
    }
  }
}

package {
  import lumio.display.Bitmap;
  import lumio.display.DisplayObject;
  import lumio.display.Sprite;

  // A requested parent that reports the content its addChild is given, and may refuse it.
  public class RecordingParent extends Sprite {
    private var refuses:Boolean;

    public function RecordingParent(refuses:Boolean) {
      this.refuses = refuses;
    }

    override public function addChild(child:DisplayObject):DisplayObject {
      trace("requested parent addChild", child is Bitmap, refuses);
      if (refuses) throw new Error("refused");
      return child;
    }
  }
}

package {
  import lumio.utils.ByteArray;

  public class ChildMovieBytes extends ByteArray {}
}

package {
  import lumio.utils.ByteArray;

  public class ImageBytes extends ByteArray {}
}

package {
  import lumio.utils.ByteArray;

  public class CutMovieBytes extends ByteArray {}
}

package {
  import lumio.utils.ByteArray;

  public class HugeMovieBytes extends ByteArray {}
}
