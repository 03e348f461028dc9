// The triangle indices of one mesh as little-endian 16-bit values, ready for an index buffer. Most
// meshes are quads, so index data starts in the quad layout, where nothing is stored: quad q is the
// triangles (4q, 4q+1, 4q+2) and (4q+1, 4q+3, 4q+2), read from one static array that every instance
// shares. Appending such quads, or copying them into quad-layout data at a matching offset, only
// changes the count. The first index that breaks the pattern switches the object, once, to storing
// its own indices. An index that does not fit in 16 bits is refused with a RangeError: stored, it
// would wrap and the mesh would draw other vertices.
package skylark.rendering {
  import lumio.display3D.Context3D;
  import lumio.display3D.IndexBuffer3D;
  import lumio.errors.EOFError;
  import lumio.utils.ByteArray;
  import lumio.utils.Endian;

  import skylark.core.Skylark;
  import skylark.errors.MissingContextError;
  import skylark.utils.StringUtil;

  public class IndexData {
    public static const INDEX_SIZE:int = 2;
    // Quads whose implied indices all fit in 16 bits.
    private static const MAX_QUADS:int = 16384;

    private var _rawData:ByteArray;
    private var _numIndices:int;
    private var _initialCapacity:int;
    private var _useQuadLayout:Boolean;

    // The implied quad indices, quad after quad; it only grows, and is never rewritten.
    private static var sQuadData:ByteArray = new ByteArray();
    private static var sQuadDataNumIndices:uint = 0;
    private static var sVector:Vector.<uint> = new Vector.<uint>();
    private static var sTrimData:ByteArray = new ByteArray();

    public function IndexData(initialCapacity:int = 48) {
      _numIndices = 0;
      _initialCapacity = initialCapacity;
      _useQuadLayout = true;
    }

    public function clear():void {
      if (_rawData) _rawData.clear();
      _numIndices = 0;
      _useQuadLayout = true;
    }

    public function clone():IndexData {
      var clone:IndexData = new IndexData(_numIndices);
      if (!_useQuadLayout) {
        clone.switchToGenericData();
        clone._rawData.writeBytes(_rawData);
      }
      clone._numIndices = _numIndices;
      return clone;
    }

    // Copies a range into the target from targetIndexID on, each index raised by offset.
    public function copyTo(target:IndexData, targetIndexID:int = 0, offset:int = 0,
                           indexID:int = 0, numIndices:int = -1):void {
      if (numIndices < 0 || indexID + numIndices > _numIndices) numIndices = _numIndices - indexID;

      var sourceData:ByteArray, targetData:ByteArray;
      var newNumIndices:int = targetIndexID + numIndices;
      // A generic target grows its bytes with its count, so that every index it counts exists.
      if (target._numIndices < newNumIndices) {
        target._numIndices = newNumIndices;
        if (sQuadDataNumIndices < newNumIndices) ensureQuadDataCapacity(newNumIndices);
        if (!target._useQuadLayout) target._rawData.length = newNumIndices * INDEX_SIZE;
      }

      if (_useQuadLayout) {
        if (target._useQuadLayout) {
          if (keepsQuadPattern(targetIndexID, offset, indexID, numIndices)) return;
          target.switchToGenericData();
        }
        sourceData = sQuadData;
        targetData = target._rawData;
        // Quad indices raised by a whole number of quads are the ones further along the quad data.
        if ((offset & 3) == 0) {
          indexID += 6 * offset / 4;
          offset = 0;
          ensureQuadDataCapacity(indexID + numIndices);
        }
      } else {
        if (target._useQuadLayout) target.switchToGenericData();
        sourceData = _rawData;
        targetData = target._rawData;
      }

      targetData.position = targetIndexID * INDEX_SIZE;
      if (offset == 0) {
        if (numIndices > 0) targetData.writeBytes(sourceData, indexID * INDEX_SIZE, numIndices * INDEX_SIZE);
        return;
      }
      sourceData.position = indexID * INDEX_SIZE;
      // Two indices a step, as one word: the first index in its low half.
      while (numIndices > 1) {
        var pair:uint = sourceData.readUnsignedInt();
        var low:int = checkedIndex((pair & 0xFFFF) + offset);
        var high:int = checkedIndex((pair >>> 16) + offset);
        targetData.writeUnsignedInt((high << 16) | low);
        numIndices -= 2;
      }
      if (numIndices) targetData.writeShort(checkedIndex(sourceData.readUnsignedShort() + offset));
    }

    // Whether quad indices copied into quad-layout data at targetIndexID, raised by offset, are the
    // target's own implied indices there.
    private static function keepsQuadPattern(targetIndexID:int, offset:int, indexID:int, numIndices:int):Boolean {
      var distance:int = targetIndexID - indexID;
      var distanceInQuads:int = distance / 6;
      var offsetInQuads:int = offset / 4;
      if (distanceInQuads == offsetInQuads && (offset & 3) == 0 && distanceInQuads * 6 == distance) return true;
      if (numIndices > 2) return false;
      for (var i:int = 0; i < numIndices; ++i) {
        if (getBasicQuadIndexAt(indexID + i) + offset != getBasicQuadIndexAt(targetIndexID + i)) return false;
      }
      return true;
    }

    public function setIndex(indexID:int, index:uint):void {
      checkedIndex(index);
      if (_numIndices < indexID + 1) numIndices = indexID + 1;
      if (_useQuadLayout) {
        if (getBasicQuadIndexAt(indexID) == index) return;
        switchToGenericData();
      }
      _rawData.position = indexID * INDEX_SIZE;
      _rawData.writeShort(index);
    }

    public function getIndex(indexID:int):int {
      if (_useQuadLayout) {
        if (indexID < _numIndices) return getBasicQuadIndexAt(indexID);
        throw new EOFError();
      }
      _rawData.position = indexID * INDEX_SIZE;
      return _rawData.readUnsignedShort();
    }

    public function offsetIndices(offset:int, indexID:int = 0, numIndices:int = -1):void {
      if (numIndices < 0 || indexID + numIndices > _numIndices) numIndices = _numIndices - indexID;
      var endIndex:int = indexID + numIndices;
      for (var i:int = indexID; i < endIndex; ++i) setIndex(i, getIndex(i) + offset);
    }

    public function addTriangle(a:uint, b:uint, c:uint):void {
      checkedIndex(a);
      checkedIndex(b);
      checkedIndex(c);
      if (_useQuadLayout) {
        if (a == getBasicQuadIndexAt(_numIndices)) {
          var oddTriangleID:Boolean = (_numIndices & 1) != 0;
          if ((!oddTriangleID && b == a + 1 && c == b + 1) || (oddTriangleID && c == a + 1 && b == c + 1)) {
            _numIndices += 3;
            ensureQuadDataCapacity(_numIndices);
            return;
          }
        }
        switchToGenericData();
      }
      _rawData.position = _numIndices * INDEX_SIZE;
      _rawData.writeShort(a);
      _rawData.writeShort(b);
      _rawData.writeShort(c);
      _numIndices += 3;
    }

    // The quad (a, b, c, d) with a top-left, b top-right, c bottom-left and d bottom-right: the
    // triangles (a, b, c) and (b, d, c).
    public function addQuad(a:uint, b:uint, c:uint, d:uint):void {
      checkedIndex(a);
      checkedIndex(b);
      checkedIndex(c);
      checkedIndex(d);
      if (_useQuadLayout) {
        if (a == getBasicQuadIndexAt(_numIndices) && b == a + 1 && c == b + 1 && d == c + 1) {
          _numIndices += 6;
          ensureQuadDataCapacity(_numIndices);
          return;
        }
        switchToGenericData();
      }
      _rawData.position = _numIndices * INDEX_SIZE;
      _rawData.writeShort(a);
      _rawData.writeShort(b);
      _rawData.writeShort(c);
      _rawData.writeShort(b);
      _rawData.writeShort(d);
      _rawData.writeShort(c);
      _numIndices += 6;
    }

    public function toVector(out:Vector.<uint> = null):Vector.<uint> {
      if (out == null) out = new Vector.<uint>(_numIndices);
      else out.length = _numIndices;
      var rawData:ByteArray = _useQuadLayout ? sQuadData : _rawData;
      rawData.position = 0;
      for (var i:int = 0; i < _numIndices; ++i) out[i] = rawData.readUnsignedShort();
      return out;
    }

    public function toString():String {
      var string:String = StringUtil.format('[IndexData numIndices={0} indices="{1}"]', _numIndices,
                                            toVector(sVector).join(","));
      sVector.length = 0;
      return string;
    }

    // Leaves the quad layout, storing the implied indices so far.
    private function switchToGenericData():void {
      if (!_useQuadLayout) return;
      _useQuadLayout = false;
      if (_rawData == null) {
        _rawData = new ByteArray();
        _rawData.endian = Endian.LITTLE_ENDIAN;
        _rawData.length = _initialCapacity * INDEX_SIZE;
        _rawData.length = _numIndices * INDEX_SIZE;
      }
      if (_numIndices) _rawData.writeBytes(sQuadData, 0, _numIndices * INDEX_SIZE);
    }

    // Makes the shared quad data hold at least numIndices indices, whole quads of them.
    private static function ensureQuadDataCapacity(numIndices:int):void {
      if (sQuadDataNumIndices >= numIndices) return;
      var oldNumQuads:int = sQuadDataNumIndices / 6;
      var newNumQuads:int = Math.ceil(numIndices / 6);
      if (newNumQuads > MAX_QUADS) checkedIndex(newNumQuads * 4 - 1);
      sQuadData.endian = Endian.LITTLE_ENDIAN;
      sQuadData.position = sQuadData.length;
      sQuadDataNumIndices = newNumQuads * 6;
      for (var i:int = oldNumQuads; i < newNumQuads; ++i) {
        sQuadData.writeShort(4 * i);
        sQuadData.writeShort(4 * i + 1);
        sQuadData.writeShort(4 * i + 2);
        sQuadData.writeShort(4 * i + 1);
        sQuadData.writeShort(4 * i + 3);
        sQuadData.writeShort(4 * i + 2);
      }
    }

    // The implied index at a position of the quad layout.
    private static function getBasicQuadIndexAt(indexID:int):int {
      var quadID:int = indexID / 6;
      var posInQuad:int = indexID - quadID * 6;
      var offset:int;
      if (posInQuad == 0) offset = 0;
      else if (posInQuad == 1 || posInQuad == 3) offset = 1;
      else if (posInQuad == 2 || posInQuad == 5) offset = 2;
      else offset = 3;
      return quadID * 4 + offset;
    }

    // The value when it fits in 16 bits.
    private static function checkedIndex(index:Number):int {
      if (index < 0 || index > 0xFFFF) throw new RangeError("Index " + index + " does not fit in 16 bits");
      return index;
    }

    // GPU buffers.

    public function createIndexBuffer(upload:Boolean = false, bufferUsage:String = "staticDraw"):IndexBuffer3D {
      var context:Context3D = Skylark.context;
      if (context == null) throw new MissingContextError();
      if (_numIndices == 0) return null;
      var buffer:IndexBuffer3D = context.createIndexBuffer(_numIndices, bufferUsage);
      if (upload) uploadToIndexBuffer(buffer);
      return buffer;
    }

    public function uploadToIndexBuffer(buffer:IndexBuffer3D, indexID:int = 0, numIndices:int = -1):void {
      if (numIndices < 0 || indexID + numIndices > _numIndices) numIndices = _numIndices - indexID;
      if (numIndices > 0) buffer.uploadFromByteArray(rawData, 0, indexID, numIndices);
    }

    public function trim():void {
      if (_useQuadLayout) return;
      sTrimData.length = _rawData.length;
      sTrimData.position = 0;
      sTrimData.writeBytes(_rawData);
      _rawData.clear();
      _rawData.length = sTrimData.length;
      _rawData.writeBytes(sTrimData);
      sTrimData.clear();
    }

    // Accessors.

    public function get numIndices():int { return _numIndices; }

    // In quad layout the new indices are implied ones, in generic layout zeros; a count of 0 returns
    // to the quad layout.
    public function set numIndices(value:int):void {
      if (value != _numIndices) {
        if (_useQuadLayout) ensureQuadDataCapacity(value);
        else _rawData.length = value * INDEX_SIZE;
        if (value == 0) _useQuadLayout = true;
        _numIndices = value;
      }
    }

    public function get numTriangles():int { return _numIndices / 3; }
    public function set numTriangles(value:int):void { numIndices = value * 3; }

    public function get numQuads():int { return _numIndices / 6; }
    public function set numQuads(value:int):void { numIndices = value * 6; }

    public function get indexSizeInBytes():int { return INDEX_SIZE; }

    public function get useQuadLayout():Boolean { return _useQuadLayout; }

    // Entering the quad layout discards the stored indices for the implied pattern.
    public function set useQuadLayout(value:Boolean):void {
      if (value == _useQuadLayout) return;
      if (value) {
        ensureQuadDataCapacity(_numIndices);
        _rawData.length = 0;
        _useQuadLayout = true;
      } else {
        switchToGenericData();
      }
    }

    // The shared quad data in quad layout, which may hold more than numIndices indices.
    public function get rawData():ByteArray { return _useQuadLayout ? sQuadData : _rawData; }
  }
}
