// Coordinate queries over shapes a movie places: points to and from the stage through a scaled
// sprite, bounds in the spaces scripts name, point and object hit tests, and the 3D conversions.
package {
  import lumio.display.DisplayObject;
  import lumio.display.MovieClip;
  import lumio.display.Shape;
  import lumio.display.Sprite;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;
  import lumio.geom.Vector3D;

  public class display_object_coordinates extends MovieClip {
    // holder: a sprite at (10, 20) scaled by 2 holding inner, a 40 x 20 rectangle at (5, 5);
    // triangle: (0, 0), (40, 0), (0, 40) at (100, 100); touching: a 40 x 20 rectangle at (140, 100);
    // below them, a 40 x 20 rectangle stroked 10 pixels wide (a shape of the fourth form) at (30, 85)
    // and a morph of it to 80 x 40, stroked alike, halfway (a morph of the second form) at (30, 100).
    public var holder:Sprite;
    public var triangle:Shape;
    public var touching:Shape;

    public function display_object_coordinates() {
      addFrameScript(0, firstFrame);
    }

    private static function errorText(e:Error):String {
      return String(e).split(": ")[0] + " " + e.message;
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

    private static function rect(r:Rectangle):String {
      return r == null ? "null" : "(" + r.x + ", " + r.y + ", " + r.width + ", " + r.height + ")";
    }

    private static function point(p:Point):String { return "(" + p.x + ", " + p.y + ")"; }

    private function firstFrame():void {
      // Closures see the document through doc (their own this is the global object).
      var doc:display_object_coordinates = this;
      var inner:DisplayObject = holder.getChildAt(0);
      table("points", [
        ["inner (0, 0) to the stage", function():* { return point(inner.localToGlobal(new Point(0, 0))); }],
        ["inner (40, 20) to the stage", function():* { return point(inner.localToGlobal(new Point(40, 20))); }],
        ["stage (100, 90) into inner", function():* { return point(inner.globalToLocal(new Point(100, 90))); }],
        ["twips truncate toward zero", function():* { return point(doc.globalToLocal(new Point(0.99, -0.99))); }],
        ["NaN gives 0", function():* { return point(doc.localToGlobal(new Point(NaN, 1))); }],
        ["1e300 saturates", function():* { return doc.localToGlobal(new Point(1e300, 0)).x; }],
        ["null point", function():* { return doc.localToGlobal(null); }],
        ["null point back", function():* { return doc.globalToLocal(null); }]
      ]);

      table("bounds", [
        ["inner in itself", function():* { return rect(inner.getBounds(inner)); }],
        ["null space is its own", function():* { return rect(inner.getBounds(null)); }],
        ["inner in holder", function():* { return rect(inner.getBounds(holder)); }],
        ["inner in the document", function():* { return rect(inner.getBounds(doc)); }],
        ["holder in the document", function():* { return rect(holder.getBounds(doc)); }],
        ["holder in inner", function():* { return rect(holder.getBounds(inner)); }],
        ["getRect of holder", function():* { return rect(holder.getRect(doc)); }],
        // A 10-pixel stroke reaches 5 pixels past the rectangle's outline: getBounds takes it in,
        // getRect measures the outline alone.
        ["a stroked drawing, getBounds and getRect", function():* {
          var s:Shape = new Shape();
          s.graphics.lineStyle(10, 0xFF0000);
          s.graphics.drawRect(10, 20, 30, 40);
          return rect(s.getBounds(s)) + " " + rect(s.getRect(s));
        }],
        // Shapes of the later forms carry the bounds of their outlines apart; a morph mixes both
        // pairs at its ratio.
        ["a stroked shape, getBounds and getRect", function():* {
          var s:DisplayObject = doc.getChildAt(3);
          return rect(s.getBounds(s)) + " " + rect(s.getRect(s));
        }],
        ["a stroked morph halfway, getBounds and getRect", function():* {
          var m:DisplayObject = doc.getChildAt(4);
          return rect(m.getBounds(m)) + " " + rect(m.getRect(m));
        }],
        ["an empty sprite", function():* { return rect(new Sprite().getBounds(doc)); }],
        ["the document", function():* { return rect(getBounds(doc)); }]
      ]);

      table("hit tests", [
        ["bounds hit inside the triangle's box", function():* { return triangle.hitTestPoint(130, 130); }],
        ["shape hit outside the triangle", function():* { return triangle.hitTestPoint(130, 130, true); }],
        ["shape hit inside the triangle", function():* { return triangle.hitTestPoint(105, 105, true); }],
        ["box edge included", function():* { return triangle.hitTestPoint(140, 140); }],
        ["outside the box", function():* { return triangle.hitTestPoint(141, 100); }],
        ["nested shape hit", function():* { return holder.hitTestPoint(30, 40, true); }],
        ["nested shape miss", function():* { return holder.hitTestPoint(15, 25, true); }],
        ["shape hit on the morph's stroke, past its fill",
         function():* { return doc.getChildAt(4).hitTestPoint(93, 115, true); }],
        ["objects sharing an edge", function():* { return triangle.hitTestObject(touching); }],
        ["objects apart", function():* { return holder.hitTestObject(touching); }],
        ["an empty object", function():* { return new Sprite().hitTestObject(touching); }],
        ["null object", function():* { return triangle.hitTestObject(null); }]
      ]);

      var flat:Sprite = new Sprite();
      var deep:Sprite = new Sprite();
      table("3D conversions", [
        ["globalToLocal3D of a 2D object", function():* { return flat.globalToLocal3D(new Point(1, 2)); }],
        ["local3DToGlobal of a 2D object", function():* { return point(flat.local3DToGlobal(new Vector3D(3, 4, 0))); }],
        ["which makes it 3D", function():* { return flat.transform.matrix; }],
        ["a translated 3D object", function():* {
          deep.z = 0;
          deep.x = 10;
          deep.y = 5;
          return point(deep.local3DToGlobal(new Vector3D(1, 2, 0)));
        }],
        ["back onto its plane", function():* {
          var v:Vector3D = deep.globalToLocal3D(new Point(11, 7));
          return v.x + ", " + v.y + ", " + v.z + ", " + v.w;
        }],
        ["null position", function():* { return deep.local3DToGlobal(null); }],
        ["null point", function():* { return deep.globalToLocal3D(null); }]
      ]);
    }
  }
}
