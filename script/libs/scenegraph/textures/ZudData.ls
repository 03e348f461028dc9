// The header of ZUD compressed-texture data: format, size, number of levels and whether it holds a
// cube map, read so that a texture of the right kind can be made before the data is uploaded. The
// bytes are kept, not copied.
package skylark.textures {
  import lumio.utils.ByteArray;

  public class ZudData {
    private var _format:String;
    private var _width:int;
    private var _height:int;
    private var _numTextures:int;
    private var _isCubeMap:Boolean;
    private var _data:ByteArray;

    // The newer layout marks itself with 255 at offset 6 and has its format byte at 12, the older
    // one at 6. In the newer layout byte 5 may override the level count: bit 0 for the first level
    // only, else bits 1 to 7.
    public function ZudData(data:ByteArray) {
      if (!isZudData(data)) throw new ArgumentError("Invalid ZUD data");

      var newLayout:Boolean = data[6] == 255;
      data.position = newLayout ? 12 : 6;

      var formatByte:int = data.readUnsignedByte();
      _format = formatName(formatByte & 0x7f);
      _width = Math.pow(2, data.readUnsignedByte());
      _height = Math.pow(2, data.readUnsignedByte());
      _numTextures = data.readUnsignedByte();
      _isCubeMap = (formatByte & 0x80) != 0;
      _data = data;

      var levelsByte:int = data[5];
      if (levelsByte != 0 && newLayout) _numTextures = (levelsByte & 0x01) ? 1 : levelsByte >> 1;
    }

    private static function formatName(code:int):String {
      switch (code) {
        case 0: case 1: return "bgra";
        case 2: case 3: case 12: return "compressed";
        case 4: case 5: case 13: return "compressedAlpha";
        default: throw new Error("Invalid ZUD format");
      }
    }

    // At least three bytes, spelling "ZUD".
    public static function isZudData(data:ByteArray):Boolean {
      if (data.length < 3) return false;
      return String.fromCharCode(data[0], data[1], data[2]) == "ZUD";
    }

    public function get format():String { return _format; }
    public function get width():int { return _width; }
    public function get height():int { return _height; }
    public function get numTextures():int { return _numTextures; }
    public function get isCubeMap():Boolean { return _isCubeMap; }
    public function get data():ByteArray { return _data; }
  }
}
