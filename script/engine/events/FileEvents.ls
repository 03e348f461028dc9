// Files and processes: a listing or selection of files, a storage volume coming or going, and a
// child process ending. File and volume values are typed Object until the file system classes
// exist.
package lumio.events {
  // Clones and prints as a plain Event: its files are not carried.
  public class FileListEvent extends Event {
    public static const DIRECTORY_LISTING:String = "directoryListing";
    public static const SELECT_MULTIPLE:String = "selectMultiple";

    public var files:Array;

    public function FileListEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                  files:Array = null) {
      super(type, bubbles, cancelable);
      this.files = files;
    }
  }

  public class StorageVolumeChangeEvent extends Event {
    public static const STORAGE_VOLUME_MOUNT:String = "storageVolumeMount";
    public static const STORAGE_VOLUME_UNMOUNT:String = "storageVolumeUnmount";

    private var _rootDirectory:Object = null;
    private var _volume:Object = null;

    public function StorageVolumeChangeEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                             rootDirectory:Object = null, storageVolume:Object = null) {
      super(type, bubbles, cancelable);
      _rootDirectory = rootDirectory;
      _volume = storageVolume;
    }

    public function get rootDirectory():Object { return _rootDirectory; }
    public function get storageVolume():Object { return _volume; }

    override public function clone():Event {
      return new StorageVolumeChangeEvent(type, bubbles, cancelable, _rootDirectory, _volume);
    }

    override public function toString():String {
      return formatToString("StorageVolumeChangeEvent", "type", "bubbles", "cancelable", "rootDirectory",
                            "storageVolume");
    }
  }

  public class NativeProcessExitEvent extends Event {
    public static const EXIT:String = "exit";

    private var _exitCode:Number;

    public function NativeProcessExitEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                           exitCode:Number = NaN) {
      super(type, bubbles, cancelable);
      this.exitCode = exitCode;
    }

    public function get exitCode():Number { return _exitCode; }
    public function set exitCode(value:Number):void { _exitCode = value; }

    override public function clone():Event {
      return new NativeProcessExitEvent(type, bubbles, cancelable, exitCode);
    }

    override public function toString():String {
      return formatToString("NativeProcessExitEvent", "type", "bubbles", "cancelable", "exitCode");
    }
  }
}
