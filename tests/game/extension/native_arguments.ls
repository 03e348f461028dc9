// Every function of the game-services extension called through its context with arguments of every
// kind, too few and too many: none may crash, a wrong kind gives no result, and the cloud keeps only
// what a string key and value stored.
package {
  import lumio.display.BitmapData;
  import lumio.display.Sprite;
  import lumio.events.StatusEvent;
  import lumio.external.ExtensionContext;
  import lumio.utils.ByteArray;

  import net.fernmossdesign.NNEFernmossIOS.GameCenter;

  import testsupport.attempt;

  public class native_arguments extends Sprite {
    private static const FUNCTIONS:Array = ["GC_isSupported", "GC_authenticateLocalPlayer", "GC_getLocalPlayer",
        "GC_reportAchievement", "GC_getAchievements", "GC_getStoredAchievements", "KW_isCloudSupported",
        "KW_iCloudStore", "KW_iCloudGetValue", "KW_iCloudSync"];

    private static function kind(value:*):String {
      if (value === undefined) return "undefined";
      if (value === null) return "null";
      return typeof value + " " + value;
    }

    public function native_arguments() {
      var bytes:ByteArray = new ByteArray();
      bytes.writeUTFBytes("level");
      var kinds:Array = [null, undefined, 0, -1.5, NaN, true, "", "level", "ž\u0000x", {id: "level"}, ["level"],
                         Vector.<String>(["level"]), bytes, new BitmapData(1, 1), function():void {}, new Sprite()];
      var names:Array = ["null", "undefined", "0", "-1.5", "NaN", "true", "empty", "level", "nul", "object", "array",
                         "vector", "bytes", "bitmap", "function", "sprite"];
      var context:ExtensionContext = ExtensionContext.createExtensionContext(GameCenter.EXTENSION_ID, GameCenter.CONTEXT_TYPE);
      var statuses:Object = {};
      context.addEventListener(StatusEvent.STATUS, function(event:StatusEvent):void {
        statuses[event.level] = int(statuses[event.level]) + 1;
      });
      trace("store a value:", kind(context.call("KW_iCloudStore", "level", "a:1")));
      for each (var name:String in FUNCTIONS) {
        var results:Object = {};
        for (var i:int = 0; i < kinds.length; ++i) {
          var value:* = kinds[i];
          var result:* = context.call(name, value, value, value);
          var shown:String = kind(result);
          results[shown] = (results[shown] ? results[shown] + " " : "") + names[i];
        }
        var lines:Array = [];
        for (var key:String in results) lines.push(key + " <- " + results[key]);
        trace(name + ":", lines.sort().join("; "));
        attempt("  none", function():* { return kind(context.call(name)); });
        attempt("  four", function():* { return kind(context.call(name, "level", "b:2", true, 4)); });
      }
      trace("read back:", kind(context.call("KW_iCloudGetValue", "level")), kind(context.call("KW_iCloudGetValue", "ž")));
      var frames:int = 0;
      addEventListener("enterFrame", function(event:*):void {
        if (++frames != 5) return;
        var counted:Array = [];
        for (var level:String in statuses) counted.push(level + " " + statuses[level]);
        trace("statuses:", counted.sort().join(", "));
      });
    }
  }
}
