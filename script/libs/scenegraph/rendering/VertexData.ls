// The vertices of one mesh as interleaved little-endian bytes laid out by a vertex format, ready for a
// vertex buffer in one upload. Floats are stored in single precision; a colour attribute is the four
// bytes R, G, B, A, read as one word and byte-swapped so that arithmetic sees 0xRRGGBBAA, with the
// colour channels multiplied by alpha unless the data is told otherwise. The tinted flag says whether
// some vertex colour may differ from opaque white, so that shaders can skip the colour product.
package skylark.rendering {
  import lumio.display3D.Context3D;
  import lumio.display3D.VertexBuffer3D;
  import lumio.errors.IllegalOperationError;
  import lumio.geom.Matrix;
  import lumio.geom.Matrix3D;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;
  import lumio.geom.Vector3D;
  import lumio.utils.ByteArray;
  import lumio.utils.Endian;

  import skylark.core.Skylark;
  import skylark.errors.MissingContextError;
  import skylark.utils.MathUtil;
  import skylark.utils.MatrixUtil;
  import skylark.utils.StringUtil;

  public class VertexData {
    private var _rawData:ByteArray;
    private var _numVertices:int;
    private var _format:VertexDataFormat;
    private var _attributes:Vector.<VertexDataAttribute>;
    private var _numAttributes:int;
    private var _premultipliedAlpha:Boolean;
    private var _tinted:Boolean;
    private var _posOffset:int;
    private var _colOffset:int;
    private var _texOffset:int;
    private var _vertexSize:int;

    // Scratch objects of every instance; sBytes is always left empty.
    private static var sHelperPoint:Point = new Point();
    private static var sHelperPoint3D:Vector3D = new Vector3D();
    private static var sBytes:ByteArray = new ByteArray();

    // The format is null (the mesh layout: position, texture coordinates and colour), a format
    // object or a format string; the capacity reserves storage for that many vertices.
    public function VertexData(format:* = null, initialCapacity:int = 32) {
      if (format == null) _format = MeshEffect.VERTEX_FORMAT;
      else if (format is VertexDataFormat) _format = format;
      else if (format is String) _format = VertexDataFormat.fromString(format as String);
      else throw new ArgumentError("'format' must be String or VertexDataFormat");

      takeOverFormat();
      _numVertices = 0;
      _premultipliedAlpha = true;
      _rawData = new ByteArray();
      _rawData.endian = sBytes.endian = Endian.LITTLE_ENDIAN;
      _rawData.length = initialCapacity * _vertexSize;
      _rawData.length = 0;
    }

    // The cached view of the format: its attributes, their count, the vertex size and the offsets
    // of "position" and "color" (0 when the format has none) and "texCoords" (-1 when it has none).
    private function takeOverFormat():void {
      _attributes = _format.attributes;
      _numAttributes = _attributes.length;
      _posOffset = _format.positionOffset;
      _colOffset = _format.colorOffset;
      _texOffset = _format.texCoordsOffset;
      _vertexSize = _format.vertexSize;
    }

    public function clear():void {
      _rawData.clear();
      _numVertices = 0;
      _tinted = false;
    }

    public function clone():VertexData {
      var clone:VertexData = new VertexData(_format, _numVertices);
      clone._rawData.writeBytes(_rawData);
      clone._numVertices = _numVertices;
      clone._premultipliedAlpha = _premultipliedAlpha;
      clone._tinted = _tinted;
      return clone;
    }

    // Copies a range of vertices into the target from targetVertexID on, the positions transformed
    // by the matrix when one is given. Between different formats only the attributes both have are
    // copied, and the target's other attributes of new vertices are zero (colours white).
    public function copyTo(target:VertexData, targetVertexID:int = 0, matrix:Matrix = null,
                           vertexID:int = 0, numVertices:int = -1):void {
      if (numVertices < 0 || vertexID + numVertices > _numVertices) numVertices = _numVertices - vertexID;

      if (_format === target._format) {
        if (target._numVertices < targetVertexID + numVertices) target._numVertices = targetVertexID + numVertices;
        target._tinted ||= _tinted;

        var targetData:ByteArray = target._rawData;
        targetData.position = targetVertexID * _vertexSize;
        if (numVertices > 0) targetData.writeBytes(_rawData, vertexID * _vertexSize, numVertices * _vertexSize);

        if (matrix) {
          var position:int = targetVertexID * _vertexSize + _posOffset;
          var end:int = position + numVertices * _vertexSize;
          while (position < end) {
            targetData.position = position;
            var x:Number = targetData.readFloat();
            var y:Number = targetData.readFloat();
            targetData.position = position;
            targetData.writeFloat(matrix.a * x + matrix.c * y + matrix.tx);
            targetData.writeFloat(matrix.d * y + matrix.b * x + matrix.ty);
            position += _vertexSize;
          }
        }
      } else {
        if (target._numVertices < targetVertexID + numVertices) target.numVertices = targetVertexID + numVertices;
        for (var i:int = 0; i < _numAttributes; ++i) {
          var srcAttr:VertexDataAttribute = _attributes[i];
          var tgtAttr:VertexDataAttribute = target.getAttribute(srcAttr.name);
          if (tgtAttr) {
            copyAttributeTo_internal(target, targetVertexID, srcAttr.offset == _posOffset ? matrix : null,
                                     srcAttr, tgtAttr, vertexID, numVertices);
          }
        }
      }
    }

    public function copyAttributeTo(target:VertexData, targetVertexID:int, attrName:String, matrix:Matrix = null,
                                    vertexID:int = 0, numVertices:int = -1):void {
      var sourceAttribute:VertexDataAttribute = getAttribute(attrName);
      var targetAttribute:VertexDataAttribute = target.getAttribute(attrName);
      if (sourceAttribute == null) throw new ArgumentError("Attribute '" + attrName + "' not found in source data");
      if (targetAttribute == null) throw new ArgumentError("Attribute '" + attrName + "' not found in target data");
      if (sourceAttribute.isColor) target._tinted ||= _tinted;
      copyAttributeTo_internal(target, targetVertexID, matrix, sourceAttribute, targetAttribute, vertexID, numVertices);
    }

    // One attribute of a range of vertices into the same-format attribute of the target, word by
    // word, or as a transformed point when a matrix is given.
    private function copyAttributeTo_internal(target:VertexData, targetVertexID:int, matrix:Matrix,
                                              sourceAttribute:VertexDataAttribute,
                                              targetAttribute:VertexDataAttribute,
                                              vertexID:int, numVertices:int):void {
      if (sourceAttribute.format != targetAttribute.format) {
        throw new IllegalOperationError("Attribute formats differ between source and target");
      }
      if (numVertices < 0 || vertexID + numVertices > _numVertices) numVertices = _numVertices - vertexID;
      if (target._numVertices < targetVertexID + numVertices) target._numVertices = targetVertexID + numVertices;

      var sourceData:ByteArray = _rawData;
      var targetData:ByteArray = target._rawData;
      var sourceDelta:int = _vertexSize - sourceAttribute.size;
      var targetDelta:int = target._vertexSize - targetAttribute.size;
      var attributeSizeIn32Bits:int = sourceAttribute.size / 4;
      sourceData.position = vertexID * _vertexSize + sourceAttribute.offset;
      targetData.position = targetVertexID * target._vertexSize + targetAttribute.offset;

      for (var i:int = 0; i < numVertices; ++i) {
        if (matrix) {
          var x:Number = sourceData.readFloat();
          var y:Number = sourceData.readFloat();
          targetData.writeFloat(matrix.a * x + matrix.c * y + matrix.tx);
          targetData.writeFloat(matrix.d * y + matrix.b * x + matrix.ty);
        } else {
          for (var j:int = 0; j < attributeSizeIn32Bits; ++j) targetData.writeUnsignedInt(sourceData.readUnsignedInt());
        }
        sourceData.position += sourceDelta;
        targetData.position += targetDelta;
      }
    }

    // Cuts the bytes to exactly the vertices in use, in fresh storage; bytes that already hold exactly
    // those vertices stay where they are (a quad trims its four vertices each time it is laid out).
    public function trim():void {
      var numBytes:int = _numVertices * _vertexSize;
      if (_rawData.length == numBytes) {
        _rawData.position = numBytes;
        return;
      }
      if (numBytes > 0) sBytes.writeBytes(_rawData, 0, numBytes);
      _rawData.clear();
      _rawData.length = numBytes;
      _rawData.writeBytes(sBytes);
      sBytes.clear();
    }

    public function toString():String {
      return StringUtil.format('[VertexData format="{0}" numVertices={1}]', _format.formatString, _numVertices);
    }

    // Typed access. The setters first grow the data to hold the vertex; the getters never grow.

    public function getFloat(vertexID:int, attrName:String):Number {
      _rawData.position = vertexID * _vertexSize + getAttribute(attrName).offset;
      return _rawData.readFloat();
    }

    public function setFloat(vertexID:int, attrName:String, value:Number):void {
      if (_numVertices < vertexID + 1) numVertices = vertexID + 1;
      _rawData.position = vertexID * _vertexSize + getAttribute(attrName).offset;
      _rawData.writeFloat(value);
    }

    public function getPoint(vertexID:int, attrName:String, out:Point = null):Point {
      if (out == null) out = new Point();
      _rawData.position = vertexID * _vertexSize + pointOffset(attrName);
      out.x = _rawData.readFloat();
      out.y = _rawData.readFloat();
      return out;
    }

    public function setPoint(vertexID:int, attrName:String, x:Number, y:Number):void {
      if (_numVertices < vertexID + 1) numVertices = vertexID + 1;
      _rawData.position = vertexID * _vertexSize + pointOffset(attrName);
      _rawData.writeFloat(x);
      _rawData.writeFloat(y);
    }

    // The corners of a rectangle as four vertices from vertexID on (top left, top right, bottom left,
    // bottom right) of one point attribute: the four setPoint calls of a quad's layout in one, the data
    // grown and the attribute looked up as the first of them does.
    public function setQuadPoints(vertexID:int, attrName:String, left:Number, top:Number, right:Number,
                                  bottom:Number):void {
      if (_numVertices < vertexID + 1) numVertices = vertexID + 1;
      var position:int = vertexID * _vertexSize + pointOffset(attrName);
      if (_numVertices < vertexID + 4) numVertices = vertexID + 4;
      _rawData.position = position;
      _rawData.writeFloat(left);
      _rawData.writeFloat(top);
      _rawData.position = position + _vertexSize;
      _rawData.writeFloat(right);
      _rawData.writeFloat(top);
      _rawData.position = position + 2 * _vertexSize;
      _rawData.writeFloat(left);
      _rawData.writeFloat(bottom);
      _rawData.position = position + 3 * _vertexSize;
      _rawData.writeFloat(right);
      _rawData.writeFloat(bottom);
    }

    public function getPoint3D(vertexID:int, attrName:String, out:Vector3D = null):Vector3D {
      if (out == null) out = new Vector3D();
      _rawData.position = vertexID * _vertexSize + getAttribute(attrName).offset;
      out.x = _rawData.readFloat();
      out.y = _rawData.readFloat();
      out.z = _rawData.readFloat();
      return out;
    }

    public function setPoint3D(vertexID:int, attrName:String, x:Number, y:Number, z:Number):void {
      if (_numVertices < vertexID + 1) numVertices = vertexID + 1;
      _rawData.position = vertexID * _vertexSize + getAttribute(attrName).offset;
      _rawData.writeFloat(x);
      _rawData.writeFloat(y);
      _rawData.writeFloat(z);
    }

    public function getPoint4D(vertexID:int, attrName:String, out:Vector3D = null):Vector3D {
      if (out == null) out = new Vector3D();
      _rawData.position = vertexID * _vertexSize + getAttribute(attrName).offset;
      out.x = _rawData.readFloat();
      out.y = _rawData.readFloat();
      out.z = _rawData.readFloat();
      out.w = _rawData.readFloat();
      return out;
    }

    public function setPoint4D(vertexID:int, attrName:String, x:Number, y:Number, z:Number, w:Number = 1.0):void {
      if (_numVertices < vertexID + 1) numVertices = vertexID + 1;
      _rawData.position = vertexID * _vertexSize + getAttribute(attrName).offset;
      _rawData.writeFloat(x);
      _rawData.writeFloat(y);
      _rawData.writeFloat(z);
      _rawData.writeFloat(w);
    }

    // 0xRRGGBB, with the alpha divided out of premultiplied data.
    public function getColor(vertexID:int, attrName:String = "color"):uint {
      _rawData.position = vertexID * _vertexSize + colorOffset(attrName);
      var rgba:uint = switchEndian(_rawData.readUnsignedInt());
      if (_premultipliedAlpha) rgba = unmultiplyAlpha(rgba);
      return (rgba >> 8) & 0xFFFFFF;
    }

    // The color of one vertex, its alpha kept: what colorize(attrName, color, getAlpha(vertexID,
    // attrName), vertexID, 1) does, as setColors over that one vertex once the data holds it.
    public function setColor(vertexID:int, attrName:String, color:uint):void {
      if (_numVertices < vertexID + 1) numVertices = vertexID + 1;
      setColors(attrName, color, vertexID, 1);
    }

    // The color of a range of vertices (all from vertexID on for -1), each keeping its alpha: setColor
    // vertex by vertex, with the attribute looked up once and the word made again only for a new alpha
    // (the same word, the same tint). A mesh's color is set this way.
    public function setColors(attrName:String, color:uint, vertexID:int = 0, numVertices:int = -1):void {
      if (numVertices < 0 || vertexID + numVertices > _numVertices) numVertices = _numVertices - vertexID;
      var position:int = vertexID * _vertexSize + colorOffset(attrName);
      var wordAlpha:int = -1;
      var word:uint = 0;
      for (var i:int = 0; i < numVertices; ++i) {
        _rawData.position = position;
        // The stored word's last byte is the alpha.
        var alpha:int = _rawData.readUnsignedInt() >>> 24;
        if (alpha != wordAlpha) {
          word = colorWord(color, alpha / 255.0, 1);
          wordAlpha = alpha;
        }
        _rawData.position = position;
        _rawData.writeUnsignedInt(word);
        position += _vertexSize;
      }
    }

    public function getAlpha(vertexID:int, attrName:String = "color"):Number {
      _rawData.position = vertexID * _vertexSize + colorOffset(attrName);
      return (switchEndian(_rawData.readUnsignedInt()) & 0xFF) / 255.0;
    }

    public function setAlpha(vertexID:int, attrName:String, alpha:Number):void {
      if (_numVertices < vertexID + 1) numVertices = vertexID + 1;
      colorize(attrName, getColor(vertexID, attrName), alpha, vertexID, 1);
    }

    // Bulk operations over a range of vertices.

    public function transformPoints(attrName:String, matrix:Matrix, vertexID:int = 0, numVertices:int = -1):void {
      if (numVertices < 0 || vertexID + numVertices > _numVertices) numVertices = _numVertices - vertexID;
      var position:int = vertexID * _vertexSize + pointOffset(attrName);
      var end:int = position + numVertices * _vertexSize;
      while (position < end) {
        _rawData.position = position;
        var x:Number = _rawData.readFloat();
        var y:Number = _rawData.readFloat();
        _rawData.position = position;
        _rawData.writeFloat(matrix.a * x + matrix.c * y + matrix.tx);
        _rawData.writeFloat(matrix.d * y + matrix.b * x + matrix.ty);
        position += _vertexSize;
      }
    }

    public function translatePoints(attrName:String, deltaX:Number, deltaY:Number,
                                    vertexID:int = 0, numVertices:int = -1):void {
      if (numVertices < 0 || vertexID + numVertices > _numVertices) numVertices = _numVertices - vertexID;
      var position:int = vertexID * _vertexSize + pointOffset(attrName);
      var end:int = position + numVertices * _vertexSize;
      while (position < end) {
        _rawData.position = position;
        var x:Number = _rawData.readFloat();
        var y:Number = _rawData.readFloat();
        _rawData.position = position;
        _rawData.writeFloat(x + deltaX);
        _rawData.writeFloat(y + deltaY);
        position += _vertexSize;
      }
    }

    // Multiplies the alphas by the factor; a factor of exactly 1 leaves everything as it is.
    public function scaleAlphas(attrName:String, factor:Number, vertexID:int = 0, numVertices:int = -1):void {
      if (factor == 1.0) return;
      if (numVertices < 0 || vertexID + numVertices > _numVertices) numVertices = _numVertices - vertexID;
      _tinted = true;

      var offset:int = colorOffset(attrName);
      for (var i:int = 0; i < numVertices; ++i) {
        var position:int = (vertexID + i) * _vertexSize + offset;
        var alpha:Number = clampedAlpha(_rawData[position + 3] / 255.0 * factor);
        if (alpha == 1.0 || !_premultipliedAlpha) {
          _rawData[position + 3] = int(alpha * 255.0);
        } else {
          _rawData.position = position;
          var rgba:uint = unmultiplyAlpha(switchEndian(_rawData.readUnsignedInt()));
          rgba = (rgba & 0xFFFFFF00) | (int(alpha * 255.0) & 0xFF);
          _rawData.position = position;
          _rawData.writeUnsignedInt(switchEndian(premultiplyAlpha(rgba)));
        }
      }
    }

    public function colorize(attrName:String = "color", color:uint = 0xFFFFFF, alpha:Number = 1.0,
                             vertexID:int = 0, numVertices:int = -1):void {
      if (numVertices < 0 || vertexID + numVertices > _numVertices) numVertices = _numVertices - vertexID;
      var offset:int = colorOffset(attrName);
      var word:uint = colorWord(color, clampedAlpha(alpha), numVertices);
      for (var i:int = 0; i < numVertices; ++i) {
        _rawData.position = (vertexID + i) * _vertexSize + offset;
        _rawData.writeUnsignedInt(word);
      }
    }

    public function getBounds(attrName:String = "position", matrix:Matrix = null, vertexID:int = 0,
                              numVertices:int = -1, out:Rectangle = null):Rectangle {
      if (out == null) out = new Rectangle();
      if (numVertices < 0 || vertexID + numVertices > _numVertices) numVertices = _numVertices - vertexID;

      if (numVertices == 0) {
        if (matrix == null) {
          out.setEmpty();
        } else {
          MatrixUtil.transformCoords(matrix, 0, 0, sHelperPoint);
          out.setTo(sHelperPoint.x, sHelperPoint.y, 0, 0);
        }
        return out;
      }

      var minX:Number = Number.MAX_VALUE, maxX:Number = -Number.MAX_VALUE;
      var minY:Number = Number.MAX_VALUE, maxY:Number = -Number.MAX_VALUE;
      var offset:int = pointOffset(attrName);
      for (var i:int = 0; i < numVertices; ++i) {
        _rawData.position = (vertexID + i) * _vertexSize + offset;
        var x:Number = _rawData.readFloat();
        var y:Number = _rawData.readFloat();
        if (matrix) {
          MatrixUtil.transformCoords(matrix, x, y, sHelperPoint);
          x = sHelperPoint.x;
          y = sHelperPoint.y;
        }
        if (minX > x) minX = x;
        if (maxX < x) maxX = x;
        if (minY > y) minY = y;
        if (maxY < y) maxY = y;
      }
      out.setTo(minX, minY, maxX - minX, maxY - minY);
      return out;
    }

    // The bounds of the points projected along the lines from the camera onto the plane z = 0.
    public function getBoundsProjected(attrName:String, matrix:Matrix3D, camPos:Vector3D, vertexID:int = 0,
                                       numVertices:int = -1, out:Rectangle = null):Rectangle {
      if (out == null) out = new Rectangle();
      if (camPos == null) throw new ArgumentError("camPos must not be null");
      if (numVertices < 0 || vertexID + numVertices > _numVertices) numVertices = _numVertices - vertexID;

      if (numVertices == 0) {
        projectPoint(matrix, camPos, 0, 0);
        out.setTo(sHelperPoint.x, sHelperPoint.y, 0, 0);
        return out;
      }

      var minX:Number = Number.MAX_VALUE, maxX:Number = -Number.MAX_VALUE;
      var minY:Number = Number.MAX_VALUE, maxY:Number = -Number.MAX_VALUE;
      var offset:int = pointOffset(attrName);
      for (var i:int = 0; i < numVertices; ++i) {
        _rawData.position = (vertexID + i) * _vertexSize + offset;
        var x:Number = _rawData.readFloat();
        var y:Number = _rawData.readFloat();
        projectPoint(matrix, camPos, x, y);
        if (minX > sHelperPoint.x) minX = sHelperPoint.x;
        if (maxX < sHelperPoint.x) maxX = sHelperPoint.x;
        if (minY > sHelperPoint.y) minY = sHelperPoint.y;
        if (maxY < sHelperPoint.y) maxY = sHelperPoint.y;
      }
      out.setTo(minX, minY, maxX - minX, maxY - minY);
      return out;
    }

    // (x, y, 0) through the matrix when there is one, projected into sHelperPoint.
    private function projectPoint(matrix:Matrix3D, camPos:Vector3D, x:Number, y:Number):void {
      if (matrix) MatrixUtil.transformCoords3D(matrix, x, y, 0, sHelperPoint3D);
      else sHelperPoint3D.setTo(x, y, 0);
      MathUtil.intersectLineWithXYPlane(camPos, sHelperPoint3D, sHelperPoint);
    }

    // Tinted from the first vertex whose colour is not opaque white.
    public function updateTinted(attrName:String = "color"):Boolean {
      var offset:int = colorOffset(attrName);
      _tinted = false;
      for (var i:int = 0; i < _numVertices; ++i) {
        _rawData.position = i * _vertexSize + offset;
        if (_rawData.readUnsignedInt() != 0xFFFFFFFF) {
          _tinted = true;
          break;
        }
      }
      return _tinted;
    }

    // With updateData the colour attributes are converted to the new form; without it the stored
    // bytes are only read the other way from now on.
    public function setPremultipliedAlpha(value:Boolean, updateData:Boolean):void {
      if (updateData && value != _premultipliedAlpha) {
        for (var a:int = 0; a < _numAttributes; ++a) {
          var attribute:VertexDataAttribute = _attributes[a];
          if (!attribute.isColor) continue;
          for (var i:int = 0; i < _numVertices; ++i) {
            var position:int = i * _vertexSize + attribute.offset;
            _rawData.position = position;
            var rgba:uint = switchEndian(_rawData.readUnsignedInt());
            rgba = value ? premultiplyAlpha(rgba) : unmultiplyAlpha(rgba);
            _rawData.position = position;
            _rawData.writeUnsignedInt(switchEndian(rgba));
          }
        }
      }
      _premultipliedAlpha = value;
    }

    // Format queries, answered from this data's attributes.
    public function getFormat(attrName:String):String { return getAttribute(attrName).format; }
    public function getSize(attrName:String):int { return getAttribute(attrName).size; }
    public function getSizeIn32Bits(attrName:String):int { return getAttribute(attrName).size / 4; }
    public function getOffset(attrName:String):int { return getAttribute(attrName).offset; }
    public function getOffsetIn32Bits(attrName:String):int { return getAttribute(attrName).offset / 4; }
    public function hasAttribute(attrName:String):Boolean { return getAttribute(attrName) != null; }

    // GPU buffers.

    public function createVertexBuffer(upload:Boolean = false, bufferUsage:String = "staticDraw"):VertexBuffer3D {
      var context:Context3D = Skylark.context;
      if (context == null) throw new MissingContextError();
      if (_numVertices == 0) return null;
      var buffer:VertexBuffer3D = context.createVertexBuffer(_numVertices, _vertexSize / 4, bufferUsage);
      if (upload) uploadToVertexBuffer(buffer);
      return buffer;
    }

    public function uploadToVertexBuffer(buffer:VertexBuffer3D, vertexID:int = 0, numVertices:int = -1):void {
      if (numVertices < 0 || vertexID + numVertices > _numVertices) numVertices = _numVertices - vertexID;
      if (numVertices > 0) buffer.uploadFromByteArray(_rawData, 0, vertexID, numVertices);
    }

    // The first attribute of that name; "position" and "color" are read from the cached offsets.
    private function getAttribute(attrName:String):VertexDataAttribute {
      for (var i:int = 0; i < _numAttributes; ++i) {
        var attribute:VertexDataAttribute = _attributes[i];
        if (attribute.name == attrName) return attribute;
      }
      return null;
    }

    private function pointOffset(attrName:String):int {
      if (attrName == "position") return _posOffset;
      if (attrName == "texCoords" && _texOffset >= 0) return _texOffset;
      return getAttribute(attrName).offset;
    }

    private function colorOffset(attrName:String):int {
      return attrName == "color" ? _colOffset : getAttribute(attrName).offset;
    }

    // The stored word of color with alpha (between 0 and 1) for numVertices vertices, after which the
    // data is tinted unless every vertex is opaque white.
    private function colorWord(color:uint, alpha:Number, numVertices:int):uint {
      var rgba:uint = ((color & 0xFFFFFF) << 8) | (int(alpha * 255.0) & 0xFF);
      if (rgba == 0xFFFFFFFF && numVertices == _numVertices) _tinted = false;
      else if (rgba != 0xFFFFFFFF) _tinted = true;
      if (_premultipliedAlpha && alpha != 1.0) rgba = premultiplyAlpha(rgba);
      return switchEndian(rgba);
    }

    private static function clampedAlpha(alpha:Number):Number {
      if (alpha > 1.0) return 1.0;
      if (alpha <= 0.0) return 0.0;
      return alpha;
    }

    private static function switchEndian(value:uint):uint {
      return (value & 0xFF) << 24 | ((value >> 8) & 0xFF) << 16 | ((value >> 16) & 0xFF) << 8 | ((value >> 24) & 0xFF);
    }

    private static function premultiplyAlpha(rgba:uint):uint {
      var alpha:uint = rgba & 0xFF;
      if (alpha == 0xFF) return rgba;
      var factor:Number = alpha / 255.0;
      var r:uint = int(((rgba >> 24) & 0xFF) * factor) & 0xFF;
      var g:uint = int(((rgba >> 16) & 0xFF) * factor) & 0xFF;
      var b:uint = int(((rgba >> 8) & 0xFF) * factor) & 0xFF;
      return (r << 24) | (g << 16) | (b << 8) | alpha;
    }

    private static function unmultiplyAlpha(rgba:uint):uint {
      var alpha:uint = rgba & 0xFF;
      if (alpha == 0xFF || alpha == 0) return rgba;
      var factor:Number = alpha / 255.0;
      var r:uint = int(((rgba >> 24) & 0xFF) / factor) & 0xFF;
      var g:uint = int(((rgba >> 16) & 0xFF) / factor) & 0xFF;
      var b:uint = int(((rgba >> 8) & 0xFF) / factor) & 0xFF;
      return (r << 24) | (g << 16) | (b << 8) | alpha;
    }

    // Accessors.

    public function get rawData():ByteArray { return _rawData; }

    public function get format():VertexDataFormat { return _format; }

    // Lays the vertices out in the new format: attributes of the same name keep their bytes, new
    // colour attributes are white, other new attributes zero; attributes the new format lacks go.
    public function set format(value:VertexDataFormat):void {
      if (_format === value) return;
      var oldVertexSize:int = _vertexSize;
      var newVertexSize:int = value.vertexSize;
      sBytes.length = newVertexSize * _numVertices;

      var newAttributes:Vector.<VertexDataAttribute> = value.attributes;
      for (var a:int = 0; a < newAttributes.length; ++a) {
        var newAttribute:VertexDataAttribute = newAttributes[a];
        var oldAttribute:VertexDataAttribute = getAttribute(newAttribute.name);
        for (var i:int = 0; i < _numVertices; ++i) {
          sBytes.position = i * newVertexSize + newAttribute.offset;
          if (oldAttribute) {
            sBytes.writeBytes(_rawData, i * oldVertexSize + oldAttribute.offset, oldAttribute.size);
          } else if (newAttribute.isColor) {
            sBytes.writeUnsignedInt(0xFFFFFFFF);
          }
        }
      }

      _rawData.clear();
      _rawData.length = sBytes.length;
      _rawData.writeBytes(sBytes);
      sBytes.clear();

      _format = value;
      takeOverFormat();
    }

    public function get numVertices():int { return _numVertices; }

    // Growing zeroes every byte after the old vertices (so surplus bytes never come back) and makes
    // the new vertices' colours opaque white; shrinking only changes the count.
    public function set numVertices(value:int):void {
      if (value > _numVertices) {
        var oldLength:int = _numVertices * _vertexSize;
        var newLength:int = value * _vertexSize;

        if (_rawData.length > oldLength) {
          _rawData.position = oldLength;
          while (_rawData.bytesAvailable) _rawData.writeUnsignedInt(0);
        }
        if (_rawData.length < newLength) _rawData.length = newLength;

        for (var a:int = 0; a < _numAttributes; ++a) {
          var attribute:VertexDataAttribute = _attributes[a];
          if (!attribute.isColor) continue;
          for (var i:int = _numVertices; i < value; ++i) {
            _rawData.position = i * _vertexSize + attribute.offset;
            _rawData.writeUnsignedInt(0xFFFFFFFF);
          }
        }
      }
      if (value == 0) _tinted = false;
      _numVertices = value;
    }

    public function get premultipliedAlpha():Boolean { return _premultipliedAlpha; }
    public function set premultipliedAlpha(value:Boolean):void { setPremultipliedAlpha(value, false); }

    public function get tinted():Boolean { return _tinted; }
    public function set tinted(value:Boolean):void { _tinted = value; }

    public function get formatString():String { return _format.formatString; }
    public function get vertexSize():int { return _vertexSize; }
    public function get vertexSizeIn32Bits():int { return _vertexSize / 4; }
    public function get size():int { return _numVertices * _vertexSize; }
    public function get sizeIn32Bits():int { return _numVertices * _vertexSize / 4; }
  }
}
