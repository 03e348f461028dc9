// The layout of one vertex in an interleaved vertex buffer: named attributes packed one after the
// other without padding. Formats are written as "name:format" descriptions separated by commas,
// parsed once and interned, so that every string with the same normalised form gives the very same
// object and two layouts are equal exactly when they are the same format object. A format never
// changes once `fromString` returned it.
package skylark.rendering {
  import lumio.display3D.VertexBuffer3D;
  import lumio.utils.Dictionary;

  import skylark.core.Skylark;
  import skylark.utils.StringUtil;

  public class VertexDataFormat {
    private var _format:String;
    private var _vertexSize:int;
    private var _attributes:Vector.<VertexDataAttribute>;
    // The offsets of the position and color attributes (0 in a format without one) and of the texture
    // coordinates (-1 without them), found once here: every VertexData of the format keeps them at
    // hand, and looking them up by name was a large part of making one and of setting its points.
    private var _positionOffset:int;
    private var _colorOffset:int;
    private var _texCoordsOffset:int = -1;

    // Every format ever returned, under the strings it was asked for by and its normalised string.
    private static var sFormats:Dictionary = new Dictionary();

    // An empty layout; only `fromString` fills one.
    public function VertexDataFormat() {
      _attributes = new Vector.<VertexDataAttribute>();
    }

    public static function fromString(format:String):VertexDataFormat {
      if (format in sFormats) return sFormats[format] as VertexDataFormat;
      var instance:VertexDataFormat = new VertexDataFormat();
      instance.parseFormat(format);
      var normalized:String = instance._format;
      if (normalized in sFormats) instance = sFormats[normalized] as VertexDataFormat;
      sFormats[format] = instance;
      sFormats[normalized] = instance;
      return instance;
    }

    // This layout with the given attributes appended.
    public function extend(format:String):VertexDataFormat {
      return fromString(_format + ", " + format);
    }

    public function getSize(attrName:String):int { return getAttribute(attrName).size; }
    public function getSizeIn32Bits(attrName:String):int { return getAttribute(attrName).size / 4; }
    public function getOffset(attrName:String):int { return getAttribute(attrName).offset; }
    public function getOffsetIn32Bits(attrName:String):int { return getAttribute(attrName).offset / 4; }
    public function getFormat(attrName:String):String { return getAttribute(attrName).format; }
    public function getName(attrIndex:int):String { return _attributes[attrIndex].name; }
    public function hasAttribute(attrName:String):Boolean { return getAttribute(attrName) != null; }

    // Binds the named attribute of the buffer to a vertex attribute register of the current context.
    public function setVertexBufferAt(index:int, buffer:VertexBuffer3D, attrName:String):void {
      var attribute:VertexDataAttribute = getAttribute(attrName);
      Skylark.context.setVertexBufferAt(index, buffer, attribute.offset / 4, attribute.format);
    }

    public function toString():String { return _format; }

    // The descriptions in order, each trimmed, laid out one after the other; the normalised string
    // joins them with ", ". A null or empty string only empties the normalised string.
    private function parseFormat(format:String):void {
      if (format == null || format == "") {
        _format = "";
        return;
      }
      _attributes.length = 0;
      _format = "";
      var descriptions:Array = format.split(",");
      var offset:int = 0;
      for (var i:int = 0; i < descriptions.length; ++i) {
        var description:String = descriptions[i];
        var parts:Array = description.split(":");
        if (parts.length != 2) throw new ArgumentError("Missing colon: " + description);
        var name:String = StringUtil.trim(parts[0]);
        var attrFormat:String = StringUtil.trim(parts[1]);
        if (name.length == 0 || attrFormat.length == 0) {
          throw new ArgumentError("Invalid format string: " + description);
        }
        var attribute:VertexDataAttribute = new VertexDataAttribute(name, attrFormat, offset);
        offset += attribute.size;
        _format += (i == 0 ? "" : ", ") + name + ":" + attrFormat;
        _attributes[_attributes.length] = attribute;
      }
      _vertexSize = offset;
      _positionOffset = hasAttribute("position") ? getOffset("position") : 0;
      _colorOffset = hasAttribute("color") ? getOffset("color") : 0;
      _texCoordsOffset = hasAttribute("texCoords") ? getOffset("texCoords") : -1;
    }

    internal function getAttribute(attrName:String):VertexDataAttribute {
      for (var i:int = 0; i < _attributes.length; ++i) {
        var attribute:VertexDataAttribute = _attributes[i];
        if (attribute.name == attrName) return attribute;
      }
      return null;
    }

    internal function get attributes():Vector.<VertexDataAttribute> { return _attributes; }
    internal function get positionOffset():int { return _positionOffset; }
    internal function get colorOffset():int { return _colorOffset; }
    internal function get texCoordsOffset():int { return _texCoordsOffset; }

    public function get formatString():String { return _format; }
    public function get vertexSize():int { return _vertexSize; }
    public function get vertexSizeIn32Bits():int { return _vertexSize / 4; }
    public function get numAttributes():int { return _attributes.length; }
  }
}
