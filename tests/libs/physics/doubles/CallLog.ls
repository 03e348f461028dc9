// A vector drawer that logs the drawLine and drawCurve calls made of it (by a caller or by its own
// spring), with their points as given, before drawing them.
package doubles {
  import vodi.geom.Vec2;
  import vodi.util.ShapeDebug;

  public class CallLog extends ShapeDebug {
    public var lines:Array = [];

    public function CallLog(width:int, height:int) {
      super(width, height);
    }

    private static function point(v:Vec2):String {
      return "(" + v.x + ", " + v.y + ")";
    }

    public function take():String {
      var text:String = lines.join("\n");
      lines = [];
      return text;
    }

    override public function drawLine(start:Vec2, end:Vec2, colour:int):void {
      lines.push("line " + point(start) + " " + point(end));
      super.drawLine(start, end, colour);
    }

    override public function drawCurve(start:Vec2, control:Vec2, end:Vec2, colour:int):void {
      lines.push("curve " + point(start) + " " + point(control) + " " + point(end));
      super.drawCurve(start, control, end, colour);
    }
  }
}
