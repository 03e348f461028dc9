// The road of a save slot: written under the application storage directory in little-endian order,
// closed, reopened and read back at once; then read again through an asynchronous open, whose bytes
// arrive later with "progress" and "complete", and whose close ends with "close". A failed asynchronous
// open is an "ioError" event, never a throw. Bytes written and not yet closed reach the file when the
// player next delivers its messages. The asynchronous steps run one after the other, each started by
// the previous one's last event, so that their reports come in one order.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;
  import lumio.events.ProgressEvent;
  import lumio.filesystem.File;
  import lumio.filesystem.FileMode;
  import lumio.filesystem.FileStream;

  public class save_slot extends Sprite {
    public function save_slot() {
      var slot:File = File.applicationStorageDirectory.resolvePath("slot1.sav");
      var out:FileStream = new FileStream();
      out.endian = "littleEndian";
      out.open(slot, FileMode.WRITE);
      out.writeInt(3);
      out.writeUTF("Harbour");
      out.writeObject({coins: 42, inventory: ["rope", "lamp"]});
      out.close();
      trace("written", slot.size, "bytes at", slot.url);

      var back:FileStream = new FileStream();
      back.endian = "littleEndian";
      back.open(slot, FileMode.READ);
      var chapter:int = back.readInt();
      var place:String = back.readUTF();
      var state:Object = back.readObject();
      trace("read back", chapter, place, state.coins, state.inventory.join("+"), "left", back.bytesAvailable);
      back.close();

      var later:FileStream = new FileStream();
      later.endian = "littleEndian";
      var loaded:Number = -1;
      later.addEventListener(ProgressEvent.PROGRESS, function(e:ProgressEvent):void {
        // The same figure may come again with the completion.
        if (e.bytesLoaded != loaded) trace("progress", e.bytesLoaded, e.bytesTotal);
        loaded = e.bytesLoaded;
      });
      later.addEventListener(Event.COMPLETE, function(e:Event):void {
        trace("complete", later.bytesAvailable, later.readInt(), later.readUTF());
        later.close();
        trace("closed, close event pending");
      });
      later.addEventListener(Event.CLOSE, function(e:Event):void {
        trace("close");
        appendAsync(slot);
      });
      later.openAsync(slot, FileMode.READ);
      trace("opened asynchronously");
    }

    private function openMissing():void {
      var missing:FileStream = new FileStream();
      missing.addEventListener(IOErrorEvent.IO_ERROR, function(e:IOErrorEvent):void {
        trace("missing", e.type, e.errorID, e.text);
        writeUnclosed();
      });
      missing.openAsync(File.applicationStorageDirectory.resolvePath("none.sav"), FileMode.READ);
      trace("missing open returned");
    }

    private var unclosed:FileStream;
    private var note:File;

    private function writeUnclosed():void {
      note = File.applicationStorageDirectory.resolvePath("note.txt");
      unclosed = new FileStream();
      unclosed.open(note, FileMode.WRITE);
      unclosed.writeUTFBytes("kept open");
      trace("unclosed size now", note.size);
      addEventListener(Event.ENTER_FRAME, checkUnclosed);
    }

    private function checkUnclosed(event:Event):void {
      removeEventListener(Event.ENTER_FRAME, checkUnclosed);
      trace("next frame, unclosed size", note.size);
      unclosed.close();
    }

    // Writes of an asynchronous stream reach the file; its close ends with "close".
    private function appendAsync(slot:File):void {
      var before:Number = slot.size;
      var appender:FileStream = new FileStream();
      appender.addEventListener(Event.CLOSE, function(e:Event):void {
        trace("appended", slot.size - before);
        openMissing();
      });
      appender.openAsync(slot, FileMode.APPEND);
      appender.writeUTFBytes("end");
      appender.close();
    }
  }
}
