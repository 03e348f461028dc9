// A font of pre-drawn glyphs: a texture plus an XML description of where each glyph lies and how it
// is spaced. It lays a string out into lines inside a box (word wrap, shrinking to fit, kerning,
// leading, offsets, alignment) and adds one quad per glyph to a mesh batch, so a whole text costs one
// draw call. With no arguments it is the built-in "mini" font.
package skylark.text {
  import lumio.geom.Rectangle;
  import lumio.utils.Dictionary;

  import skylark.display.Image;
  import skylark.display.MeshBatch;
  import skylark.display.Sprite;
  import skylark.textures.Texture;
  import skylark.textures.TextureSmoothing;
  import skylark.utils.Align;
  import skylark.utils.StringUtil;

  public class BitmapFont implements ITextCompositor {
    public static const NATIVE_SIZE:int = -1;
    public static const MINI:String = "mini";

    private static const CHAR_SPACE:int = 32;
    private static const CHAR_TAB:int = 9;
    private static const CHAR_NEWLINE:int = 10;
    private static const CHAR_CARRIAGE_RETURN:int = 13;

    // The lines of the layout in progress, shared by all fonts.
    private static var sLines:Array = [];
    private static var sDefaultOptions:TextOptions = new TextOptions();

    private var _texture:Texture;
    private var _chars:Dictionary;
    private var _name:String;
    private var _size:Number;
    private var _lineHeight:Number;
    private var _baseline:Number;
    private var _offsetX:Number;
    private var _offsetY:Number;
    private var _helperImage:Image;

    public function BitmapFont(texture:Texture = null, fontXml:XML = null) {
      if (texture == null && fontXml == null) {
        texture = MiniBitmapFont.texture;
        fontXml = MiniBitmapFont.xml;
      } else if (texture != null && fontXml == null) {
        throw new ArgumentError("fontXml cannot be null!");
      }
      _name = "unknown";
      _lineHeight = _size = _baseline = 14;
      _offsetX = _offsetY = 0.0;
      _texture = texture;
      _chars = new Dictionary();
      _helperImage = new Image(texture);
      parseFontXml(fontXml);
    }

    // Glyph sub-textures share the font texture and go with it.
    public function dispose():void {
      if (_texture) _texture.dispose();
    }

    private function parseFontXml(fontXml:XML):void {
      var scale:Number = _texture.scale;
      var frame:Rectangle = _texture.frame;
      var frameX:Number = frame ? frame.x : 0;
      var frameY:Number = frame ? frame.y : 0;

      _name = StringUtil.clean(fontXml.info.@face);
      _size = parseFloat(fontXml.info.@size) / scale;
      _lineHeight = parseFloat(fontXml.common.@lineHeight) / scale;
      _baseline = parseFloat(fontXml.common.@base) / scale;

      if (fontXml.info.@smooth.toString() == "0") smoothing = TextureSmoothing.NONE;

      if (_size <= 0) {
        trace("[Skylark] Warning: invalid font size in '" + _name + "' font.");
        _size = (_size == 0.0 ? 16.0 : _size * -1.0);
      }

      for each (var charElement:XML in fontXml.chars.char) {
        var id:int = parseInt(charElement.@id);
        var xOffset:Number = parseFloat(charElement.@xoffset) / scale;
        var yOffset:Number = parseFloat(charElement.@yoffset) / scale;
        var xAdvance:Number = parseFloat(charElement.@xadvance) / scale;
        var region:Rectangle = new Rectangle(
          parseFloat(charElement.@x) / scale + frameX, parseFloat(charElement.@y) / scale + frameY,
          parseFloat(charElement.@width) / scale, parseFloat(charElement.@height) / scale);
        var texture:Texture = Texture.fromTexture(_texture, region, null, false, 1.0);
        addChar(id, new BitmapChar(id, texture, xOffset, yOffset, xAdvance));
      }

      for each (var kerningElement:XML in fontXml.kernings.kerning) {
        var first:int = parseInt(kerningElement.@first);
        var second:int = parseInt(kerningElement.@second);
        var amount:Number = parseFloat(kerningElement.@amount) / scale;
        if (second in _chars) getChar(second).addKerning(first, amount);
      }
    }

    public function getChar(charID:int):BitmapChar {
      return _chars[charID] as BitmapChar;
    }

    public function addChar(charID:int, bitmapChar:BitmapChar):void {
      _chars[charID] = bitmapChar;
    }

    public function getCharIDs(out:Vector.<int> = null):Vector.<int> {
      if (out == null) out = new Vector.<int>();
      for (var key:* in _chars) out[out.length] = int(key);
      return out;
    }

    // Whitespace and line breaks need no glyph.
    public function hasChars(text:String):Boolean {
      if (text == null) return true;
      var length:int = text.length;
      for (var i:int = 0; i < length; ++i) {
        var charID:int = text.charCodeAt(i);
        if (charID != CHAR_SPACE && charID != CHAR_TAB && charID != CHAR_NEWLINE &&
            charID != CHAR_CARRIAGE_RETURN && getChar(charID) == null) {
          return false;
        }
      }
      return true;
    }

    public function createSprite(width:Number, height:Number, text:String, format:TextFormat,
                                 options:TextOptions = null):Sprite {
      var charLocations:Vector.<CharLocation> = arrangeChars(width, height, text, format, options);
      var sprite:Sprite = new Sprite();
      var numChars:int = charLocations.length;
      for (var i:int = 0; i < numChars; ++i) {
        var location:CharLocation = charLocations[i];
        var image:Image = location.char.createImage();
        image.x = location.x;
        image.y = location.y;
        image.scale = location.scale;
        image.color = format.color;
        sprite.addChild(image);
      }
      CharLocation.rechargePool();
      return sprite;
    }

    public function fillMeshBatch(meshBatch:MeshBatch, width:Number, height:Number, text:String,
                                  format:TextFormat, options:TextOptions = null):void {
      var charLocations:Vector.<CharLocation> = arrangeChars(width, height, text, format, options);
      var numChars:int = charLocations.length;
      _helperImage.color = format.color;
      for (var i:int = 0; i < numChars; ++i) {
        var location:CharLocation = charLocations[i];
        _helperImage.texture = location.char.texture;
        _helperImage.readjustSize();
        _helperImage.x = location.x;
        _helperImage.y = location.y;
        _helperImage.scale = location.scale;
        meshBatch.addMesh(_helperImage);
      }
      CharLocation.rechargePool();
    }

    // The font texture is shared by every text and stays.
    public function clearMeshBatch(meshBatch:MeshBatch):void {
      meshBatch.clear();
    }

    // The glyphs of the text placed in the box, in the field's coordinates. The result is lent from
    // the location pools until the next CharLocation.rechargePool().
    private function arrangeChars(width:Number, height:Number, text:String, format:TextFormat,
                                  options:TextOptions):Vector.<CharLocation> {
      if (text == null || text.length == 0) return CharLocation.vectorFromPool();
      if (options == null) options = sDefaultOptions;

      var kerning:Boolean = format.kerning;
      var leading:Number = format.leading;
      var hAlign:String = format.horizontalAlign;
      var vAlign:String = format.verticalAlign;
      var fontSize:Number = format.size;
      var autoScale:Boolean = options.autoScale;
      var wordWrap:Boolean = options.wordWrap;

      var finished:Boolean = false;
      var charLocation:CharLocation;
      var numChars:int;
      var containerWidth:Number;
      var containerHeight:Number;
      var scale:Number;
      var i:int;
      var currentY:Number = 0;

      if (fontSize < 0) fontSize *= -_size;

      while (!finished) {
        sLines.length = 0;
        scale = fontSize / _size;
        containerWidth = width / scale;
        containerHeight = height / scale;

        if (_lineHeight <= containerHeight) {
          var lastWhiteSpace:int = -1;
          var lastCharID:int = -1;
          var currentX:Number = 0;
          var currentLine:Vector.<CharLocation> = CharLocation.vectorFromPool();
          currentY = 0;
          numChars = text.length;

          for (i = 0; i < numChars; ++i) {
            var lineFull:Boolean = false;
            var charID:int = text.charCodeAt(i);
            var char:BitmapChar = getChar(charID);

            if (charID == CHAR_NEWLINE || charID == CHAR_CARRIAGE_RETURN) {
              lineFull = true;
            } else if (char == null) {
              trace("[Skylark] Font: " + _name + " missing character: " + text.charAt(i) + " id: " + charID);
            } else {
              if (charID == CHAR_SPACE || charID == CHAR_TAB) lastWhiteSpace = i;
              if (kerning) currentX += char.getKerning(lastCharID);

              charLocation = CharLocation.instanceFromPool(char);
              charLocation.x = currentX + char.xOffset;
              charLocation.y = currentY + char.yOffset;
              currentLine[currentLine.length] = charLocation;

              currentX += char.xAdvance;
              lastCharID = charID;

              if (charLocation.x + char.width > containerWidth) {
                if (wordWrap) {
                  // A word longer than the box shrinks the text rather than breaking it.
                  if (autoScale && lastWhiteSpace == -1) break;
                  // Back to the last whitespace, or to the overflowing glyph when there is none.
                  var numCharsToRemove:int = lastWhiteSpace == -1 ? 1 : i - lastWhiteSpace;
                  currentLine.splice(currentLine.length - numCharsToRemove, numCharsToRemove);
                  if (currentLine.length == 0) break;
                  i -= numCharsToRemove;
                } else {
                  if (autoScale) break;
                  currentLine.pop();
                  // The rest of the line is dropped up to the next newline.
                  while (i < numChars - 1 && text.charCodeAt(i) != CHAR_NEWLINE) ++i;
                }
                lineFull = true;
              }
            }

            if (i == numChars - 1) {
              sLines[sLines.length] = currentLine;
              finished = true;
            } else if (lineFull) {
              sLines[sLines.length] = currentLine;
              // The whitespace the line was broken at is not kept at its end.
              if (lastWhiteSpace == i) currentLine.pop();
              if (currentY + leading + 2 * _lineHeight <= containerHeight) {
                currentLine = CharLocation.vectorFromPool();
                currentX = 0;
                currentY += _lineHeight + leading;
                lastWhiteSpace = -1;
                lastCharID = -1;
              } else {
                break;
              }
            }
          }
        }

        if (autoScale && !finished && fontSize > 3) fontSize -= 1;
        else finished = true;
      }

      var finalLocations:Vector.<CharLocation> = CharLocation.vectorFromPool();
      var numLines:int = sLines.length;
      var bottom:Number = currentY + _lineHeight;
      var yOffset:int = 0;

      if (vAlign == Align.BOTTOM) yOffset = containerHeight - bottom;
      else if (vAlign == Align.CENTER) yOffset = (containerHeight - bottom) / 2;

      for (var lineID:int = 0; lineID < numLines; ++lineID) {
        var line:Vector.<CharLocation> = sLines[lineID];
        numChars = line.length;
        if (numChars == 0) continue;

        // Right alignment measures to the last glyph's advance, not its width.
        var xOffset:int = 0;
        var lastLocation:CharLocation = line[line.length - 1];
        var right:Number = lastLocation.x - lastLocation.char.xOffset + lastLocation.char.xAdvance;

        if (hAlign == Align.RIGHT) xOffset = containerWidth - right;
        else if (hAlign == Align.CENTER) xOffset = (containerWidth - right) / 2;

        for (var c:int = 0; c < numChars; ++c) {
          charLocation = line[c];
          charLocation.x = scale * (charLocation.x + xOffset + _offsetX);
          charLocation.y = scale * (charLocation.y + yOffset + _offsetY);
          charLocation.scale = scale;
          // Glyphs without area, such as a space, are placed but not drawn.
          if (charLocation.char.width > 0 && charLocation.char.height > 0) {
            finalLocations[finalLocations.length] = charLocation;
          }
        }
      }
      return finalLocations;
    }

    public function get name():String { return _name; }
    public function get size():Number { return _size; }
    public function get lineHeight():Number { return _lineHeight; }
    public function set lineHeight(value:Number):void { _lineHeight = value; }
    // Applies to mesh-batch output; images of createSprite keep their own smoothing.
    public function get smoothing():String { return _helperImage.textureSmoothing; }
    public function set smoothing(value:String):void { _helperImage.textureSmoothing = value; }
    public function get baseline():Number { return _baseline; }
    public function set baseline(value:Number):void { _baseline = value; }
    public function get offsetX():Number { return _offsetX; }
    public function set offsetX(value:Number):void { _offsetX = value; }
    public function get offsetY():Number { return _offsetY; }
    public function set offsetY(value:Number):void { _offsetY = value; }
    public function get texture():Texture { return _texture; }
  }
}
