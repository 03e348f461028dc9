// Function closures made in a constructor write and read the constructor's locals of each kind,
// and reach the instance and the class's statics through the scopes they capture.
class Recorder {
  public static var made:int = 0;
  public var label:String = "rec";
  public var calls:Array = [];

  public function Recorder() {
    var seen:Boolean = false;
    var count:int = 0;
    var total:Number = 0.5;
    var last:Object = null;
    var note:Function = function(value:Object):void {
      seen = true;
      count++;
      total += count;
      last = value;
      made++;
      calls.push(label + count);
    };
    note("a");
    note(2);
    trace(seen, count, total, last, made, calls);
  }
}
new Recorder();
new Recorder();
