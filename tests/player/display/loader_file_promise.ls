// Loader.loadFilePromise: a synchronous promise's stream goes to the loader in chunks of at most
// 200,000 bytes (450,000 bytes as 200,000, 200,000 and 50,000), each into an emptied buffer, and the
// image it holds (a PNG followed by zeros) loads; an asynchronous promise is read as its events say,
// and its listeners go once it completes; a promise without a stream and a null one; close() once the
// promise is done. Last the parameters of a load's context: the caller's context is given a copy, and
// the loaded content's LoaderInfo.parameters is a new copy on every read.
package {
  import lumio.display.Bitmap;
  import lumio.display.Loader;
  import lumio.display.LoaderInfo;
  import lumio.display.MovieClip;
  import lumio.errors.IOError;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;
  import lumio.events.ProgressEvent;
  import lumio.system.LoaderContext;
  import lumio.utils.ByteArray;

  public class loader_file_promise extends MovieClip {
    private var asyncPromise:TestPromise;
    private var asyncLoader:Loader;
    private var frames:int = 0;

    public function loader_file_promise() {
      loadSynchronous();
      loadWithoutStream();
      startAsynchronous();
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    // The PNG, then zeros up to length bytes.
    private static function paddedImage(length:uint):ByteArray {
      var bytes:ByteArray = new PromiseImageBytes();
      bytes.position = bytes.length;
      while (bytes.length < length) bytes.writeByte(0);
      bytes.position = 0;
      return bytes;
    }

    private static function reportEvents(label:String, loader:Loader):void {
      var info:LoaderInfo = loader.contentLoaderInfo;
      info.addEventListener(Event.OPEN, function(event:Event):void { trace(label, "open"); });
      info.addEventListener(Event.INIT, function(event:Event):void {
        var bitmap:Bitmap = loader.content as Bitmap;
        trace(label, "init", info.contentType, bitmap.bitmapData.width + "x" + bitmap.bitmapData.height,
              bitmap.bitmapData.getPixel32(1, 0).toString(16));
      });
      info.addEventListener(Event.COMPLETE, function(event:Event):void {
        trace(label, "complete", info.bytesLoaded, info.bytesTotal);
      });
      info.addEventListener(IOErrorEvent.IO_ERROR, function(event:IOErrorEvent):void {
        trace(label, "ioError", event.errorID, event.text);
      });
    }

    private static function attempt(label:String, body:Function):void {
      try {
        body();
        trace(label, "no error");
      } catch (error:Error) {
        trace(label, error is IOError ? "IOError" : error is ArgumentError ? "ArgumentError" : "Error", error.errorID,
              error.message);
      }
    }

    private function loadSynchronous():void {
      var loader:Loader = new Loader();
      reportEvents("sync", loader);
      var promise:TestPromise = new TestPromise(false, new LoggedStream("sync", paddedImage(450000)));
      loader.loadFilePromise(promise);
      trace("sync loadFilePromise returned, listeners", promise.listening());
      attempt("sync close after loading", function():void { loader.close(); });
    }

    private function loadWithoutStream():void {
      var loader:Loader = new Loader();
      reportEvents("no stream", loader);
      loader.loadFilePromise(new TestPromise(true, null));
      attempt("null promise", function():void { new Loader().loadFilePromise(null); });
    }

    // The stream has nothing until the promise says that data came.
    private function startAsynchronous():void {
      asyncLoader = new Loader();
      reportEvents("async", asyncLoader);
      asyncPromise = new TestPromise(true, new LoggedStream("async", new ByteArray()));
      asyncLoader.loadFilePromise(asyncPromise);
      trace("async loadFilePromise returned, listeners", asyncPromise.listening());
    }

    private function onFrame(event:Event):void {
      frames++;
      var stream:LoggedStream = asyncPromise.stream;
      if (frames == 1) {
        var image:ByteArray = paddedImage(230000);
        stream.append(image, 0, 150000);
        asyncPromise.dispatchEvent(new ProgressEvent(ProgressEvent.PROGRESS));
      } else if (frames == 2) {
        stream.append(paddedImage(230000), 150000, 80000);
        asyncPromise.dispatchEvent(new ProgressEvent(ProgressEvent.SOCKET_DATA));
        asyncPromise.dispatchEvent(new Event(Event.COMPLETE));
        trace("async completed, listeners", asyncPromise.listening());
        attempt("async close when done", function():void { asyncLoader.close(); });
      } else if (frames == 3) {
        loadWithParameters();
      }
    }

    private function loadWithParameters():void {
      var loader:Loader = new Loader();
      var given:Object = {greeting: "hello", count: "3"};
      var context:LoaderContext = new LoaderContext();
      context.parameters = given;
      loader.contentLoaderInfo.addEventListener(Event.INIT, function(event:Event):void {
        var info:LoaderInfo = loader.contentLoaderInfo;
        var first:Object = info.parameters, second:Object = info.parameters;
        first.greeting = "changed";
        var keys:Array = [];
        for (var key:String in second) keys.push(key + "=" + second[key]);
        keys.sort();
        trace("parameters read twice: distinct", first != second, "second", keys.join(" "),
              "third", info.parameters.greeting);
      });
      loader.loadBytes(new PromiseImageBytes(), context);
      trace("the caller's context holds a copy", context.parameters != given, context.parameters.greeting);
    }
  }
}

package {
  import lumio.utils.ByteArray;

  public class PromiseImageBytes extends ByteArray {}
}

package {
  import lumio.utils.ByteArray;

  // A stream that reports each read: how many bytes, at which offset, and how long the buffer was.
  public class LoggedStream extends ByteArray {
    private var label:String;

    public function LoggedStream(label:String, content:ByteArray) {
      this.label = label;
      writeBytes(content);
      position = 0;
    }

    // Adds length bytes of source after what is there, keeping the read position.
    public function append(source:ByteArray, offset:uint, length:uint):void {
      var at:uint = position;
      position = this.length;
      writeBytes(source, offset, length);
      position = at;
    }

    override public function readBytes(bytes:ByteArray, offset:uint = 0, length:uint = 0):void {
      trace(label, "read", length, "at offset", offset, "into a buffer of", bytes.length);
      super.readBytes(bytes, offset, length);
    }
  }
}

package {
  import lumio.desktop.IFilePromise;
  import lumio.events.ErrorEvent;
  import lumio.events.Event;
  import lumio.events.EventDispatcher;
  import lumio.events.IOErrorEvent;
  import lumio.events.ProgressEvent;
  import lumio.utils.IDataInput;

  // A promise of the given stream (none when null), synchronous or not.
  public class TestPromise extends EventDispatcher implements IFilePromise {
    public var stream:LoggedStream;
    private var async:Boolean;

    public function TestPromise(async:Boolean, stream:LoggedStream) {
      this.async = async;
      this.stream = stream;
    }

    public function get isAsync():Boolean { return async; }
    public function get relativePath():String { return "promised.png"; }
    public function open():IDataInput { return stream; }
    public function close():void { trace("promise closed"); }
    public function reportError(e:ErrorEvent):void {}

    // Which of the loader's listeners are on the promise.
    public function listening():String {
      var types:Array = [Event.COMPLETE, ProgressEvent.PROGRESS, ProgressEvent.SOCKET_DATA, Event.CLOSE,
                         IOErrorEvent.IO_ERROR];
      return types.filter(function(type:String, ...rest):Boolean { return hasEventListener(type); }).join(",") || "none";
    }
  }
}
