// The modes a FileStream opens a file in, and the storage volume classes, which have nothing behind
// them on this platform.
package lumio.filesystem {
  import lumio.events.EventDispatcher;

  public final class FileMode {
    public static const READ:String = "read";
    public static const WRITE:String = "write";
    public static const UPDATE:String = "update";
    public static const APPEND:String = "append";
  }

  public class StorageVolumeInfo extends EventDispatcher {
    public function StorageVolumeInfo() {
      super();
    }

    public static function get isSupported():Boolean { return false; }
    public static function get storageVolumeInfo():StorageVolumeInfo { return null; }
    public function getStorageVolumes():Vector.<Object> { return null; }
  }
}
