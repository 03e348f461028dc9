// Names the regions of one atlas texture: read from an XML description or added one by one, each
// handed out as a sub-texture, with sorted name lists and name-prefix queries for animations. The
// XML is outside input: a malformed or missing number becomes NaN and passes into the rectangles.
package skylark.textures {
  import lumio.geom.Rectangle;
  import lumio.utils.Dictionary;

  import skylark.utils.StringUtil;

  public class TextureAtlas {
    private var _atlasTexture:Texture;
    // Name to SubTexture.
    private var _subTextures:Dictionary;
    // All names, sorted; null until the next name query after a change.
    private var _subTextureNames:Vector.<String>;
    // Name to the pivot read from the XML, in points (NaN without one).
    public var subTexturePivotsX:Object;
    public var subTexturePivotsY:Object;

    // Scratch space of getTextures.
    private static var sNames:Vector.<String> = new Vector.<String>();

    public function TextureAtlas(texture:Texture, atlasXml:XML = null) {
      _subTextures = new Dictionary();
      _atlasTexture = texture;
      subTexturePivotsX = {};
      subTexturePivotsY = {};
      if (atlasXml) parseAtlasXml(atlasXml);
    }

    // The sub-textures own nothing: only the atlas texture is disposed.
    public function dispose():void {
      _atlasTexture.dispose();
    }

    // Every direct SubTexture child, in document order; sizes in pixels of the atlas texture become
    // points. A frame counts only with a positive width and height; a later name replaces an earlier.
    // Each child's attributes are read in one walk over them (a lookup per attribute would build a list
    // for each); one that is absent, or in a namespace, counts as the empty text, as its lookup gives.
    protected function parseAtlasXml(atlasXml:XML):void {
      var scale:Number = _atlasTexture.scale;
      var region:Rectangle = new Rectangle();
      var frame:Rectangle = new Rectangle();

      for each (var subTexture:XML in atlasXml.SubTexture) {
        var name:String = "", x:String = "", y:String = "", width:String = "", height:String = "";
        var frameX:String = "", frameY:String = "", frameWidth:String = "", frameHeight:String = "";
        var rotated:String = "", pivotX:String = "", pivotY:String = "";
        for each (var attribute:XML in subTexture.attributes()) {
          if (attribute.name().uri != "") continue;
          var value:String = attribute.toString();
          switch (String(attribute.localName())) {
            case "name": name = StringUtil.clean(value); break;
            case "x": x = value; break;
            case "y": y = value; break;
            case "width": width = value; break;
            case "height": height = value; break;
            case "frameX": frameX = value; break;
            case "frameY": frameY = value; break;
            case "frameWidth": frameWidth = value; break;
            case "frameHeight": frameHeight = value; break;
            case "rotated": rotated = value; break;
            case "pivotX": pivotX = value; break;
            case "pivotY": pivotY = value; break;
          }
        }
        subTexturePivotsX[name] = parseFloat(pivotX) / scale;
        subTexturePivotsY[name] = parseFloat(pivotY) / scale;

        region.setTo(parseFloat(x) / scale, parseFloat(y) / scale, parseFloat(width) / scale, parseFloat(height) / scale);
        var frameW:Number = parseFloat(frameWidth) / scale;
        var frameH:Number = parseFloat(frameHeight) / scale;
        frame.setTo(parseFloat(frameX) / scale, parseFloat(frameY) / scale, frameW, frameH);

        if (frameW > 0 && frameH > 0) addRegion(name, region, frame, parseBool(rotated));
        else addRegion(name, region, null, parseBool(rotated));
      }
    }

    public function getTexture(name:String):Texture {
      return _subTextures[name];
    }

    // The textures whose names start with the prefix, in name order.
    public function getTextures(prefix:String = "", out:Vector.<Texture> = null):Vector.<Texture> {
      if (out == null) out = new Vector.<Texture>();
      for each (var name:String in getNames(prefix, sNames)) out[out.length] = getTexture(name);
      sNames.length = 0;
      return out;
    }

    // The names that start with the prefix (letter case counts), appended in case-insensitive order.
    public function getNames(prefix:String = "", out:Vector.<String> = null):Vector.<String> {
      if (out == null) out = new Vector.<String>();

      if (_subTextureNames == null) {
        _subTextureNames = new Vector.<String>();
        for (var key:* in _subTextures) _subTextureNames[_subTextureNames.length] = key;
        _subTextureNames.sort(Array.CASEINSENSITIVE);
      }

      for each (var name:String in _subTextureNames) {
        if (name.indexOf(prefix) == 0) out[out.length] = name;
      }
      return out;
    }

    public function getRegion(name:String):Rectangle {
      var subTexture:SubTexture = _subTextures[name];
      return subTexture ? subTexture.region : null;
    }

    public function getFrame(name:String):Rectangle {
      var subTexture:SubTexture = _subTextures[name];
      return subTexture ? subTexture.frame : null;
    }

    public function getRotation(name:String):Boolean {
      var subTexture:SubTexture = _subTextures[name];
      return subTexture ? subTexture.rotated : false;
    }

    // A region stored before under the name is replaced without being disposed.
    public function addRegion(name:String, region:Rectangle, frame:Rectangle = null, rotated:Boolean = false):void {
      _subTextures[name] = new SubTexture(_atlasTexture, region, false, frame, rotated);
      _subTextureNames = null;
    }

    public function removeRegion(name:String):void {
      var subTexture:SubTexture = _subTextures[name];
      if (subTexture) subTexture.dispose();
      delete _subTextures[name];
      _subTextureNames = null;
    }

    public function get texture():Texture { return _atlasTexture; }

    // "true" in any letter case.
    private static function parseBool(value:String):Boolean {
      return value.toLowerCase() == "true";
    }
  }
}
