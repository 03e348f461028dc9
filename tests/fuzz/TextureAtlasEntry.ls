// The compiled side of texture_atlas_fuzz: the input is the atlas XML, and its length picks the
// atlas texture's scale (-1 to 2.5 in halves, 0 and a negative scale included). Text that is no XML is refused
// by the XML parser; any XML must give an atlas whose every listed name has its texture, region and
// rotation, in case-insensitive name order, and whose prefix queries agree with the full list. The
// entry answers the number of names, or -1 for text that is no XML.
package fuzzentry {
  import lumio.utils.ByteArray;

  import skylark.textures.Texture;
  import skylark.textures.TextureAtlas;

  public class TextureAtlasEntry {
    public static function run(input:ByteArray):int {
      var scale:Number = (input.length % 8 - 2) / 2;
      var xml:XML;
      try {
        xml = new XML(input.readUTFBytes(input.bytesAvailable));
      } catch (error:TypeError) {
        return -1;
      }
      var atlas:TextureAtlas = new TextureAtlas(new FixedSizeTexture(scale), xml);
      var names:Vector.<String> = atlas.getNames();
      for (var i:int = 0; i < names.length; ++i) {
        if (atlas.getTexture(names[i]) == null || atlas.getRegion(names[i]) == null) throw new Error("name without region");
        if (i > 0 && names[i - 1].toLowerCase() > names[i].toLowerCase()) throw new Error("names out of order");
        atlas.getRotation(names[i]);
        atlas.getFrame(names[i]);
      }
      if (names.length > 0) {
        var prefix:String = names[0].substr(0, 1);
        var matching:int = 0;
        for each (var name:String in names) if (name.indexOf(prefix) == 0) ++matching;
        if (atlas.getTextures(prefix).length != matching) throw new Error("prefix query disagrees");
        atlas.removeRegion(names[0]);
        if (atlas.getNames().length != names.length - 1) throw new Error("region not removed");
      }
      return names.length;
    }
  }
}

import skylark.textures.Texture;

// An atlas texture of 256 x 128 points without a GPU object.
class FixedSizeTexture extends Texture {
  private var _scale:Number;

  public function FixedSizeTexture(scale:Number) {
    _scale = scale;
  }

  override public function get width():Number { return 256; }
  override public function get height():Number { return 128; }
  override public function get scale():Number { return _scale; }
}
