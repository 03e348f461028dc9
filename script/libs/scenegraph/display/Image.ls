// A quad whose size follows its texture, drawn as one stretched rectangle, as a nine-slice grid
// (the outer cells keep their pixel size on screen whatever the scale) or as a grid of repeated
// tiles cropped at the edges. The layout is rebuilt whenever texture, grid, size or scale change.
package skylark.display {
  import lumio.geom.Rectangle;

  import skylark.rendering.IndexData;
  import skylark.rendering.VertexData;
  import skylark.textures.Texture;
  import skylark.utils.Padding;
  import skylark.utils.Pool;
  import skylark.utils.RectangleUtil;

  public class Image extends Quad {
    private static var sPadding:Padding = new Padding();
    private static var sBounds:Rectangle = new Rectangle();
    // Column widths and row heights: in texture pixels, in local units, in texture coordinates.
    private static var sBasCols:Vector.<Number> = new Vector.<Number>(3, true);
    private static var sBasRows:Vector.<Number> = new Vector.<Number>(3, true);
    private static var sPosCols:Vector.<Number> = new Vector.<Number>(3, true);
    private static var sPosRows:Vector.<Number> = new Vector.<Number>(3, true);
    private static var sTexCols:Vector.<Number> = new Vector.<Number>(3, true);
    private static var sTexRows:Vector.<Number> = new Vector.<Number>(3, true);

    // Owned copies; at most one of the two is set.
    private var _scale9Grid:Rectangle;
    private var _tileGrid:Rectangle;

    // Made at its texture's frame size, the quad's first layout is already that size: the texture's
    // layout is then the last, and readjustSize finds nothing to change.
    public function Image(texture:Texture) {
      super(startSize(texture ? texture.frameWidth : 0), startSize(texture ? texture.frameHeight : 0));
      this.texture = texture;
      readjustSize();
    }

    // A frame size of 0 or less (or none) starts at 100, as a quad cannot be empty; readjustSize then
    // takes the frame's.
    private static function startSize(frameSize:Number):Number {
      return frameSize > 0 ? frameSize : 100;
    }

    public function get scale9Grid():Rectangle { return _scale9Grid; }
    public function set scale9Grid(value:Rectangle):void {
      if (value) {
        if (_scale9Grid == null) _scale9Grid = value.clone();
        else _scale9Grid.copyFrom(value);
        readjustSize();
        _tileGrid = null;
      } else {
        _scale9Grid = null;
      }
      setupVertices();
    }

    public function get tileGrid():Rectangle { return _tileGrid; }
    public function set tileGrid(value:Rectangle):void {
      if (value) {
        if (_tileGrid == null) _tileGrid = value.clone();
        else _tileGrid.copyFrom(value);
        _scale9Grid = null;
      } else {
        _tileGrid = null;
      }
      setupVertices();
    }

    override protected function setupVertices():void {
      if (texture && _scale9Grid) setupScale9Grid();
      else if (texture && _tileGrid) setupTileGrid();
      else super.setupVertices();
    }

    override public function set scaleX(value:Number):void {
      super.scaleX = value;
      if (texture && (_scale9Grid || _tileGrid)) setupVertices();
    }

    override public function set scaleY(value:Number):void {
      super.scaleY = value;
      if (texture && (_scale9Grid || _tileGrid)) setupVertices();
    }

    override public function set texture(value:Texture):void {
      if (value != texture) {
        super.texture = value;
        if (_scale9Grid && value) readjustSize();
      }
    }

    private function setupScale9Grid():void {
      var texture:Texture = this.texture;
      var frame:Rectangle = texture.frame;
      var absScaleX:Number = scaleX > 0 ? scaleX : -scaleX;
      var absScaleY:Number = scaleY > 0 ? scaleY : -scaleY;
      var invScaleX:Number = 1.0 / absScaleX;
      var invScaleY:Number = 1.0 / absScaleY;
      var vertexData:VertexData = this.vertexData;
      var indexData:IndexData = this.indexData;
      var prevNumVertices:int = vertexData.numVertices;

      var gridRect:Rectangle = Pool.getRectangle();
      var frameRect:Rectangle = Pool.getRectangle();
      var pixelRect:Rectangle = Pool.getRectangle();
      var overlapRect:Rectangle = Pool.getRectangle();
      gridRect.copyFrom(_scale9Grid);
      frameRect.setTo(0, 0, texture.frameWidth, texture.frameHeight);
      if (frame) pixelRect.setTo(-frame.x, -frame.y, texture.width, texture.height);
      else pixelRect.copyFrom(frameRect);
      // The part of the frame covered by texture pixels.
      RectangleUtil.intersect(gridRect, pixelRect, overlapRect);

      sBasCols[0] = sBasCols[2] = 0;
      sBasRows[0] = sBasRows[2] = 0;
      sBasCols[1] = overlapRect.width;
      sBasRows[1] = overlapRect.height;
      if (pixelRect.x < gridRect.x) sBasCols[0] = gridRect.x - pixelRect.x;
      if (pixelRect.y < gridRect.y) sBasRows[0] = gridRect.y - pixelRect.y;
      if (pixelRect.right > gridRect.right) sBasCols[2] = pixelRect.right - gridRect.right;
      if (pixelRect.bottom > gridRect.bottom) sBasRows[2] = pixelRect.bottom - gridRect.bottom;

      // The frame's empty edges, in local units.
      var padding:Padding = sPadding;
      if (pixelRect.x < gridRect.x) padding.left = pixelRect.x * invScaleX;
      else padding.left = pixelRect.x + gridRect.x * invScaleX - gridRect.x;
      if (pixelRect.right > gridRect.right) padding.right = (frameRect.width - pixelRect.right) * invScaleX;
      else padding.right = (frameRect.width - gridRect.right) * invScaleX + gridRect.right - pixelRect.right;
      if (pixelRect.y < gridRect.y) padding.top = pixelRect.y * invScaleY;
      else padding.top = pixelRect.y + gridRect.y * invScaleY - gridRect.y;
      if (pixelRect.bottom > gridRect.bottom) padding.bottom = (frameRect.height - pixelRect.bottom) * invScaleY;
      else padding.bottom = (frameRect.height - gridRect.bottom) * invScaleY + gridRect.bottom - pixelRect.bottom;

      // The outer cells keep their pixel size; the centre takes what is left.
      sPosCols[0] = sBasCols[0] * invScaleX;
      sPosCols[2] = sBasCols[2] * invScaleX;
      sPosCols[1] = frameRect.width - padding.left - padding.right - sPosCols[0] - sPosCols[2];
      sPosRows[0] = sBasRows[0] * invScaleY;
      sPosRows[2] = sBasRows[2] * invScaleY;
      sPosRows[1] = frameRect.height - padding.top - padding.bottom - sPosRows[0] - sPosRows[2];

      // Scaled below its outer cells, the grid shrinks them; the centre keeps a sliver of a width, so
      // that the vertex count stays.
      var shrink:Number;
      if (sPosCols[1] < 0) {
        shrink = absScaleX * frameRect.width / (frameRect.width - gridRect.width);
        padding.left *= shrink;
        sPosCols[0] *= shrink;
        sPosCols[2] *= shrink;
        sPosCols[1] = 0.0001;
      }
      if (sPosRows[1] < 0) {
        shrink = absScaleY * frameRect.height / (frameRect.height - gridRect.height);
        padding.top *= shrink;
        sPosRows[0] *= shrink;
        sPosRows[2] *= shrink;
        sPosRows[1] = 0.0001;
      }

      var numVertices:int = setupScale9GridAttributes(padding.left, padding.top, sPosCols, sPosRows,
                                                      setupScale9GridVertexPosition);

      sTexCols[0] = sBasCols[0] / pixelRect.width;
      sTexCols[2] = sBasCols[2] / pixelRect.width;
      sTexCols[1] = 1.0 - sTexCols[0] - sTexCols[2];
      sTexRows[0] = sBasRows[0] / pixelRect.height;
      sTexRows[2] = sBasRows[2] / pixelRect.height;
      sTexRows[1] = 1.0 - sTexRows[0] - sTexRows[2];
      setupScale9GridAttributes(0, 0, sTexCols, sTexRows, setupScale9GridVertexTexCoords);

      var numQuads:int = numVertices / 4;
      vertexData.numVertices = numVertices;
      indexData.numIndices = 0;
      for (var i:int = 0; i < numQuads; ++i) indexData.addQuad(i * 4, i * 4 + 1, i * 4 + 2, i * 4 + 3);

      // A new vertex count takes the colour and alpha of the first vertex everywhere.
      if (numVertices != prevNumVertices) {
        var color:uint = prevNumVertices ? vertexData.getColor(0, "color") : 0xffffff;
        var alpha:Number = prevNumVertices ? vertexData.getAlpha(0, "color") : 1.0;
        vertexData.colorize("color", color, alpha);
      }

      Pool.putRectangle(gridRect);
      Pool.putRectangle(frameRect);
      Pool.putRectangle(pixelRect);
      Pool.putRectangle(overlapRect);
      setRequiresRedraw();
    }

    // The 3 x 3 grid row by row, four corners a cell; cells of no size make no vertices.
    private function setupScale9GridAttributes(startX:Number, startY:Number, colWidths:Vector.<Number>,
                                               rowHeights:Vector.<Number>, callback:Function):int {
      var vertexData:VertexData = this.vertexData;
      var texture:Texture = this.texture;
      var vertexID:int = 0;
      var y:Number = startY;
      for (var row:int = 0; row < 3; ++row) {
        var rowHeight:Number = rowHeights[row];
        if (rowHeight <= 0) continue;
        var x:Number = startX;
        for (var col:int = 0; col < 3; ++col) {
          var colWidth:Number = colWidths[col];
          if (colWidth <= 0) continue;
          callback(vertexData, texture, vertexID, x, y);
          callback(vertexData, texture, vertexID + 1, x + colWidth, y);
          callback(vertexData, texture, vertexID + 2, x, y + rowHeight);
          callback(vertexData, texture, vertexID + 3, x + colWidth, y + rowHeight);
          vertexID += 4;
          x += colWidth;
        }
        y += rowHeight;
      }
      return vertexID;
    }

    private function setupScale9GridVertexPosition(vertexData:VertexData, texture:Texture, vertexID:int,
                                                   x:Number, y:Number):void {
      vertexData.setPoint(vertexID, "position", x, y);
    }

    private function setupScale9GridVertexTexCoords(vertexData:VertexData, texture:Texture, vertexID:int,
                                                    x:Number, y:Number):void {
      texture.setTexCoords(vertexData, vertexID, "texCoords", x, y);
    }

    // Tiles from the grid's offset, one texture frame (or the grid's cell size) apart; partial cells
    // at the edges are cropped through their texture coordinates, not squeezed.
    private function setupTileGrid():void {
      var texture:Texture = this.texture;
      var frame:Rectangle = texture.frame;
      var vertexData:VertexData = this.vertexData;
      var indexData:IndexData = this.indexData;
      var bounds:Rectangle = getBounds(this, sBounds);
      var prevNumVertices:int = vertexData.numVertices;
      var color:uint = prevNumVertices ? vertexData.getColor(0, "color") : 0xffffff;
      var alpha:Number = prevNumVertices ? vertexData.getAlpha(0, "color") : 1.0;
      var invScaleX:Number = (scaleX > 0 ? 1.0 : -1.0) / scaleX;
      var invScaleY:Number = (scaleY > 0 ? 1.0 : -1.0) / scaleY;
      var frameWidth:Number = _tileGrid.width > 0 ? _tileGrid.width : texture.frameWidth;
      var frameHeight:Number = _tileGrid.height > 0 ? _tileGrid.height : texture.frameHeight;
      frameWidth *= invScaleX;
      frameHeight *= invScaleY;

      var tileX:Number = frame ? -frame.x * (frameWidth / frame.width) : 0;
      var tileY:Number = frame ? -frame.y * (frameHeight / frame.height) : 0;
      var tileWidth:Number = texture.width * (frameWidth / texture.frameWidth);
      var tileHeight:Number = texture.height * (frameHeight / texture.frameHeight);
      var modX:Number = (_tileGrid.x * invScaleX) % frameWidth;
      var modY:Number = (_tileGrid.y * invScaleY) % frameHeight;
      if (modX < 0) modX += frameWidth;
      if (modY < 0) modY += frameHeight;
      var startX:Number = modX + tileX;
      var startY:Number = modY + tileY;
      if (startX > (frameWidth - tileWidth)) startX -= frameWidth;
      if (startY > (frameHeight - tileHeight)) startY -= frameHeight;

      indexData.numIndices = 0;
      var vertexID:int = 0;
      for (var currentY:Number = startY; currentY < bounds.height; currentY += frameHeight) {
        for (var currentX:Number = startX; currentX < bounds.width; currentX += frameWidth) {
          indexData.addQuad(vertexID, vertexID + 1, vertexID + 2, vertexID + 3);
          var posLeft:Number = currentX < 0 ? 0 : currentX;
          var posTop:Number = currentY < 0 ? 0 : currentY;
          var posRight:Number = currentX + tileWidth > bounds.width ? bounds.width : currentX + tileWidth;
          var posBottom:Number = currentY + tileHeight > bounds.height ? bounds.height : currentY + tileHeight;
          vertexData.setQuadPoints(vertexID, "position", posLeft, posTop, posRight, posBottom);
          var texLeft:Number = (posLeft - currentX) / tileWidth;
          var texTop:Number = (posTop - currentY) / tileHeight;
          var texRight:Number = (posRight - currentX) / tileWidth;
          var texBottom:Number = (posBottom - currentY) / tileHeight;
          texture.setTexCoords(vertexData, vertexID, "texCoords", texLeft, texTop);
          texture.setTexCoords(vertexData, vertexID + 1, "texCoords", texRight, texTop);
          texture.setTexCoords(vertexData, vertexID + 2, "texCoords", texLeft, texBottom);
          texture.setTexCoords(vertexData, vertexID + 3, "texCoords", texRight, texBottom);
          vertexID += 4;
        }
      }

      vertexData.numVertices = vertexID;
      for (var i:int = prevNumVertices; i < vertexID; ++i) {
        vertexData.setColor(i, "color", color);
        vertexData.setAlpha(i, "color", alpha);
      }
      setRequiresRedraw();
    }
  }
}
