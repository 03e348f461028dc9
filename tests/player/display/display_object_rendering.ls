// How a display object is drawn: the bitmap cache and what forces it (filters), the opaque
// background, the scroll rectangle in whole pixels, blend modes by name, the scale-9 grid and its
// check against the content, and one object's transform copied to another.
package {
  import lumio.display.MovieClip;
  import lumio.display.Shape;
  import lumio.display.Sprite;
  import lumio.filters.BitmapFilter;
  import lumio.geom.ColorTransform;
  import lumio.geom.Matrix;
  import lumio.geom.Rectangle;

  public class display_object_rendering extends MovieClip {
    // box: a 40 x 20 rectangle at (50, 60).
    public var box:Shape;

    public function display_object_rendering() {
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

    private function firstFrame():void {
      var c:Sprite = new Sprite();
      var first:CountingFilter = new CountingFilter(1);
      table("bitmap cache and filters", [
        ["a new object", function():* { return c.cacheAsBitmap + ", filters " + c.filters.length; }],
        ["filters force the cache", function():* {
          c.filters = [first, new CountingFilter(2)];
          return c.cacheAsBitmap + ", filters " + c.filters.length;
        }],
        ["each read is a new copy", function():* {
          return (c.filters[0] != first) + ", " + CountingFilter(c.filters[0]).strength + ", " +
                 CountingFilter(c.filters[1]).strength;
        }],
        ["later changes stay with the script object", function():* {
          first.strength = 9;
          return CountingFilter(c.filters[0]).strength;
        }],
        ["an empty list clears the filter reason", function():* { c.filters = []; return c.cacheAsBitmap; }],
        ["cacheAsBitmap = true", function():* { c.cacheAsBitmap = true; return c.cacheAsBitmap; }],
        ["filters added and removed keep it", function():* {
          c.filters = [first];
          c.filters = null;
          return c.cacheAsBitmap + ", filters " + c.filters.length;
        }],
        ["a bad element after a good one", function():* { c.filters = [first, "blur"]; return "set"; }],
        ["keeps the good one", function():* { return c.filters.length; }],
        ["null on a fresh object", function():* {
          var fresh:Sprite = new Sprite();
          fresh.filters = null;
          return fresh.cacheAsBitmap + ", " + fresh.filters.length;
        }]
      ]);

      var cm:Sprite = new Sprite();
      table("cacheAsBitmapMatrix", [
        ["unset", function():* { return cm.cacheAsBitmapMatrix; }],
        ["a scale", function():* {
          cm.cacheAsBitmapMatrix = new Matrix(2, 0, 0, 0.5, 3, 4);
          return cm.cacheAsBitmapMatrix;
        }],
        ["a copy each read", function():* { return cm.cacheAsBitmapMatrix == cm.cacheAsBitmapMatrix; }],
        ["one without an inverse", function():* { cm.cacheAsBitmapMatrix = new Matrix(1, 2, 2, 4); return "set"; }],
        ["is dropped", function():* { return cm.cacheAsBitmapMatrix; }],
        ["null", function():* {
          cm.cacheAsBitmapMatrix = new Matrix();
          cm.cacheAsBitmapMatrix = null;
          return cm.cacheAsBitmapMatrix;
        }]
      ]);

      var o:Sprite = new Sprite();
      table("opaque background", [
        ["unset", function():* { return o.opaqueBackground; }],
        ["0xFF336699 keeps the low 24 bits", function():* {
          o.opaqueBackground = 0xFF336699;
          return o.opaqueBackground.toString(16) + ", cached " + o.cacheAsBitmap;
        }],
        ["a colour as text", function():* { o.opaqueBackground = "255"; return o.opaqueBackground; }],
        ["-1", function():* { o.opaqueBackground = -1; return o.opaqueBackground.toString(16); }],
        ["null clears it", function():* { o.opaqueBackground = null; return o.opaqueBackground; }],
        ["undefined clears it", function():* {
          o.opaqueBackground = 0x10;
          o.opaqueBackground = undefined;
          return o.opaqueBackground;
        }]
      ]);

      var r:Sprite = new Sprite();
      table("scroll rectangle", [
        ["unset", function():* { return rect(r.scrollRect); }],
        ["(0.4, 0.6, 10.4, 10.4) in whole pixels", function():* {
          r.scrollRect = new Rectangle(0.4, 0.6, 10.4, 10.4);
          return rect(r.scrollRect);
        }],
        ["a negative width", function():* { r.scrollRect = new Rectangle(5, 5, -20, 3); return rect(r.scrollRect); }],
        ["beyond the twips", function():* {
          r.scrollRect = new Rectangle(1e300, -1e300, NaN, Infinity);
          return rect(r.scrollRect);
        }],
        ["null", function():* { r.scrollRect = null; return rect(r.scrollRect); }]
      ]);

      var b:Sprite = new Sprite();
      table("blend modes", [
        ["default", function():* { return b.blendMode; }],
        ["each name", function():* {
          var read:Array = [];
          for each (var name:String in ["normal", "layer", "multiply", "screen", "lighten", "darken", "difference",
                                        "add", "subtract", "invert", "alpha", "erase", "overlay", "hardlight",
                                        "shader"]) {
            b.blendMode = name;
            read.push(b.blendMode == name);
          }
          return read.join(",");
        }],
        ["opaque reads null", function():* { b.blendMode = "opaque"; return b.blendMode; }],
        ["Normal", function():* { b.blendMode = "Normal"; return b.blendMode; }],
        ["null", function():* { b.blendMode = null; return b.blendMode; }],
        ["null blendShader", function():* { b.blendShader = null; return "set"; }]
      ]);

      table("scale-9 grid", [
        ["unset", function():* { return rect(box.scale9Grid); }],
        ["inside the content", function():* { box.scale9Grid = new Rectangle(10, 5, 20, 10); return rect(box.scale9Grid); }],
        ["twips round to the nearest", function():* {
          box.scale9Grid = new Rectangle(10.02, 5.03, 20, 10);
          return rect(box.scale9Grid);
        }],
        ["reaching past the content", function():* { box.scale9Grid = new Rectangle(0, 0, 100, 100); return "set"; }],
        ["stays set", function():* { return rect(box.scale9Grid); }],
        ["null clears it", function():* { box.scale9Grid = null; return rect(box.scale9Grid); }]
      ]);

      var from:Sprite = new Sprite();
      var to:Sprite = new Sprite();
      table("transform copied from another object", [
        ["2D matrix and colour", function():* {
          from.transform.matrix = new Matrix(2, 0, 0, 2, 7, 8);
          from.transform.colorTransform = new ColorTransform(0.5, 1, 1, 1, 3, 0, 0, 0);
          to.transform = from.transform;
          return to.transform.matrix + ", " + to.transform.colorTransform.redMultiplier + ", " +
                 to.transform.colorTransform.redOffset;
        }],
        ["a 3D matrix", function():* {
          from.z = 12;
          to.transform = from.transform;
          return "z " + to.z + ", matrix " + to.transform.matrix;
        }],
        ["null", function():* { to.transform = null; return "set"; }]
      ]);
    }
  }

  // A filter made wholly in script: its copy carries its strength.
  public class CountingFilter extends BitmapFilter {
    public var strength:int;

    public function CountingFilter(strength:int) {
      super();
      this.strength = strength;
    }

    override public function clone():BitmapFilter {
      return new CountingFilter(strength);
    }
  }
}
