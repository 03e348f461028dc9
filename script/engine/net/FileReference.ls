// A reference to one file of the local file system: its name, extension and size. lumio.filesystem::File
// builds on it; the dialogs, loads and uploads of references made
// by scripts are not available on this platform.
package lumio.net {
  import lumio.events.EventDispatcher;

  public class FileReference extends EventDispatcher {
    public function FileReference() {
      super();
    }

    // The last component of the file's path; File gives it.
    public function get name():String { return null; }

    // The text after the last "." of the name, or null without one.
    public function get extension():String {
      var fileName:String = name;
      if (fileName == null) return null;
      var dot:int = fileName.lastIndexOf(".");
      return dot >= 0 ? fileName.substring(dot + 1) : null;
    }

    // The file's size in bytes; File gives it.
    public function get size():Number { return 0; }

    public function cancel():void {}
  }
}
