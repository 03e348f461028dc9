// The texture factory on the headless GPU: without an instance (the largest side, the missing
// context); on a "standard" context the table of what `empty` makes (rectangle or power-of-two
// texture, pixel sizes at scales, the sub-texture over a padded texture) and the other factory
// functions with their refusals; then the same table on a "baselineConstrained" context, where
// every texture has power-of-two sides. Also the creation options, the smoothing names, and the
// corners and texture coordinates a texture writes into vertex data.
package {
  import lumio.display.Bitmap;
  import lumio.display.BitmapData;
  import lumio.display.Sprite;
  import lumio.display.Stage3D;
  import lumio.display3D.Context3D;
  import lumio.events.Event;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;
  import lumio.utils.ByteArray;
  import lumio.utils.getQualifiedClassName;

  import skylark.core.Skylark;
  import skylark.rendering.Painter;
  import skylark.rendering.VertexData;
  import skylark.textures.ConcreteTexture;
  import skylark.textures.SubTexture;
  import skylark.textures.Texture;
  import skylark.textures.TextureOptions;
  import skylark.textures.TextureSmoothing;

  import testsupport.attempt;

  public class factory extends Sprite {
    private var _stage3D:Stage3D;
    private var _contexts:int;

    public function factory() {
      trace("maxSize without an instance", Texture.maxSize);
      attempt("empty without an instance", function ():* { return Texture.empty(10, 10); });
      attempt("fromZudData without an instance", function ():* { return Texture.fromZudData(new ByteArray()); });
      showOptions();

      _stage3D = stage.stage3Ds[0];
      Skylark.withPainter(null, new Painter(_stage3D));
      _stage3D.addEventListener(Event.CONTEXT3D_CREATE, onContext);
      _stage3D.requestContext3D("auto", "standard");
    }

    private function onContext(event:Event):void {
      var context:Context3D = _stage3D.context3D;
      ++_contexts;
      trace("context", _contexts, context.profile, "maxSize", Texture.maxSize);
      showEmptyTable();
      if (_contexts == 1) {
        showFactoryFunctions(context);
        showVertexData();
        // The same table where only power-of-two textures exist; the rectangle textures made so far
        // could not be made again there.
        for each (var texture:Texture in sKept) texture.dispose();
        context.dispose(false);
        _stage3D.requestContext3D("auto", "baselineConstrained");
      }
    }

    // [label, width, height, mipMapping, scale, format, forcePotTexture]
    private static const EMPTY_CASES:Array = [
      ["100x50", 100, 50, false, 1, "bgra", false],
      ["100x50 mipmapped", 100, 50, true, 1, "bgra", false],
      ["64x64 forced to power of two", 64, 64, false, 1, "bgra", true],
      ["100x50 compressed", 100, 50, false, 1, "compressed", false],
      ["100x50 compressedAlpha", 100, 50, false, 1, "compressedAlpha", false],
      ["10.5x10 at scale 2", 10.5, 10, false, 2, "bgra", false],
      ["100.0000000005x10", 100.0000000005, 10, false, 1, "bgra", false],
      ["100.0005x10", 100.0005, 10, false, 1, "bgra", false],
      ["64x64", 64, 64, false, 1, "bgra", false],
      ["30x20 at scale 0 (content scale)", 30, 20, false, 0, "bgra", false],
      ["5x3 at scale 0.5", 5, 3, false, 0.5, "bgra", false],
      // What the Stage3D refuses passes through: a NaN scale (kept as NaN), no pixels, too many.
      ["10x10 at scale NaN", 10, 10, false, NaN, "bgra", false],
      ["0x10", 0, 10, false, 1, "bgra", false],
      ["5000x10", 5000, 10, false, 1, "bgra", false],
    ];

    private static function showEmptyTable():void {
      for each (var row:Array in EMPTY_CASES) {
        attempt("empty " + row[0], function ():* {
          var texture:Texture = Texture.empty(row[1], row[2], true, row[3], false, row[4], row[5], row[6]);
          var shown:String = describe(texture);
          texture.dispose();
          return shown;
        });
      }
    }

    // The kind, points, pixels and scale; for a sub-texture its region and what lies under it.
    private static function describe(texture:Texture):String {
      var text:String = kind(texture) + " " + texture.width + "x" + texture.height + " pt " +
                        texture.nativeWidth + "x" + texture.nativeHeight + " px scale " + texture.scale +
                        " " + texture.format + (texture.mipMapping ? " mipmapped" : "") +
                        (texture.premultipliedAlpha ? " pma" : "");
      var sub:SubTexture = texture as SubTexture;
      if (sub) {
        text += " region " + sub.region + (sub.ownsParent ? " owning" : " sharing") + " " +
                describe(sub.parent);
      } else {
        text += (texture.root.isPotTexture ? " pot" : " rect") +
                (texture.root.onRestore != null ? " restores" : " no restore");
      }
      return text;
    }

    // Textures kept until the first context goes.
    private static var sKept:Vector.<Texture> = new Vector.<Texture>();

    private static function kept(texture:Texture):Texture {
      sKept.push(texture);
      return texture;
    }

    private static function kind(texture:Texture):String {
      var name:String = getQualifiedClassName(texture);
      return name.substr(name.lastIndexOf(":") + 1);
    }

    private static function showFactoryFunctions(context:Context3D):void {
      var picture:BitmapData = new BitmapData(200, 100, true, 0xff336699);
      attempt("fromBitmapData 200x100 at scale 2", function ():* {
        return describe(kept(Texture.fromBitmapData(picture, false, false, 2)));
      });
      attempt("fromData of a Bitmap", function ():* { return describe(kept(Texture.fromData(new Bitmap(picture)))); });
      attempt("fromData with mipmaps and scale 4", function ():* {
        return describe(kept(Texture.fromData(picture, new TextureOptions(4, true))));
      });
      attempt("fromData of a String", function ():* { return Texture.fromData("picture"); });
      attempt("fromData of bytes that are not ZUD", function ():* {
        var bytes:ByteArray = new ByteArray();
        bytes.writeUTFBytes("ZU");
        return Texture.fromData(bytes);
      });
      attempt("fromColor 20x10", function ():* { return describe(kept(Texture.fromColor(20, 10, 0xff0000, 0.5))); });
      attempt("fromEmbeddedAsset of a bitmap class", function ():* {
        return describe(kept(Texture.fromEmbeddedAsset(GreenSquare)));
      });
      attempt("fromEmbeddedAsset of a Sprite class", function ():* { return Texture.fromEmbeddedAsset(Sprite); });
      attempt("fromData of a bitmap class at scale 2", function ():* {
        return describe(kept(Texture.fromData(GreenSquare, new TextureOptions(2))));
      });

      attempt("fromTextureBase of a 64x32 texture", function ():* {
        return describe(Texture.fromTextureBase(context.createTexture(64, 32, "bgra", false), 64, 32));
      });
      attempt("fromTextureBase of a texture said to be 100x64", function ():* {
        return Texture.fromTextureBase(context.createTexture(64, 64, "bgra", false), 100, 64);
      });
      attempt("fromTextureBase of a texture said to be 64x100", function ():* {
        return Texture.fromTextureBase(context.createTexture(64, 64, "bgra", false), 64, 100);
      });
      attempt("fromTextureBase of a rectangle texture at scale 2", function ():* {
        return describe(Texture.fromTextureBase(context.createRectangleTexture(30, 10, "bgra", false), 30, 10,
                                                new TextureOptions(2, false, "bgra", false)));
      });
      attempt("fromTextureBase of a cube texture", function ():* {
        return Texture.fromTextureBase(context.createCubeTexture(16, "bgra", false), 16, 16);
      });

      var atlas:Texture = kept(Texture.empty(100, 100, true, false, false, 1));
      attempt("fromTexture of a region", function ():* {
        return describe(Texture.fromTexture(atlas, new Rectangle(10, 20, 30, 40)));
      });
      attempt("fromTexture at scale modifier 0.5", function ():* {
        return describe(Texture.fromTexture(atlas, null, null, false, 0.5));
      });
    }

    // Corners inside a frame, stretched onto bounds, and texture coordinates of a turned region.
    private static function showVertexData():void {
      var atlas:Texture = kept(Texture.empty(100, 50, true, false, false, 1));
      var framed:Texture = Texture.fromTexture(atlas, new Rectangle(0, 0, 20, 30), new Rectangle(-5, -6, 30, 40));
      var vertices:VertexData = new VertexData("position:float2, texCoords:float2");
      framed.setupVertexPositions(vertices);
      trace("corners in the frame", corners(vertices));
      framed.setupVertexPositions(vertices, 0, "position", new Rectangle(10, 10, 60, 80));
      trace("corners on bounds (10, 10, 60, 80)", corners(vertices));
      framed.setupVertexPositions(vertices, 0, "position", new Rectangle(0, 0, 30, 40));
      trace("corners on bounds equal to the frame", corners(vertices));

      var turned:Texture = Texture.fromTexture(atlas, new Rectangle(10, 10, 40, 20), null, true);
      turned.setupTextureCoordinates(vertices);
      trace("turned region coordinates", corners(vertices, "texCoords"));
      turned.setTexCoords(vertices, 1, "texCoords", 0.25, 0.75);
      var back:Point = turned.getTexCoords(vertices, 1);
      trace("turned (0.25, 0.75) read back", back.x.toFixed(12), back.y.toFixed(12));
      var inner:Texture = Texture.fromTexture(turned, new Rectangle(5, 10, 10, 20));
      trace("nested (0.5, 0.5) in the root", inner.localToGlobal(0.5, 0.5),
            "and back", inner.globalToLocal(inner.localToGlobal(0.5, 0.5).x, inner.localToGlobal(0.5, 0.5).y));
      trace("concrete coordinates pass through", atlas.localToGlobal(0.3, 0.7), atlas.globalToLocal(0.3, 0.7));
    }

    private static function corners(vertices:VertexData, attrName:String = "position"):String {
      var points:Array = [];
      for (var i:int = 0; i < 4; ++i) points.push(vertices.getPoint(i, attrName));
      return points.join(" ");
    }

    private static function showOptions():void {
      var options:TextureOptions = new TextureOptions();
      trace("default options", options.scale, options.mipMapping, options.format, options.premultipliedAlpha,
            options.forcePotTexture, options.optimizeForRenderToTexture, options.onReady);
      for each (var scale:Number in [2, 0, -1, NaN]) {
        options.scale = scale;
        trace("scale set to", scale, "reads", options.scale);
      }
      trace("the constructor keeps any scale", new TextureOptions(-3).scale);
      options.premultipliedAlpha = false;
      options.forcePotTexture = true;
      options.optimizeForRenderToTexture = true;
      options.format = "compressed";
      var copy:TextureOptions = options.clone();
      trace("clone", copy.scale, copy.mipMapping, copy.format, copy.premultipliedAlpha, copy.forcePotTexture,
            copy.optimizeForRenderToTexture);
      for each (var name:String in ["none", "bilinear", "trilinear", "Bilinear", "", null]) {
        trace("smoothing", name, TextureSmoothing.isValid(name));
      }
      attempt("new TextureSmoothing", function ():* { return new TextureSmoothing(); });
    }
  }
}

import lumio.display.Bitmap;
import lumio.display.BitmapData;

// An asset class of a bitmap, as an embedded picture is.
class GreenSquare extends Bitmap {
  public function GreenSquare() {
    super(new BitmapData(8, 8, true, 0xff00ff00));
  }
}
