// Atlases on an atlas texture of scale 2 (pixel sizes in the XML become points): regions, turned
// regions and where their corners lie in the atlas, frames and the warning for a frame that does
// not enclose its texture, pivots, malformed and missing numbers (NaN), attributes in a namespace
// left out, a later region of a name replacing the earlier, names kept as written, only direct
// children read, names in case-insensitive order and prefix queries, regions added, replaced and
// removed, and sub-textures nested in sub-textures.
// The XML is fixtures/atlas.xml, a binary asset of atlas.json (and a seed of the atlas fuzz target).
package {
  import lumio.display.Sprite;
  import lumio.display.Stage3D;
  import lumio.events.Event;
  import lumio.geom.Rectangle;
  import lumio.utils.ByteArray;

  import skylark.core.Skylark;
  import skylark.rendering.Painter;
  import skylark.textures.SubTexture;
  import skylark.textures.Texture;
  import skylark.textures.TextureAtlas;

  import testsupport.attempt;

  public class atlas extends Sprite {
    private var _stage3D:Stage3D;

    public function atlas() {
      _stage3D = stage.stage3Ds[0];
      Skylark.withPainter(null, new Painter(_stage3D));
      _stage3D.addEventListener(Event.CONTEXT3D_CREATE, onContext);
      _stage3D.requestContext3D("auto", "standard");
    }

    private function onContext(event:Event):void {
      var texture:Texture = Texture.empty(64, 64, true, false, false, 2);
      trace("atlas texture", texture.width, "x", texture.height, "points at scale", texture.scale);
      trace("-- parsing (the warning comes from region b)");
      var xmlBytes:ByteArray = new AtlasXml();
      var atlas:TextureAtlas = new TextureAtlas(texture, new XML(xmlBytes.readUTFBytes(xmlBytes.length)));
      showRegions(atlas);
      showTurnedCorners(atlas);
      showNames(atlas);
      showChanges(atlas);
      showNesting(texture);
      attempt("an atlas without XML", function ():* { return new TextureAtlas(texture).getNames(); });
      attempt("an XML without regions", function ():* { return new TextureAtlas(texture, <Atlas><Other/></Atlas>).getNames(); });
      atlas.dispose();
    }

    private static function showRegions(atlas:TextureAtlas):void {
      for each (var name:String in ["walk_02", "walk_01", "walk_10", "b", "A", "c", "d", "  spaced  ", "ns", "other", "nested", "unknown"]) {
        var texture:Texture = atlas.getTexture(name);
        trace(name, texture ? "size " + texture.width + "x" + texture.height + " native " + texture.nativeWidth +
                              "x" + texture.nativeHeight : "no texture",
              "region", atlas.getRegion(name), "frame", atlas.getFrame(name), "rotated", atlas.getRotation(name),
              "pivot", atlas.subTexturePivotsX[name], atlas.subTexturePivotsY[name]);
      }
    }

    // The turned region's image has its top-left corner at the region's top-right: (70, 0) of the
    // 128-pixel atlas, and its bottom-left at the region's top-left.
    private static function showTurnedCorners(atlas:TextureAtlas):void {
      var turned:Texture = atlas.getTexture("walk_01");
      for each (var corner:Array in [[0, 0], [1, 0], [0, 1], [1, 1]]) {
        trace("turned corner", corner, "in atlas pixels", atlasPixels(turned, corner[0], corner[1]));
      }
    }

    private static function atlasPixels(texture:Texture, u:Number, v:Number):String {
      var global:Object = texture.localToGlobal(u, v);
      return Math.round(global.x * texture.root.nativeWidth) + "," + Math.round(global.y * texture.root.nativeHeight);
    }

    private static function showNames(atlas:TextureAtlas):void {
      trace("all names", atlas.getNames());
      trace("names after walk", atlas.getNames("walk"));
      trace("names after a", atlas.getNames("a"), "after A", atlas.getNames("A"));
      var out:Vector.<String> = Vector.<String>(["kept"]);
      trace("names appended", atlas.getNames("b", out));
      for (var round:int = 1; round <= 2; ++round) {
        var frames:Vector.<Texture> = atlas.getTextures("walk_");
        var regions:Array = [];
        for each (var frame:SubTexture in frames) regions.push(frame.region.x);
        trace("walk frames, round", round, "regions at x", regions);
      }
    }

    private static function showChanges(atlas:TextureAtlas):void {
      atlas.addRegion("a", new Rectangle(0, 0, 4, 4));
      var first:Texture = atlas.getTexture("a");
      atlas.addRegion("a", new Rectangle(4, 4, 4, 4), new Rectangle(-1, -1, 6, 6), true);
      trace("added a, then replaced", atlas.getTexture("a") != first, atlas.getRegion("a"), atlas.getFrame("a"),
            atlas.getRotation("a"), "names", atlas.getNames());
      atlas.removeRegion("walk_02");
      atlas.removeRegion("no such region");
      trace("after removals", atlas.getNames(), atlas.getTexture("walk_02"));
    }

    // A region of a region: the centre of the inner one through both to the root.
    private static function showNesting(root:Texture):void {
      var outer:Texture = Texture.fromTexture(root, new Rectangle(16, 8, 32, 16));
      var inner:Texture = Texture.fromTexture(outer, new Rectangle(8, 4, 16, 8));
      trace("nested centre in atlas pixels", atlasPixels(inner, 0.5, 0.5), "corner", atlasPixels(inner, 1, 1),
            "root", inner.root == root, "base", inner.base == root.base);
      var turnedInner:Texture = Texture.fromTexture(Texture.fromTexture(root, new Rectangle(0, 0, 32, 16), null, true),
                                                    new Rectangle(0, 0, 8, 16));
      trace("inside a turned region, corner (0, 0) at", atlasPixels(turnedInner, 0, 0), "(1, 1) at",
            atlasPixels(turnedInner, 1, 1));
    }
  }
}

package {
  import lumio.utils.ByteArray;

  public class AtlasXml extends ByteArray {}
}
