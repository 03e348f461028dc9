// Fetching, launching and upgrading an add-on product, none of which this runtime does: the queries
// answer fixed values and the actions do nothing. What is real is the check of the names a download
// is given and the path it builds from them.
package qorvane.utils {
  import lumio.events.EventDispatcher;

  public final class ProductManager extends EventDispatcher {
    // The characters a folder or file name may hold.
    private static const kNameCharacters:String = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890-_";

    public function ProductManager(name:String = null, flag:Boolean = false) {
      super();
      ctor(name, flag);
    }

    // The name is not kept; nothing reads the flag.
    private function ctor(name:String, flag:Boolean):void {}

    // Every player of this runtime allows the product manager.
    public static function get isAllowed():Boolean { return true; }
    public function get running():Boolean { return false; }
    public function get installed():Boolean { return false; }
    public function get installedVersion():String { return null; }
    public function launch(args:String = null):Boolean { return false; }
    public function doSelfUpgrade(os:String):Boolean { return false; }

    // The path is the checked folder names, each followed by "/", then the checked file name; null
    // without a file name. The label is not checked.
    public function download(label:String = null, fileName:String = null, folders:Array = null):Boolean {
      var path:String = null;
      if (fileName != null) {
        path = new String();
        if (folders != null) {
          var count:uint = folders.length;
          for (var index:uint = 0; index < count; ++index) {
            var folder:* = folders[index];
            path += validate(folder == null ? null : String(folder)) + "/";
          }
        }
        path += validate(fileName);
      }
      return doDownload(label, path);
    }

    private function doDownload(label:String, path:String):Boolean { return false; }

    // TypeError 1009 for null; an ArgumentError with no message and id 0 for a character outside
    // the allowed ones.
    private function validate(text:String):String {
      var length:int = text.length;
      for (var index:int = 0; index < length; ++index) {
        if (kNameCharacters.indexOf(text.charAt(index), 0) < 0) throw new ArgumentError("", 0);
      }
      return text;
    }
  }
}
