// Asynchronous FileStreams, one step after another (each started by the previous step's last event, so
// that the reports come in one order): read-ahead in steps of readAhead bytes with "progress" and
// "complete"; queued writes drained with "outputProgress" and then "close"; a failing write as "ioError"
// 2038 with no "close", after which the stream is gone; a stream replaced by another open still writes
// its queue and tells the FileStream nothing; an unreferenced stream still hears its "close"; and a
// stream left open with bytes queued when the player shuts down.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;
  import lumio.events.OutputProgressEvent;
  import lumio.events.ProgressEvent;
  import lumio.filesystem.File;
  import lumio.filesystem.FileMode;
  import lumio.filesystem.FileStream;
  import lumio.system.System;
  import lumio.utils.ByteArray;

  public class async_streams extends Sprite {
    private var dir:File = File.applicationStorageDirectory.resolvePath("async");

    public function async_streams() {
      var ahead:File = dir.resolvePath("ahead.bin");
      var sync:FileStream = new FileStream();
      sync.open(ahead, FileMode.WRITE);
      sync.writeBytes(pattern(20000));
      sync.close();

      var reader:FileStream = new FileStream();
      reader.readAhead = 4096;
      var got:ByteArray = new ByteArray();
      reader.addEventListener(ProgressEvent.PROGRESS, function(e:ProgressEvent):void {
        trace("progress", e.bytesLoaded, e.bytesTotal, "available", reader.bytesAvailable);
        reader.readBytes(got, got.length, reader.bytesAvailable);
      });
      reader.addEventListener(Event.COMPLETE, function(e:Event):void {
        trace("complete", got.length, "same bytes", same(got, pattern(20000)));
        reader.close();
      });
      reader.addEventListener(Event.CLOSE, function(e:Event):void {
        trace("close after reading");
        writeQueued();
      });
      reader.openAsync(ahead, FileMode.READ);
    }

    private function writeQueued():void {
      var target:File = dir.resolvePath("queued.bin");
      var writer:FileStream = new FileStream();
      var lastPending:Number = Infinity;
      var falling:Boolean = true;
      writer.addEventListener(OutputProgressEvent.OUTPUT_PROGRESS, function(e:OutputProgressEvent):void {
        falling = falling && e.bytesPending <= lastPending && e.bytesTotal == 200000;
        lastPending = e.bytesPending;
        if (e.bytesPending == 0) trace("outputProgress drained", e.bytesTotal, "falling", falling);
      });
      writer.addEventListener(Event.CLOSE, function(e:Event):void {
        trace("close after writing", target.size, "same bytes", same(content(target), pattern(200000)));
        failWrite();
      });
      writer.openAsync(target, FileMode.WRITE);
      var bytes:ByteArray = pattern(200000);
      writer.writeBytes(bytes, 0, 100000);
      writer.writeBytes(bytes, 100000, 100000);
      trace("queued, pending on the stream");
      writer.close();
    }

    // A device that refuses every write.
    private function failWrite():void {
      var full:FileStream = new FileStream();
      full.addEventListener(IOErrorEvent.IO_ERROR, function(e:IOErrorEvent):void {
        trace("ioError", e.errorID);
        attempt("write after ioError", function():void { full.writeByte(1); });
        full.close();
        replaceStream();
      });
      full.addEventListener(Event.CLOSE, function(e:Event):void { trace("unexpected close after a failure"); });
      full.openAsync(new File("/dev/full"), FileMode.UPDATE);
      full.writeUTFBytes("never stored");
    }

    private function replaceStream():void {
      var replaced:File = dir.resolvePath("replaced.bin");
      var stream:FileStream = new FileStream();
      stream.addEventListener(OutputProgressEvent.OUTPUT_PROGRESS, function(e:OutputProgressEvent):void {
        trace("unexpected outputProgress of a replaced stream");
      });
      stream.addEventListener(Event.COMPLETE, function(e:Event):void {
        trace("replacement complete", stream.bytesAvailable);
        stream.close();
        addEventListener(Event.ENTER_FRAME, checkReplaced);
      });
      stream.openAsync(replaced, FileMode.WRITE);
      stream.writeBytes(pattern(50000));
      stream.openAsync(dir.resolvePath("ahead.bin"), FileMode.READ);
    }

    private var framesSeen:int = 0;

    // On the second frame: the host has waited for the file work of the frames before it at least once.
    private function checkReplaced(event:Event):void {
      if (++framesSeen < 2) return;
      removeEventListener(Event.ENTER_FRAME, checkReplaced);
      var replaced:File = dir.resolvePath("replaced.bin");
      trace("replaced stream wrote", replaced.size, "same bytes", same(content(replaced), pattern(50000)));
      writeUnreferenced();
    }

    // Nothing but the stream's own listeners refers to the FileStream, while its worker writes a queue
    // long enough to last over frames that collect garbage.
    private function writeUnreferenced():void {
      var target:File = dir.resolvePath("unreferenced.bin");
      (function():void {
        var stream:FileStream = new FileStream();
        stream.addEventListener(OutputProgressEvent.OUTPUT_PROGRESS, function(e:OutputProgressEvent):void {});
        stream.addEventListener(Event.CLOSE, function(e:Event):void {
          removeEventListener(Event.ENTER_FRAME, collect);
          trace("unreferenced stream closed", target.size);
          addEventListener(Event.ENTER_FRAME, writeUntilShutdown);
        });
        stream.openAsync(target, FileMode.WRITE);
        stream.writeBytes(pattern(1048576));
        stream.close();
      })();
      addEventListener(Event.ENTER_FRAME, collect);
    }

    private function collect(event:Event):void {
      System.gc();
    }

    private var leftOpen:FileStream;

    // Bytes are queued on every frame until the player shuts down with the stream open.
    private function writeUntilShutdown(event:Event):void {
      if (leftOpen == null) {
        leftOpen = new FileStream();
        leftOpen.openAsync(dir.resolvePath("left-open.bin"), FileMode.WRITE);
        trace("left open");
      }
      leftOpen.writeBytes(pattern(65536));
    }

    private static function pattern(count:int):ByteArray {
      var bytes:ByteArray = new ByteArray();
      for (var i:int = 0; i < count; i++) bytes.writeByte((i * 7) % 251);
      return bytes;
    }

    private static function same(a:ByteArray, b:ByteArray):Boolean {
      if (a.length != b.length) return false;
      for (var i:int = 0; i < a.length; i++) {
        if (a[i] != b[i]) return false;
      }
      return true;
    }

    private static function content(file:File):ByteArray {
      var bytes:ByteArray = new ByteArray();
      var stream:FileStream = new FileStream();
      stream.open(file, FileMode.READ);
      stream.readBytes(bytes);
      stream.close();
      return bytes;
    }

    private static function attempt(label:String, work:Function):void {
      try {
        work();
        trace(label, "-> no error");
      } catch (error:Error) {
        trace(label, "->", error.errorID);
      }
    }
  }
}
