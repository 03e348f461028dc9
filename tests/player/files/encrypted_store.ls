// The encrypted local store: items kept and read back at position 0, replaced, removed, emptied by
// reset; the argument errors; strongly bound items, which need an application digest this host lacks;
// a damaged store file, which reads and writes as a database access error until reset removes it.
package {
  import lumio.data.EncryptedLocalStore;
  import lumio.display.MovieClip;
  import lumio.filesystem.File;
  import lumio.filesystem.FileMode;
  import lumio.filesystem.FileStream;
  import lumio.utils.ByteArray;
  import lumio.utils.getQualifiedClassName;

  public class encrypted_store extends MovieClip {
    public function encrypted_store() {
      trace("supported", EncryptedLocalStore.isSupported);
      EncryptedLocalStore.reset();
      EncryptedLocalStore.setItem("password", bytesOf("first"));
      EncryptedLocalStore.setItem("password", bytesOf("s3cret \u00e9"));
      EncryptedLocalStore.setItem("other", bytesOf("two"));
      var back:ByteArray = EncryptedLocalStore.getItem("password");
      trace("get", back.position, back.length, back.readUTFBytes(back.length));
      trace("never set", EncryptedLocalStore.getItem("missing"));
      EncryptedLocalStore.setItem("empty", new ByteArray());
      trace("empty item", EncryptedLocalStore.getItem("empty"));
      EncryptedLocalStore.removeItem("password");
      EncryptedLocalStore.removeItem("missing");
      trace("removed", EncryptedLocalStore.getItem("password"), "kept", text(EncryptedLocalStore.getItem("other")));
      EncryptedLocalStore.reset();
      trace("after reset", EncryptedLocalStore.getItem("other"));

      attempt("set null name", function():void { EncryptedLocalStore.setItem(null, bytesOf("x")); });
      attempt("set empty name", function():void { EncryptedLocalStore.setItem("", bytesOf("x")); });
      attempt("set null data", function():void { EncryptedLocalStore.setItem("k", null); });
      attempt("get null name", function():void { EncryptedLocalStore.getItem(null); });
      attempt("remove empty name", function():void { EncryptedLocalStore.removeItem(""); });
      attempt("strongly bound", function():void { EncryptedLocalStore.setItem("k", bytesOf("x"), true); });
      trace("strongly bound stored", EncryptedLocalStore.getItem("k"));
      trace("codes", EncryptedLocalStore.ENCRYPTEDLOCALSTORE_DATABASE_ACCESS_ERROR,
            EncryptedLocalStore.ENCRYPTEDLOCALSTORE_NOT_SUPPORTED_ERROR, EncryptedLocalStore.ENCRYPTEDLOCALSTORE_VERSION_MISMATCH);

      EncryptedLocalStore.setItem("kept", bytesOf("safe"));
      // The store's folder is the storage directory's sibling "ELS".
      var storage:String = File.applicationStorageDirectory.nativePath;
      var store:File = new File(storage.substr(0, storage.lastIndexOf("/")) + "/ELS/PrivateEncryptedData");
      trace("store file", store.exists, "holds the value", fileText(store).indexOf("safe") >= 0);
      var damage:FileStream = new FileStream();
      damage.open(store, FileMode.UPDATE);
      // Byte 20 lies in the authentication tag, which is random: flip it rather than write a constant
      // the tag may already hold.
      damage.position = 20;
      var held:int = damage.readUnsignedByte();
      damage.position = 20;
      damage.writeByte(held ^ 0xff);
      damage.close();
      attempt("get damaged", function():void { EncryptedLocalStore.getItem("kept"); });
      attempt("set damaged", function():void { EncryptedLocalStore.setItem("new", bytesOf("x")); });
      EncryptedLocalStore.reset();
      EncryptedLocalStore.setItem("kept", bytesOf("again"));
      trace("after damage and reset", text(EncryptedLocalStore.getItem("kept")));
    }

    private static function bytesOf(value:String):ByteArray {
      var bytes:ByteArray = new ByteArray();
      bytes.writeUTFBytes(value);
      return bytes;
    }

    private static function fileText(file:File):String {
      var stream:FileStream = new FileStream();
      stream.open(file, FileMode.READ);
      var content:String = stream.readMultiByte(stream.bytesAvailable, "iso-8859-1");
      stream.close();
      return content;
    }

    private static function text(bytes:ByteArray):String {
      return bytes == null ? "null" : bytes.readUTFBytes(bytes.length);
    }

    private static function attempt(what:String, work:Function):void {
      try {
        work();
        trace(what, "done");
      } catch (e:Error) {
        trace(what, getQualifiedClassName(e), e.errorID, e.message);
      }
    }
  }
}
