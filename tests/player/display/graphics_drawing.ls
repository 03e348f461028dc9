// Drawings made through Graphics, read back through the bounds and sizes of their shapes and
// sprites: each shape kind, strokes and their joints, clearing and copying, nesting, and the
// errors of bad arguments.
package {
  import lumio.display.Graphics;
  import lumio.display.MovieClip;
  import lumio.display.Shape;
  import lumio.display.Sprite;
  import lumio.geom.Matrix;
  import lumio.geom.Rectangle;

  public class graphics_drawing extends MovieClip {
    public function graphics_drawing() {
      addFrameScript(0, firstFrame);
    }

    private static function errorText(e:Error):String {
      return String(e).split(": ")[0] + " " + e.errorID + " " + e.message;
    }

    private static function rect(r:Rectangle):String {
      return "(" + r.x + ", " + r.y + ", " + r.width + ", " + r.height + ")";
    }

    // Runs draw on a new shape's Graphics and prints the shape's bounds in its own space.
    private static function drawn(draw:Function):String {
      var shape:Shape = new Shape();
      draw(shape.graphics);
      return rect(shape.getBounds(shape)) + " " + shape.width + " x " + shape.height;
    }

    private static function table(title:String, rows:Array):void {
      trace("-- " + title);
      for each (var row:Array in rows) {
        try {
          trace(row[0] + ": " + row[1]());
        } catch (e:Error) {
          trace(row[0] + ": " + errorText(e));
        }
      }
    }

    private function firstFrame():void {
      table("shapes", [
        ["nothing drawn", function():* { return drawn(function(g:Graphics):void {}); }],
        ["rectangle", function():* { return drawn(function(g:Graphics):void {
          g.beginFill(0xFF0000); g.drawRect(10, 20, 30, 40); g.endFill(); }); }],
        ["negative size rectangle", function():* { return drawn(function(g:Graphics):void {
          g.beginFill(0xFF0000); g.drawRect(10, 10, -20, -5); }); }],
        ["circle", function():* { return drawn(function(g:Graphics):void { g.drawCircle(50, 50, 25); }); }],
        ["ellipse", function():* { return drawn(function(g:Graphics):void { g.drawEllipse(0, 0, 100, 40); }); }],
        ["round rectangle", function():* { return drawn(function(g:Graphics):void {
          g.drawRoundRect(5, 5, 50, 30, 10); }); }],
        ["lines", function():* { return drawn(function(g:Graphics):void {
          g.moveTo(-10, 5); g.lineTo(30, -15); g.lineTo(12, 44); }); }],
        ["quadratic reaches half its control", function():* { return drawn(function(g:Graphics):void {
          g.moveTo(0, 0); g.curveTo(50, 100, 100, 0); }); }],
        ["cubic reaches three quarters", function():* { return drawn(function(g:Graphics):void {
          g.moveTo(0, 0); g.cubicCurveTo(0, 100, 100, 100, 100, 0); }); }],
        ["NaN coordinate counts as 0", function():* { return drawn(function(g:Graphics):void {
          g.moveTo(NaN, 10); g.lineTo(20, NaN); }); }],
        ["drawPath", function():* { return drawn(function(g:Graphics):void {
          g.drawPath(Vector.<int>([1, 2, 2]), Vector.<Number>([0, 0, 30, 0, 30, 60])); }); }],
        ["drawTriangles", function():* { return drawn(function(g:Graphics):void {
          g.drawTriangles(Vector.<Number>([0, 0, 40, 0, 0, 20])); }); }],
        ["gradient fill", function():* { return drawn(function(g:Graphics):void {
          var m:Matrix = new Matrix(); m.createGradientBox(20, 20);
          g.beginGradientFill("linear", [0xFF0000, 0x0000FF], [1, 1], [0, 255], m);
          g.drawRect(0, 0, 20, 20); }); }],
        ["moves alone draw nothing", function():* { return drawn(function(g:Graphics):void {
          g.moveTo(10, 10); g.moveTo(90, 90); }); }]
      ]);

      table("strokes", [
        ["4 pixel line", function():* { return drawn(function(g:Graphics):void {
          g.lineStyle(4); g.drawRect(0, 0, 10, 10); }); }],
        ["3 pixel line", function():* { return drawn(function(g:Graphics):void {
          g.lineStyle(3); g.moveTo(0, 0); g.lineTo(10, 0); }); }],
        ["thickness rounds to even", function():* { return drawn(function(g:Graphics):void {
          g.lineStyle(2.5); g.moveTo(0, 0); g.lineTo(10, 0); }); }],
        ["thickness above 255 clamps", function():* { return drawn(function(g:Graphics):void {
          g.lineStyle(1000); g.moveTo(0, 0); g.lineTo(10, 0); }); }],
        ["no thickness, no stroke", function():* { return drawn(function(g:Graphics):void {
          g.lineStyle(); g.drawRect(0, 0, 10, 10); }); }],
        ["round joints at a sharp corner", function():* { return drawn(function(g:Graphics):void {
          g.lineStyle(4); g.moveTo(0, 0); g.lineTo(40, 5); g.lineTo(0, 10); }); }],
        ["miter joints at a sharp corner reach out", function():* { return drawn(function(g:Graphics):void {
          g.lineStyle(4, 0, 1, false, "normal", null, "miter", 3); g.moveTo(0, 0); g.lineTo(40, 5); g.lineTo(0, 10); }); }],
        ["miter limit 1 cuts the corner", function():* { return drawn(function(g:Graphics):void {
          g.lineStyle(4, 0, 1, false, "normal", null, "miter", 1); g.moveTo(0, 0); g.lineTo(40, 5); g.lineTo(0, 10); }); }],
        ["line style ends with the next", function():* { return drawn(function(g:Graphics):void {
          g.lineStyle(10); g.moveTo(0, 0); g.lineStyle(); g.lineTo(10, 0); }); }]
      ]);

      table("lifetime", [
        ["same Graphics on every read", function():* { var s:Sprite = new Sprite(); return s.graphics == s.graphics; }],
        ["clear empties", function():* { return drawn(function(g:Graphics):void {
          g.drawRect(0, 0, 10, 10); g.clear(); }); }],
        ["clear then draw", function():* { return drawn(function(g:Graphics):void {
          g.drawRect(0, 0, 10, 10); g.clear(); g.drawRect(50, 50, 5, 5); }); }],
        ["copyFrom replaces", function():* {
          var source:Shape = new Shape();
          source.graphics.lineStyle(2);
          source.graphics.drawCircle(0, 0, 10);
          return drawn(function(g:Graphics):void { g.drawRect(100, 100, 1, 1); g.copyFrom(source.graphics); }); }],
        ["copy keeps drawing after the source clears", function():* {
          var source:Shape = new Shape();
          source.graphics.drawRect(0, 0, 8, 8);
          var target:Shape = new Shape();
          target.graphics.copyFrom(source.graphics);
          source.graphics.clear();
          return rect(target.getBounds(target)) + " / " + rect(source.getBounds(source)); }],
        ["copy from itself", function():* { return drawn(function(g:Graphics):void {
          g.drawRect(0, 0, 3, 3); g.copyFrom(g); g.lineTo(9, 9); }); }]
      ]);

      var doc:graphics_drawing = this;
      table("nesting", [
        ["sprite drawing and a child shape", function():* {
          var s:Sprite = new Sprite();
          s.graphics.drawRect(0, 0, 5, 5);
          var child:Shape = new Shape();
          child.graphics.drawRect(0, 0, 10, 10);
          child.x = 100; child.y = 50;
          s.addChild(child);
          return rect(s.getBounds(s)); }],
        ["scaled sprite in the document", function():* {
          var s:Sprite = new Sprite();
          s.graphics.drawRect(-5, -5, 10, 10);
          s.scaleX = 3; s.x = 20; s.y = 30;
          doc.addChild(s);
          var r:String = rect(s.getBounds(doc)) + " " + s.width + " x " + s.height;
          doc.removeChild(s);
          return r; }],
        ["drawing after adding grows the parent", function():* {
          var s:Sprite = new Sprite();
          var child:Shape = new Shape();
          s.addChild(child);
          var before:String = rect(s.getBounds(s));
          child.graphics.drawRect(1, 2, 3, 4);
          return before + " -> " + rect(s.getBounds(s)); }]
      ]);

      table("errors", [
        ["new Graphics", function():* { return new Graphics(); }],
        ["drawRect NaN width", function():* { return drawn(function(g:Graphics):void { g.drawRect(0, 0, NaN, 5); }); }],
        ["drawRect NaN height", function():* { return drawn(function(g:Graphics):void { g.drawRect(0, 0, 5, NaN); }); }],
        ["drawRoundRect NaN ellipse", function():* { return drawn(function(g:Graphics):void {
          g.drawRoundRect(0, 0, 5, 5, NaN); }); }],
        ["drawCircle NaN radius", function():* { return drawn(function(g:Graphics):void { g.drawCircle(0, 0, NaN); }); }],
        ["gradient without type", function():* { return drawn(function(g:Graphics):void {
          g.beginGradientFill(null, [0], [1], [0]); }); }],
        ["gradient without colours", function():* { return drawn(function(g:Graphics):void {
          g.beginGradientFill("linear", null, [1], [0]); }); }],
        ["gradient of an unknown type", function():* { return drawn(function(g:Graphics):void {
          g.beginGradientFill("conic", [0], [1], [0]); }); }],
        ["drawPath odd coordinates", function():* { return drawn(function(g:Graphics):void {
          g.drawPath(Vector.<int>([1, 2]), Vector.<Number>([0, 0, 1])); }); }],
        ["drawPath unknown winding", function():* { return drawn(function(g:Graphics):void {
          g.drawPath(Vector.<int>([1, 2]), Vector.<Number>([0, 0, 1, 1]), "spiral"); }); }],
        ["drawTriangles not a whole triangle", function():* { return drawn(function(g:Graphics):void {
          g.drawTriangles(Vector.<Number>([0, 0, 1, 1])); }); }],
        ["drawTriangles unknown culling", function():* { return drawn(function(g:Graphics):void {
          g.drawTriangles(Vector.<Number>([0, 0, 1, 0, 0, 1]), null, null, "sideways"); }); }],
        ["copyFrom null", function():* { return drawn(function(g:Graphics):void { g.copyFrom(null); }); }],
        ["an error records nothing after it", function():* { return drawn(function(g:Graphics):void {
          g.drawRect(0, 0, 2, 2);
          try { g.drawRect(0, 0, NaN, 9); } catch (e:Error) {}
          }); }]
      ]);
    }
  }
}
