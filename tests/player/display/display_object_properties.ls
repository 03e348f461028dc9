// DisplayObject's own natives: names and the timeline's hold on them (also on a display object a field
// initialiser of the document makes before the document is bound), the transform properties read
// back through the 2D and the 3D paths, values scripts pass that lie outside every integer range, the
// switch from 2D to 3D and back, and the stored values (mask, metaData, accessibilityProperties).
package {
  import lumio.display.DisplayObject;
  import lumio.display.MovieClip;
  import lumio.display.Shape;
  import lumio.display.Sprite;
  import lumio.geom.Matrix;

  public class display_object_properties extends MovieClip {
    public var box:Shape;
    // Made by a field initialiser, before the document's own construction binds the timeline's node.
    private var early:Sprite = new Sprite();

    public function display_object_properties() {
      addFrameScript(0, firstFrame);
    }

    private static function errorText(e:Error):String {
      return String(e).split(": ")[0] + " " + e.message;
    }

    // Runs each [label, function] row and prints its result or its error.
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
      // Closures see the document through doc (their own this is the global object).
      var doc:display_object_properties = this;
      var made:Sprite = new Sprite();
      table("names and the tree", [
        ["made by script, renamed", function():* { made.name = "mine"; return made.name; }],
        ["null name", function():* { made.name = null; return made.name; }],
        ["placed child's name", function():* { return box.name; }],
        ["placed child renamed", function():* { box.name = "other"; return box.name; }],
        ["placed child renamed to the same", function():* { box.name = "box"; return box.name; }],
        ["placed child's parent is the document", function():* { return box.parent == doc; }],
        ["placed child's root is the document", function():* { return box.root == doc; }],
        ["document's root is itself", function():* { return doc.root == doc; }],
        ["made by script: parent, root", function():* { return made.parent + ", " + made.root; }],
        ["made by a field initialiser, renamed", function():* { doc.early.name = "early"; return doc.early.name; }],
        ["the document keeps the timeline's node", function():* {
          return doc.early.parent + ", " + (box.parent == doc);
        }]
      ]);

      var s:Sprite = new Sprite();
      table("2D round trips", [
        ["x = 12.35", function():* { s.x = 12.35; return s.x; }],
        ["y = -7.5", function():* { s.y = -7.5; return s.y; }],
        ["x = 0.01 (below a twip)", function():* { s.x = 0.01; return s.x; }],
        ["scaleX = 1.5", function():* { s.scaleX = 1.5; return s.scaleX; }],
        ["scaleY = -2", function():* { s.scaleY = -2; return s.scaleY; }],
        ["rotation = 190", function():* { s.rotation = 190; return s.rotation; }],
        ["rotation = -180", function():* { s.rotation = -180; return s.rotation; }],
        ["alpha = 0.5", function():* { s.alpha = 0.5; return s.alpha; }],
        ["visible = false", function():* { s.visible = false; return s.visible; }],
        ["visible = true", function():* { s.visible = true; return s.visible; }],
        ["2D z, rotationX, scaleZ", function():* { return s.z + ", " + s.rotationX + ", " + s.scaleZ; }]
      ]);

      table("sizes of a placed shape (40 x 20 at 50, 60)", [
        ["x, y", function():* { return box.x + ", " + box.y; }],
        ["width, height", function():* { return box.width + ", " + box.height; }],
        ["width = 80", function():* { box.width = 80; return box.width + ", scaleX " + box.scaleX; }],
        ["height = -5 is ignored", function():* { box.height = -5; return box.height; }],
        ["height = 10", function():* { box.height = 10; return box.height + ", scaleY " + box.scaleY; }]
      ]);

      var far:Sprite = new Sprite();
      table("values beyond the integer fields saturate", [
        ["x = 1e300", function():* { far.x = 1e300; return far.x; }],
        ["x = -1e300", function():* { far.x = -1e300; return far.x; }],
        ["y = Infinity", function():* { far.y = Infinity; return far.y; }],
        ["x = NaN", function():* { far.x = NaN; return far.x; }],
        ["alpha = 1e10", function():* { far.alpha = 1e10; return far.alpha; }],
        ["alpha = -1e10", function():* { far.alpha = -1e10; return far.alpha; }],
        ["alpha = NaN", function():* { far.alpha = NaN; return far.alpha; }],
        ["rotation = 1e300", function():* { far.rotation = 1e300; return far.rotation; }],
        ["scaleX = 1e300, matrix a", function():* { far.scaleX = 1e300; return far.transform.matrix.a; }],
        ["3D x = 1e300", function():* { far.z = 0; far.x = 1e300; return far.x > 1e30; }]
      ]);

      var d:Sprite = new Sprite();
      table("2D and 3D", [
        ["x = 10 in 2D, matrix3D", function():* { d.x = 10; return d.transform.matrix3D; }],
        ["rotationX = 0 makes it 3D", function():* { d.rotationX = 0; return d.transform.matrix == null; }],
        ["x reads the 3D translation", function():* { return d.x; }],
        ["matrix3D is one object", function():* { return d.transform.matrix3D == d.transform.matrix3D; }],
        ["matrix3D translation in pixels", function():* { return d.transform.matrix3D.rawData[12]; }],
        ["z = 5", function():* { d.z = 5; return d.z + ", rawData[14] " + d.transform.matrix3D.rawData[14]; }],
        ["x = NaN", function():* { d.x = NaN; return d.x; }],
        ["rotationY = 90", function():* { d.rotationY = 90; return Math.round(d.rotationY); }],
        ["scaleX = 0 keeps an inverse", function():* { d.scaleX = 0; return d.scaleX; }],
        ["scaleX = 2", function():* { d.scaleX = 2; return d.scaleX + ", rotationY " + Math.round(d.rotationY); }],
        ["rotation reads rotationZ", function():* { d.rotationZ = 30; return Math.round(d.rotation); }],
        ["a Matrix makes it 2D again", function():* {
          d.transform.matrix = new Matrix(1, 0, 0, 1, 3, 4);
          return d.transform.matrix3D + ", x " + d.x + ", z " + d.z;
        }],
        ["scaleZ = 2 makes it 3D", function():* { d.scaleZ = 2; return d.scaleZ + ", matrix " + d.transform.matrix; }]
      ]);

      table("a placed shape in 3D (80 x 10 at 50, 60)", [
        ["z = 0 keeps the placement", function():* {
          box.z = 0;
          return box.x + ", " + box.y + ", " + box.width + ", " + box.height + ", scaleX " + box.scaleX;
        }],
        ["width = 20", function():* { box.width = 20; return box.width + ", scaleX " + box.scaleX; }],
        ["width = 0", function():* { box.width = 0; return box.width; }],
        ["an angle then finds no decomposition", function():* {
          box.rotationX = 45;
          return "rotationX " + box.rotationX + ", x " + box.x + ", y " + box.y + ", scaleX " + box.scaleX;
        }]
      ]);

      var m:Sprite = new Sprite();
      var other:Sprite = new Sprite();
      table("stored values", [
        ["mask", function():* { m.mask = other; return m.mask == other; }],
        ["mask = null", function():* { m.mask = null; return m.mask; }],
        ["metaData unset", function():* { return m.metaData; }],
        ["metaData = {a: 1}", function():* { m.metaData = {a: 1}; return m.metaData.a; }],
        ["metaData = null", function():* { m.metaData = null; return m.metaData; }],
        ["metaData = 5", function():* { m.metaData = 5; return m.metaData; }],
        ["accessibilityProperties unset", function():* { return m.accessibilityProperties; }],
        ["accessibilityProperties kept", function():* {
          var p:Object = {};
          m.accessibilityProperties = p;
          return m.accessibilityProperties == p;
        }]
      ]);
    }
  }
}
